#pragma once
// What the kernel computes a run from, as plain values: the reservoir and
// fluid, the wells of the run (image wells included) and the schedule
// tables their slices are taken from. The fields carry the names of the
// test record they are filled from.
#include <cstdint>

// The reservoir, the fluid, the initial pressure with its trend and the time
// unit: the part of a test's input the kernel takes as it is entered (the
// test's input derives from it).
struct KernelParameter {
    float m_fStartdruck = 0;
    float m_fDrucktrend = 0;
    float m_fFormationsvolumenfaktor = 0;
    float m_fMaechtigkeit = 0;
    float m_fPermeabilitaet = 0;
    float m_fViskositaet = 0;
    float m_fPorositaet = 0;
    float m_fKompressibilitaet = 0;
    int32_t m_bTage = 0; // 1: times in days, else in hours
};

struct KernelEingabe : KernelParameter {
    static constexpr int kMaxBohrungen = 160; // pulse plus image wells
    static constexpr int kMaxSchema = 100; // schedule entries

    int32_t m_nBohrungen = 0; // wells of the run
    // 0: each well has its own slice of the tables, in table order; 1: every
    // well follows pulse well 1; 2: wells 0 and 2 .. n/2 follow pulse well 1,
    // the others pulse well 2.
    int32_t m_nSpiegelModus = 0;
    float m_fAbstand[kMaxBohrungen] = {}; // distance of each well to the observation well
    int32_t m_nRatenwechsel[kMaxBohrungen] = {}; // entries of each well's slice
    float m_fRate[kMaxSchema] = {};
    float m_fBisZeit[kMaxSchema] = {};
};
