#pragma once
// The blocks of a run: what every block computation of one run shares
// (LaufDaten), which steps a block holds (BlockStueck) and what it gives
// (BlockErgebnis), and the computation itself (BlockRechnen).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/kernel/Blockspeicher.h"
#include "core/kernel/KernelDruck.h"
#include "core/kernel/KernelEingabe.h"
#include "core/kernel/Spinsperre.h"

// Up to KernelDruck::kBlock consecutive steps: their count, the number of
// the first and its time (the others follow by the same single-precision
// additions as the run's own chain of times).
struct BlockStueck {
    int64_t n0 = 0;
    float t0 = 0.0f;
    int anzahl = 0;
};

// Everything of a block that does not depend on the steps before it: time,
// pressure, pressure changes, the displayed rates where a period contains the
// time, and the report lines (for every step that is reported, whether or not
// the run gets that far).
struct BlockErgebnis {
    static constexpr int kBlock = KernelDruck::kBlock;
    explicit BlockErgebnis(int spalten)
        : dp(static_cast<size_t>(kBlock) * static_cast<size_t>(spalten))
    {
    }
    int anzahl = 0; // steps of the block
    float t[kBlock];
    float p[kBlock];
    float q1[kBlock]; // rate of the run's first well, where q1Da
    float q2[kBlock]; // rate of the second, where q2Da
    bool q1Da[kBlock];
    bool q2Da[kBlock];
    int q1Zuletzt = -1; // the last step with q1Da, -1 for none
    int q2Zuletzt = -1;
    // Every pressure above 0 and at most 2000 (none NaN or zero), and then
    // the smallest and largest of them.
    bool imBereich = false;
    float pMin = 0.0f, pMax = 0.0f;
    bool berichtet[kBlock]; // the step has a report line
    int zeilen = 0; // report lines of the block
    uint32_t zeilenEnde[kBlock]; // their ends in text
    std::vector<float> dp; // kBlock * spalten
    std::unique_ptr<char[]> text; // where the lines are written (textPlatz bytes)
    size_t textPlatz = 0;
    // The lines, exactly as long, and from pufferEnden their ends (4 bytes
    // each), for the report to take over.
    Blockspeicher::Stueck puffer;
    size_t pufferGroesse = 0;
    size_t pufferEnden = 0;
};

// What the blocks of a run work on, shared by every block computation: the
// kernel, the schedule the displayed rates come from, and where result
// buffers are kept for reuse. A computation that another thread has already
// finished for the same block may still be under way when the run has
// ended (its thread was preempted), so this outlives the run as long as any
// of them holds it; it touches nothing of the caller's.
struct LaufDaten {
    // spalten: pressure changes per step (the first wells); ausgabe: every
    // ausgabe-th step is reported (at least 1); schritt: the time step.
    // berichtBytes: what the report lines are expected to take.
    LaufDaten(const KernelEingabe& eingabe, int spalten_, int ausgabe_, float schritt_, double berichtBytes);

    const KernelDruck kern;
    const std::vector<float> bisZeit;
    const std::vector<float> rate;
    const int spalten;
    const int64_t ausgabe;
    const float schritt;
    // Where the blocks put the report lines they hand over.
    mutable Blockspeicher speicher;
    // The until-times of the first two wells ascend: their displayed rates
    // are found by one walk over a block.
    const bool aufsteigend[2];
    std::atomic<bool> halt { false }; // the run ended: blocks not yet begun are not needed

    std::unique_ptr<BlockErgebnis> Nehmen();
    // Fills the n places with buffers of the pool, as far as it has them
    // (the others stay null); allocates nothing.
    template <class Platz> void Vorrat(Platz* platz, int n) noexcept
    {
        std::lock_guard<Spinsperre> sperre(m_sperre);
        for (int i = 0; i < n && !m_vorrat.empty(); ++i) {
            platz[i].p.store(m_vorrat.back().release(), std::memory_order_relaxed);
            m_vorrat.pop_back();
        }
    }
    void Zurueck(std::unique_ptr<BlockErgebnis> e) noexcept;
    // n at once (null ones skipped).
    void Zurueck(std::unique_ptr<BlockErgebnis>* e, int n) noexcept;

private:
    Spinsperre m_sperre;
    std::vector<std::unique_ptr<BlockErgebnis>> m_vorrat;
};

// Computes the block st into e; false when the run has ended, or when vorher
// is given and another computation of the block has been published there
// meanwhile. Each step is a pure function of its time, so the result is the
// same on any thread and in any split.
bool BlockRechnen(
    const LaufDaten& l, const BlockStueck& st, BlockErgebnis& e, const std::atomic<BlockErgebnis*>* vorher);
