#pragma once
// The data of the model as its block loop reads it: plain structures without
// library types, so that code compiled for a wider instruction set shares
// nothing else with the rest of the program.
#include <cstdint>

// The most times one block takes.
constexpr int kModellBlock = 256;
// The times of one task of the thread pool: a fixed partition, so that every
// thread count computes the same blocks.
constexpr int kModellTeil = 64;
// The most distinct until-times (every one of the 100 schedule entries and 0).
constexpr int kModellMaxZeiten = 128;
// The most pulse wells.
constexpr int kModellMaxPuls = 11;

struct ModellBlockEintrag {
    double dq; // rate change
    int32_t zeit; // index of its until-time
};

struct ModellBlockBohrung {
    double rr; // squared distance
    int32_t erster, ende; // into the entries
    int32_t gruppe; // pulse well - 1
};

// Where the block's results go (each pointer at the block's first time);
// null for what is not asked for.
struct ModellBlockAusgabe {
    double* p = nullptr;
    double* dLnK = nullptr;
    double* dLnPhiC = nullptr;
    double* dZeit = nullptr;
    double* dAbstand[kModellMaxPuls] = {};
    int abstandGruppe[kModellMaxPuls] = {}; // pulse well - 1 of column i
    int nAbstand = 0;
    double* beitraege = nullptr; // [time * nBohrungen + well]
};

struct ModellBlockDaten {
    const ModellBlockEintrag* eintraege;
    const ModellBlockBohrung* bohrungen;
    int nBohrungen;
    const double* zeiten; // distinct until-times
    int nZeiten;
    double g; // u = g rr / (t - t_j)
    double A; // 9.329 B mu / (k h)
    double p0, trend;
    const double* abstand; // r_N per pulse well
    bool gruppeGefragt[kModellMaxPuls];
    ModellBlockAusgabe aus;
};

// The block loop with eight times in the lanes of AVX-512; only to be called
// when the processor has AVX-512 F and DQ.
void ModellBlockAvx512(const ModellBlockDaten& d, const double* t, int n);
