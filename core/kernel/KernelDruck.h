#pragma once
// The pressure at the observation well for time steps, as a pure function of
// each step's time. Built once per run from its input (the wells of the run
// with their schedule slices); afterwards the pressures may be asked for any
// steps, in any order and from any thread, and each step gets the same bits
// for the same time, whatever block it is computed in.
//
// Steps of one block are computed in vector lanes where the processor has
// them (chosen at run time); each lane does exactly the operations of the
// one-value loop, so the result does not depend on the choice.
#include <cstdint>
#include <vector>

#include "core/kernel/KernelDaten.h"
#include "core/kernel/KernelEingabe.h"

class KernelDruck {
public:
    // The most steps one call of Druecke takes.
    static constexpr int kBlock = kKernelBlock;

    enum class Befehlssatz { Skalar, Avx2, Avx512 };

    explicit KernelDruck(const KernelEingabe& eingabe);

    // Wells the well loop reaches (all of the run, unless the schedule table
    // runs out first).
    int Bohrungen() const { return static_cast<int>(m_bohrungen.size()); }

    // Schedule slice of well k: entries [Erster(k), Ende(k)) of the input's
    // tables.
    int Erster(int k) const { return m_bohrungen[k].tabelleErster; }
    int Ende(int k) const { return m_bohrungen[k].tabelleEnde; }

    // Pressures p[0..n) at the times t[0..n), n <= kBlock. When spalten > 0,
    // dp[s * spalten + k] is the pressure change of well k at step s for
    // k < spalten (0 for wells the loop does not reach). In the instruction
    // set in use (Gewaehlt).
    void Druecke(const float* t, int n, float* p, float* dp, int spalten) const;

    // Exponential-integral evaluations at time t: one per well and schedule
    // entry with a positive time since the entry's change (for the figures of
    // the benchmark).
    int64_t Auswertungen(float t) const;

    // The best instruction set of this processor, and the one in use (the
    // best, unless KORVELIN_SIMD names another: skalar, avx2 or avx512, or
    // Waehlen chose one; never above the best).
    static Befehlssatz Verfuegbar();
    static Befehlssatz Gewaehlt();
    static void Waehlen(Befehlssatz satz);
    static const char* Name(Befehlssatz satz);

    // Ei of u[0..n) in the lanes of the given instruction set (the tests
    // compare them with the one-value Ei).
    static void EiFuer(const double* u, double* ei, int n, Befehlssatz satz);

    // The data as the block loop reads it (valid as long as this kernel);
    // the benchmark hands it to an independent implementation.
    KernelBlockDaten Daten() const;

private:
    // The working values of the superposition, in the precision the reports
    // depend on.
    void WerteSetzen(const KernelEingabe& eingabe);
    void BlockSkalar(const float* t, int n, float* p, float* dp, int spalten) const;
    void BlockAvx2(const float* t, int n, float* p, float* dp, int spalten) const;

    std::vector<KernelEintrag> m_eintraege;
    std::vector<KernelBohrung> m_bohrungen;
    std::vector<float> m_zeiten; // distinct until-times of the entries
    double m_eta36 = 0; // 3.6 * eta
    double m_F = 1; // hours per time unit
    double m_faktor = 0; // formation volume factor * 9.329
    double m_T = 0; // transmissibility k h / mu (single precision value)
    float m_trend = 0;
    float m_start = 0;
};
