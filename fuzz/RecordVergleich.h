#pragma once
// Field-by-field comparison of two test records, bit for bit for the floats
// (so that NaN equals NaN and 0 differs from -0). Used wherever a refused
// input must leave the record as it was.
#include <cstring>
#include <string>
#include <vector>

#include "core/KorvelinRecord.h"

namespace robust {

// The name of the first field that differs, or "" when all are equal.
inline std::string RecordUnterschied(const KorvelinRecord& a, const KorvelinRecord& b)
{
    auto bits = [](const void* x, const void* y, size_t n) { return std::memcmp(x, y, n) == 0; };
#define KORVELIN_FELD(f)                                                                                     \
    if (!bits(&a.f, &b.f, sizeof a.f))                                                                       \
        return #f;
#define KORVELIN_WERT(f)                                                                                     \
    if (!(a.f == b.f))                                                                                       \
        return #f;
    KORVELIN_FELD(m_fAbstandMess)
    KORVELIN_FELD(m_fAbstandPuls)
    KORVELIN_FELD(m_bNeuRechnen)
    KORVELIN_FELD(m_bNeueWerte)
    KORVELIN_FELD(m_bTage)
    KORVELIN_FELD(m_bMesswerte)
    KORVELIN_FELD(m_bDetail)
    KORVELIN_WERT(m_arrRatenZeit)
    KORVELIN_WERT(m_arrErgebnis)
    KORVELIN_WERT(m_arrMesswerte)
    KORVELIN_FELD(m_fStartzeit)
    KORVELIN_FELD(m_fEndzeit)
    KORVELIN_FELD(m_fZeitschritt)
    KORVELIN_FELD(m_fStartdruck)
    KORVELIN_FELD(m_fDrucktrend)
    KORVELIN_FELD(m_fFormationsvolumenfaktor)
    KORVELIN_FELD(m_fMaechtigkeit)
    KORVELIN_FELD(m_fPermeabilitaet)
    KORVELIN_FELD(m_fViskositaet)
    KORVELIN_FELD(m_fPorositaet)
    KORVELIN_FELD(m_fKompressibilitaet)
    KORVELIN_FELD(m_fRechenschritt)
    KORVELIN_FELD(m_fRate)
    KORVELIN_FELD(m_fBisZeit)
    KORVELIN_FELD(m_fAbstand)
    KORVELIN_FELD(m_fX)
    KORVELIN_FELD(m_fX1)
    KORVELIN_FELD(m_fY)
    KORVELIN_FELD(m_fY1)
    KORVELIN_FELD(m_fX2)
    KORVELIN_FELD(m_fY2)
    KORVELIN_FELD(m_fXMess)
    KORVELIN_FELD(m_fYMess)
    KORVELIN_FELD(m_nBohrungen)
    KORVELIN_FELD(m_nStoerungen)
    KORVELIN_FELD(m_nBohrung)
    KORVELIN_FELD(m_nRatenwechsel)
    KORVELIN_FELD(m_nSpiegelbohrungen)
    KORVELIN_FELD(m_nSpiegelModus)
    KORVELIN_FELD(m_nAusgabe)
    KORVELIN_FELD(m_MaxWerte)
    KORVELIN_FELD(m_Max2Werte)
    KORVELIN_FELD(m_Max3Werte)
    KORVELIN_WERT(m_strTitel)
    KORVELIN_WERT(m_strAchseX)
    KORVELIN_WERT(m_strAchseY)
    KORVELIN_WERT(m_strAchseY1)
    KORVELIN_WERT(m_strLegendeY)
    KORVELIN_WERT(m_strLegendeY1)
    KORVELIN_WERT(m_strLegendeY2)
#undef KORVELIN_FELD
#undef KORVELIN_WERT
    return {};
}

// The fields the document file stores, in its order; "" when all are equal.
inline std::string GespeichertUnterschied(const KorvelinRecord& a, const KorvelinRecord& b)
{
    auto gleich = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    const float KorvelinRecord::*const parameter[] = { &KorvelinRecord::m_fStartzeit,
        &KorvelinRecord::m_fEndzeit, &KorvelinRecord::m_fZeitschritt, &KorvelinRecord::m_fStartdruck,
        &KorvelinRecord::m_fDrucktrend, &KorvelinRecord::m_fFormationsvolumenfaktor,
        &KorvelinRecord::m_fMaechtigkeit, &KorvelinRecord::m_fPermeabilitaet, &KorvelinRecord::m_fViskositaet,
        &KorvelinRecord::m_fPorositaet, &KorvelinRecord::m_fKompressibilitaet };
    for (size_t i = 0; i < sizeof parameter / sizeof parameter[0]; ++i)
        if (!gleich(a.*parameter[i], b.*parameter[i]))
            return "parameter " + std::to_string(i + 1);
    if (a.m_nBohrungen != b.m_nBohrungen)
        return "m_nBohrungen";
    if (a.m_bTage != b.m_bTage)
        return "m_bTage";
    if (a.m_nStoerungen != b.m_nStoerungen)
        return "m_nStoerungen";
    if (a.m_strTitel != b.m_strTitel)
        return "m_strTitel";
    if (a.m_nAusgabe != b.m_nAusgabe)
        return "m_nAusgabe";
    for (int i = 0; i < a.m_nBohrungen && i < KorvelinRecord::kMaxBohrungen; ++i)
        if (!gleich(a.m_fAbstand[i], b.m_fAbstand[i]))
            return "m_fAbstand[" + std::to_string(i) + "]";
    if (!gleich(a.m_fAbstandMess, b.m_fAbstandMess))
        return "m_fAbstandMess";
    if (!gleich(a.m_fAbstandPuls, b.m_fAbstandPuls))
        return "m_fAbstandPuls";
    if (a.m_arrRatenZeit != b.m_arrRatenZeit)
        return "m_arrRatenZeit";
    return {};
}

} // namespace robust
