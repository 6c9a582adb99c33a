#pragma once
// The test record: every datum of one simulated pulse test, the input (the
// part the input dialog shares) and what the runs make of it. Plain data, so
// that a run can work on a copy.
#include <cstdint>
#include <string>
#include <vector>

#include "core/KorvelinEingabe.h"
#include "core/kernel/KernelEingabe.h"
#include "platform/TextLines.h"

struct KorvelinRecord : KorvelinEingabe {
    static constexpr int kMaxSchema = 100; // schedule entries
    static constexpr int kMaxPunkte = 500; // points per graph series

    // The rest of the test record, in its declaration order.
    int32_t m_bNeuRechnen = 0;
    int32_t m_bNeueWerte = 0;
    int32_t m_bMesswerte = 0;
    TextLines m_arrErgebnis;
    float m_fRechenschritt = 0;
    float m_fRate[kMaxSchema] = {};
    float m_fBisZeit[kMaxSchema] = {};
    float m_fX[kMaxPunkte] = {};
    float m_fX1[kMaxPunkte] = {};
    float m_fY[kMaxPunkte] = {};
    float m_fY1[kMaxPunkte] = {};
    float m_fX2[kMaxPunkte] = {};
    float m_fY2[kMaxPunkte] = {};
    float m_fXMess[kMaxPunkte] = {};
    float m_fYMess[kMaxPunkte] = {};
    int32_t m_nBohrung[kMaxSchema] = {};
    int32_t m_nRatenwechsel[kMaxBohrungen] = {};
    int32_t m_nSpiegelbohrungen = 0;
    int32_t m_nSpiegelModus = 0;
    int32_t m_MaxWerte = 0;
    int32_t m_Max2Werte = 0;
    int32_t m_Max3Werte = 0;
    std::string m_strAchseX;
    std::string m_strAchseY;
    std::string m_strAchseY1;
    std::string m_strLegendeY;
    std::string m_strLegendeY1;
    std::string m_strLegendeY2;

    // The kernel's input, taken from the record in its run state (image
    // wells added to the wells of the run), so that a kernel can be built
    // from a record directly.
    operator KernelEingabe() const;
};
