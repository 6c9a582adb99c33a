#include "core/KernelDruck.h"

#include <algorithm>

#include "core/CKorvelinDoc.h"

KernelDruck::KernelDruck(const KorvelinRecord& rec)
{
    // Working values in the precision the reports were made with: T and eta
    // in single precision, everything of the superposition sum in double.
    // Operations are taken literally, left to right:
    //   T   = (k * h) / mu                          single
    //   eta = k / (((phi * mu) * c) / 100000)       single
    //   dt  = t - until-time                        single
    //   u   = (r * r) / (((3.6 * eta) * dt) * F) * 2500          double
    //   dp  = ((B * 9.329) * S) / T                 double, rounded to single
    //   p   = ((t * trend) + start) + sum of dp     single, wells in run order
    const float T = rec.m_fPermeabilitaet * rec.m_fMaechtigkeit / rec.m_fViskositaet;
    const float eta = rec.m_fPermeabilitaet
        / (rec.m_fPorositaet * rec.m_fViskositaet * rec.m_fKompressibilitaet / 100000);
    const int F = rec.m_bTage ? 24 : 1;
    m_eta36 = 3.6 * eta;
    m_F = F;
    m_faktor = rec.m_fFormationsvolumenfaktor * 9.329;
    m_T = T;
    m_trend = rec.m_fDrucktrend;
    m_start = rec.m_fStartdruck;

    const int n = std::clamp(rec.m_nBohrungen, 0, KorvelinRecord::kMaxBohrungen);
    const int c0 = std::max(rec.m_nRatenwechsel[0], 0);
    const int c1 = std::max(rec.m_nRatenwechsel[1], 0);
    const int h = rec.m_nBohrungen / 2 + 1;
    int laufend = 0; // running entry index of mode 0
    for (int k = 0; k < n; ++k) {
        int erster = 0;
        int anzahl = 0;
        if (rec.m_nSpiegelModus == 1) {
            anzahl = c0;
        } else if (rec.m_nSpiegelModus == 2) {
            // The image wells of pulse well 1 come first, then those of pulse
            // well 2, as the image-well construction appends them.
            const bool vonBohrung1 = k == 0 || (k >= 2 && k < h);
            erster = vonBohrung1 ? 0 : c0;
            anzahl = vonBohrung1 ? c0 : c1;
        } else {
            if (laufend >= KorvelinRecord::kMaxSchema)
                break;
            erster = laufend;
            anzahl = std::max(rec.m_nRatenwechsel[k], 0);
            laufend += anzahl;
        }
        erster = std::min(erster, KorvelinRecord::kMaxSchema);
        const int ende = std::min(erster + anzahl, KorvelinRecord::kMaxSchema);

        Bohrung b;
        b.rr = static_cast<double>(rec.m_fAbstand[k]) * rec.m_fAbstand[k];
        b.erster = static_cast<int32_t>(m_eintraege.size());
        b.tabelleErster = erster;
        b.tabelleEnde = ende;
        for (int j = erster; j < ende; ++j) {
            Eintrag e;
            if (j == erster) {
                e.bisVorher = 0.0f; // t - 0 is t, bit for bit
                e.dq = rec.m_fRate[j];
            } else {
                e.bisVorher = rec.m_fBisZeit[j - 1];
                e.dq = rec.m_fRate[j] - rec.m_fRate[j - 1];
            }
            m_eintraege.push_back(e);
        }
        b.ende = static_cast<int32_t>(m_eintraege.size());
        m_bohrungen.push_back(b);
    }
}

float KernelDruck::Druck(float t, float* dp, int spalten) const
{
    // The order of every sum is that of the reports: entries of a well in
    // table order, wells in run order, the pressure changes summed in single
    // precision.
    float summe = 0.0f;
    const int n = Bohrungen();
    for (int k = 0; k < n; ++k) {
        const Bohrung& b = m_bohrungen[k];
        double S = 0.0;
        for (int32_t j = b.erster; j < b.ende; ++j) {
            const Eintrag& e = m_eintraege[j];
            // Delta t in single precision, as t and the until-times are.
            const float dt = t - e.bisVorher;
            if (dt > 0.0f) {
                const double u = b.rr / (m_eta36 * dt * m_F) * 2500;
                S = S - CKorvelinDoc::Ei(u) * e.dq;
            }
        }
        const float dpk = static_cast<float>(m_faktor * S / m_T);
        if (k < spalten)
            dp[k] = dpk;
        summe += dpk;
    }
    for (int k = n; k < spalten; ++k)
        dp[k] = 0.0f;
    // Left to right in single precision: (t * trend + start) + sum.
    float p = t * m_trend;
    p = p + m_start;
    p = p + summe;
    return p;
}
