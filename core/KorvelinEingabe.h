#pragma once
// The input of one test, as the user enters it: what the test record and the
// input dialog's data share. The record and the dialog data derive from it,
// so that copying between them is one assignment.
#include <cstdint>
#include <string>
#include <vector>

#include "core/kernel/KernelEingabe.h"

// The reservoir, the fluid, the initial pressure, its trend and the time
// unit come from the kernel's parameters, under the same names.
struct KorvelinEingabe : KernelParameter {
    static constexpr int kMaxPulsbohrungen = 11;
    static constexpr int kMaxBohrungen = 160; // pulse plus image wells in a run

    float m_fAbstandMess[4] = { 0, 0, 0, 0 };
    float m_fAbstandPuls[4] = { 0, 0, 0, 0 };
    int32_t m_bDetail = 0;
    std::vector<std::string> m_arrRatenZeit;
    std::vector<std::string> m_arrMesswerte;
    float m_fStartzeit = 0;
    float m_fEndzeit = 0;
    float m_fZeitschritt = 0;
    // The entered wells' distances to the observation well (the first
    // kMaxPulsbohrungen); during a run those of the image wells follow.
    float m_fAbstand[kMaxBohrungen] = {};
    int32_t m_nBohrungen = 0;
    int32_t m_nStoerungen = 0;
    int32_t m_nAusgabe = 0;
    std::string m_strTitel;
};

// Whether an edit from vorher to nachher changes the test: the eleven
// parameters, the time unit, the well count, the distances of wells 1 to 3
// or the fault count differ, compared exactly (!=: a NaN always differs, 0
// equals -0). The title, the detail flag, the output interval, the
// distances of wells 4 to 11, the fault distances and the lines take no
// part.
bool EingabeGeaendert(const KorvelinEingabe& vorher, const KorvelinEingabe& nachher);
