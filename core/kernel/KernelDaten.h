#pragma once
// The data of one run as the block loop of the kernel reads it: plain
// structures without library types, so that the code compiled for a wider
// instruction set (core/kernel/KernelVektor512.cpp) shares nothing else with the
// rest of the program.
#include <cstdint>

struct KernelEintrag {
    float bisVorher; // until-time of the previous entry; 0 for a well's first entry
    double dq; // rate change at that time (a float difference, held as double)
    int32_t zeit; // index of bisVorher among the run's distinct until-times
};

// The most distinct until-times of a run: every bisVorher is 0 or one of the
// input's schedule until-times.
constexpr int kKernelMaxZeiten = 128;

struct KernelBohrung {
    double rr; // squared distance, double
    int32_t erster, ende; // into the entries
    int32_t tabelleErster, tabelleEnde; // into the input's schedule tables
};

struct KernelBlockDaten {
    const KernelEintrag* eintraege;
    const KernelBohrung* bohrungen;
    int nBohrungen;
    const float* zeiten; // the distinct until-times the entries refer to
    int nZeiten;
    double eta36; // 3.6 * eta
    double F; // hours per time unit
    double faktor; // formation volume factor * 9.329
    double T; // transmissibility k h / mu (single precision value)
    float trend;
    float start;
};

// The most steps one block takes.
constexpr int kKernelBlock = 256;

// The block loop with the steps in the lanes of 8 doubles (AVX-512); only to
// be called when the processor has AVX-512 F and DQ.
void KernelBlockAvx512(const KernelBlockDaten& d, const float* t, int n, float* p, float* dp, int spalten);
// Ei of n values (n a multiple of 8) in the same lanes, for the tests.
void KernelEiAvx512(const double* u, double* ei, int n);
// a / b of n pairs (n a multiple of 8, a and b between 2^-500 and 2^500) as
// the block loop forms u from a shared reciprocal, for the tests.
void KernelQuotientAvx512(const double* a, const double* b, double* q, int n);
