#pragma once
// The steps of a run, computed in blocks on the kernel's threads and handed
// to the caller in step order: the step times by repeated single-precision
// addition (on the caller's thread), the blocks on all threads (each step a
// pure function of its time, its report lines written there too). Two waves
// of blocks are under way, so that the threads go on with the second while
// the caller writes the first, block by block as they are done. What the
// caller gets is the same for any number of threads.
#include <functional>
#include <memory>

#include "core/kernel/KernelArbeiter.h"
#include "core/kernel/KernelEingabe.h"
#include "core/kernel/LaufDaten.h"
#include "core/kernel/WellenDaten.h"
#include "core/kernel/Zeitkette.h"

class KernelLauf {
public:
    // The steps t = start, start + schritt, ... (single-precision sums)
    // while t <= ende and t still grows. spalten: pressure changes per step
    // (of the first wells); ausgabe: every ausgabe-th step has a report line
    // (at least 1).
    KernelLauf(
        const KernelEingabe& eingabe, int spalten, int ausgabe, float start, float ende, float schritt);
    // Lets the waves still under way go, also when the caller's pass throws;
    // the blocks they have not begun are skipped.
    ~KernelLauf();
    KernelLauf(const KernelLauf&) = delete;
    KernelLauf& operator=(const KernelLauf&) = delete;

    const KernelDruck& Kern() const { return m_lauf->kern; }
    // (ende - start) / schritt + 1: the steps to be expected.
    double Schritte() const { return m_schritte; }
    // The threads the run uses (chosen by its work unless given).
    int Faeden() const { return m_faeden; }

    // The next block in step order, once it is computed; the caller may take
    // its puffer. While it waits, the caller's thread computes blocks no
    // thread has taken yet, and when none is left the block it waits for, so
    // that a thread preempted in the middle of it holds up nothing (whichever
    // computation ends first is taken). Null when no step is left, or when
    // abgebrochen (if given) said so while waiting or before the block.
    BlockErgebnis* Naechster(const std::function<bool()>& abgebrochen);
    // Naechster has stopped on abgebrochen.
    bool Abgebrochen() const { return m_abgebrochen; }

    // After the last block: the steps ended before ende because t + schritt
    // no longer exceeded t (the step is too small for the time), at the time
    // of the last step, StillstandZeit (below ende).
    bool Stillstand() const { return m_stillstand; }
    float StillstandZeit() const { return m_stillstandZeit; }

private:
    // Fills a wave with the next step times and hands it to the threads.
    void Starten(Welle& w);
    // A wave whose results have all been taken is let go: a computation of
    // it still under way ends on its own.
    void Loslassen(Welle& w);

    const std::shared_ptr<LaufDaten> m_lauf;
    KernelArbeiter& m_arbeiter;
    const float m_ende;
    const float m_schritt;
    const double m_schritte;
    const int m_faeden;
    int m_blockSchritte = KernelDruck::kBlock;

    // The chain of step times: the next one, whether there is one, its number.
    float m_t;
    bool m_weiter;
    zeitkette::Gleichschritt m_gleich; // of the binade of m_t, formed anew when it is left
    int64_t m_naechsterSchritt = 0;
    bool m_stillstand = false;
    float m_stillstandZeit = 0.0f;

    Welle m_wellen[2];
    bool m_begonnen = false;
    bool m_abgebrochen = false;
    int m_aktuell = 0; // the wave whose blocks are handed out
    int m_block = 0; // the next block of it
};
