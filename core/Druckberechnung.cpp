#include <algorithm>
#include <cmath>
#include <vector>

#include "core/CKorvelinDoc.h"
#include "core/KernelDruck.h"
#include "platform/Format.h"

namespace {

// Steps computed together before the sequential pass takes them: large enough
// to spread over threads, small enough that an abort wastes little.
constexpr size_t kBlock = 4096;

// Displayed rate of a well at time t: the rate of the entry whose period
// contains t; unchanged when no period does.
void RateZurZeit(const KorvelinRecord& r, int erster, int ende, float t, float& q)
{
    for (int j = erster; j < ende; ++j) {
        const bool imZeitraum
            = j == erster ? t <= r.m_fBisZeit[j] : r.m_fBisZeit[j - 1] < t && t <= r.m_fBisZeit[j];
        if (imZeitraum)
            q = r.m_fRate[j];
    }
}

} // namespace

// The pressure over time. Work is done in three stages per block of steps:
// the step times by repeated single-precision addition, the pressure of
// every step as a pure function of its time (KernelDruck), then one
// sequential pass for the abort decision, the report lines and the graph.
void CKorvelinDoc::Druckberechnung()
{
    const KernelDruck kern(*this);
    const bool tage = m_bTage != 0;
    const bool detail = m_bDetail != 0;

    for (float* reihe : { m_fX, m_fX1, m_fY, m_fY1, m_fX2, m_fY2, m_fXMess, m_fYMess })
        std::fill(reihe, reihe + kMaxPunkte, 0.0f);
    int i = 0;
    // Counts start from nothing too, so that a run without any step shows no
    // stale points.
    m_MaxWerte = 0;
    m_Max2Werte = 0;

    m_arrErgebnis.push_back(" ");
    const int spalten = detail ? std::clamp(m_nBohrungen, 0, 22) : 0;
    if (detail) {
        m_arrErgebnis.push_back(
            Format("    ZEIT     DRUCK      DRUCKANSTIEG DURCH %d BOHRUNGEN (BAR)", m_nBohrungen));
        std::string einheit = tage ? "   (TAGE)    (BAR) 1.Bohrung" : "     (H)     (BAR) 1.Bohrung";
        for (int k = 2; k <= spalten; ++k)
            einheit += k < 10 ? Format(" %d.Bohr.", k) : Format(" %d.Bohr", k);
        m_arrErgebnis.push_back(einheit);
    } else {
        m_arrErgebnis.push_back("    ZEIT     DRUCK");
        m_arrErgebnis.push_back(tage ? "   (TAGE)    (BAR)" : "     (H)     (BAR)");
    }

    const float schritt = m_fRechenschritt;
    const float ende = m_fEndzeit;
    const int ausgabe = std::max(m_nAusgabe, 1); // never divide by 0
    const int nBohrungen = m_nBohrungen;

    // Rates shown in the graph. Before any period has contained a step time
    // (a start beyond the last until-time) they are the rate of the well's
    // last entry, which continues to the end of the computation.
    float q1 = 0.0f;
    float q2 = 0.0f;
    if (kern.Bohrungen() > 0 && kern.Ende(0) > kern.Erster(0))
        q1 = m_fRate[kern.Ende(0) - 1];
    if (kern.Bohrungen() > 1 && kern.Ende(1) > kern.Erster(1))
        q2 = m_fRate[kern.Ende(1) - 1];

    // When the very first step is dropped, no pressure has been computed; the
    // closing lines then show the initial pressure as smallest and largest.
    float pmin = m_fStartdruck;
    float pmax = m_fStartdruck;
    float pLetzter = 0.0f, q1Letzter = 0.0f, q2Letzter = 0.0f;

    const double geschaetzt = (static_cast<double>(ende) - m_fStartzeit) / schritt / ausgabe;
    if (geschaetzt > 0 && geschaetzt < 2e7)
        m_arrErgebnis.reserve(m_arrErgebnis.size() + static_cast<size_t>(geschaetzt) + 8,
            (static_cast<size_t>(geschaetzt) + 8) * static_cast<size_t>(18 + 8 * spalten));

    std::vector<float> zeiten;
    std::vector<float> druecke;
    std::vector<float> dp;
    zeiten.reserve(kBlock);
    druecke.resize(kBlock);
    dp.resize(kBlock * static_cast<size_t>(std::max(spalten, 1)));

    float t = m_fStartzeit;
    bool weiter = t <= ende;
    bool abbruch = false;
    int n = 0;
    while (weiter && !abbruch) {
        // 1. Step times. The loop also ends when the time no longer advances
        // (a step below half a unit of the last place of t), since the end
        // time could then never be reached.
        zeiten.clear();
        while (weiter && zeiten.size() < kBlock) {
            zeiten.push_back(t);
            const float naechste = t + schritt;
            weiter = naechste > t && naechste <= ende;
            t = naechste;
        }

        // 2. Pressures, each step on its own.
        const size_t anzahl = zeiten.size();
        for (size_t s = 0; s < anzahl; ++s)
            druecke[s] = kern.Druck(zeiten[s], spalten > 0 ? &dp[s * spalten] : nullptr, spalten);

        // 3. Sequential pass.
        for (size_t s = 0; s < anzahl; ++s) {
            const float ts = zeiten[s];
            const float p = druecke[s];
            if (kern.Bohrungen() > 0)
                RateZurZeit(*this, kern.Erster(0), kern.Ende(0), ts, q1);
            if (kern.Bohrungen() > 1)
                RateZurZeit(*this, kern.Erster(1), kern.Ende(1), ts, q2);

            // A pressure that is not a number ends the run like a negative
            // one; infinities fall under the two range checks.
            if (p < 0 || std::isnan(p)) {
                GetMessages().Notice("ABBRUCH!! DER DRUCK WIRD NEGATIV");
                abbruch = true;
                break;
            }
            if (p > 2000) {
                GetMessages().Notice("ABBRUCH!! DER DRUCK IST GRÖSSER ALS 2000 BAR");
                abbruch = true;
                break;
            }

            if (n == 0) {
                pmin = p;
                pmax = p;
            } else {
                if (p > pmax)
                    pmax = p;
                if (p < pmin)
                    pmin = p;
            }

            if (n % ausgabe == 0) {
                std::string zeile = Format("  %6.1f %9.3f", ts, p);
                for (int k = 0; k < spalten; ++k)
                    zeile += Format(" %7.2f", dp[s * spalten + k]);
                m_arrErgebnis.push_back(zeile);
            }

            if (i < kMaxPunkte) {
                const bool wechsel = i > 0 && (q1 != q1Letzter || (nBohrungen > 1 && q2 != q2Letzter));
                if (wechsel) {
                    // The rate curve steps vertically at the earlier time.
                    const float tStufe = ts - schritt;
                    m_fX[i] = tStufe;
                    m_fX1[i] = tStufe;
                    m_fY[i] = pLetzter;
                    m_fY1[i] = q1;
                    if (nBohrungen > 1) {
                        m_fX2[i] = tStufe;
                        m_fY2[i] = q2;
                    }
                    ++i;
                    q1Letzter = q1;
                    q2Letzter = q2;
                }
                if (i < kMaxPunkte) {
                    m_fX[i] = ts;
                    m_fX1[i] = ts;
                    m_fY[i] = p;
                    m_fY1[i] = q1;
                    if (nBohrungen > 1) {
                        m_fX2[i] = ts;
                        m_fY2[i] = q2;
                    }
                    ++i;
                    pLetzter = p;
                    q1Letzter = q1;
                    q2Letzter = q2;
                }
                m_MaxWerte = i;
                m_Max2Werte = i;
            }
            ++n;
        }
    }

    m_arrErgebnis.push_back("    BERECHNUNG ABGESCHLOSSEN");
    m_arrErgebnis.push_back(Format("    ANFANGSDRUCK(BAR):%7.2f", m_fStartdruck));
    m_arrErgebnis.push_back(Format("    MIN.DRUCK   (BAR):%7.2f", pmin));
    m_arrErgebnis.push_back(Format("    MAX.DRUCK   (BAR):%7.2f", pmax));

    m_strAchseX = tage ? "Zeit in Tagen" : "Zeit in Stunden";
    m_strAchseY = "Druck(Bar)";
    m_strAchseY1 = "Rate(m3/Tag)";
    m_strLegendeY = "Druck (Bar)";
    m_strLegendeY1 = "Rate 1.Bohrung (m3/Tag)";
    m_strLegendeY2 = "Rate 2.Bohrung (m3/Tag)";
    m_bNeueWerte = 1;
}
