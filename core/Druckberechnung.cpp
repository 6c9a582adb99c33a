// The pressure over time: the kernel's run (core/kernel/KernelLauf) computes
// the steps in blocks on all threads; one sequential pass here, block by block
// in step order as soon as each is done, makes the abort decision and writes
// the report and the graph. The report is the same for any number of
// threads.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/CKorvelinDoc.h"
#include "core/kernel/KernelLauf.h"
#include "platform/Format.h"
#include "platform/LaufSteuerung.h"

namespace {

// The graph series start from nothing, and so do their counts, so that a run
// without any step shows no stale points.
void GrafikreihenLeeren(KorvelinRecord& r)
{
    for (float* reihe : { r.m_fX, r.m_fX1, r.m_fY, r.m_fY1, r.m_fX2, r.m_fY2, r.m_fXMess, r.m_fYMess })
        std::fill(reihe, reihe + KorvelinRecord::kMaxPunkte, 0.0f);
    r.m_MaxWerte = 0;
    r.m_Max2Werte = 0;
}

// The table's heading and unit line; returns the columns of pressure changes
// per step (0 without detail).
int Tabellenkopf(KorvelinRecord& r)
{
    const bool tage = r.m_bTage != 0;
    r.m_arrErgebnis.push_back(" ");
    if (r.m_bDetail == 0) {
        r.m_arrErgebnis.push_back("    ZEIT     DRUCK");
        r.m_arrErgebnis.push_back(tage ? "   (TAGE)    (BAR)" : "     (H)     (BAR)");
        return 0;
    }
    const int spalten = std::clamp(r.m_nBohrungen, 0, 22);
    r.m_arrErgebnis.push_back(
        Format("    ZEIT     DRUCK      DRUCKANSTIEG DURCH %d BOHRUNGEN (BAR)", r.m_nBohrungen));
    std::string einheit = tage ? "   (TAGE)    (BAR) 1.Bohrung" : "     (H)     (BAR) 1.Bohrung";
    for (int k = 2; k <= spalten; ++k)
        einheit += k < 10 ? Format(" %d.Bohr.", k) : Format(" %d.Bohr", k);
    r.m_arrErgebnis.push_back(einheit);
    return spalten;
}

// Room for the lines the run is expected to write.
void BerichtReservieren(KorvelinRecord& r, double schritte, int ausgabe, int spalten)
{
    const double geschaetzt = schritte / ausgabe;
    if (geschaetzt > 0 && geschaetzt < 2e7)
        r.m_arrErgebnis.reserve(r.m_arrErgebnis.size() + static_cast<size_t>(geschaetzt) + 8,
            (static_cast<size_t>(geschaetzt) + 8) * static_cast<size_t>(18 + 8 * spalten));
}

// The sequential pass over the steps: abort on a pressure out of range,
// smallest and largest pressure, graph points, report lines.
class Schreibdurchgang {
public:
    Schreibdurchgang(KorvelinRecord& r, Messages& messages, const KernelDruck& kern)
        : m_r(r)
        , m_messages(messages)
        , m_schritt(r.m_fRechenschritt)
        , m_nBohrungen(r.m_nBohrungen)
    {
        m_z.pmin = r.m_fStartdruck;
        m_z.pmax = r.m_fStartdruck;
        // Rates shown in the graph. Before any period has contained a step
        // time (a start beyond the last until-time) they are the rate of the
        // well's last entry, which continues to the end of the computation.
        if (kern.Bohrungen() > 0 && kern.Ende(0) > kern.Erster(0))
            m_z.q1 = r.m_fRate[kern.Ende(0) - 1];
        if (kern.Bohrungen() > 1 && kern.Ende(1) > kern.Erster(1))
            m_z.q2 = r.m_fRate[kern.Ende(1) - 1];
    }

    // Writes the steps of block b and takes its report lines over; false
    // when a pressure out of range ended the run (after its message, with
    // the block's lines before that step).
    bool Block(BlockErgebnis& b)
    {
        if (OhneGrafikpunkte(b)) {
            m_r.m_arrErgebnis.UebernehmenMitEnden(std::move(b.puffer.besitz), b.puffer.daten, b.pufferGroesse,
                b.pufferEnden, static_cast<size_t>(b.zeilen));
            return true;
        }
        // In a local for the loop: the record's series cannot alias it.
        Schrittzustand z = m_z;
        int zeilen = 0; // report lines of this block up to the current step
        for (int s = 0; s < b.anzahl; ++s) {
            if (const char* grund = Schritt(z, b, s)) {
                m_z = z;
                m_r.m_arrErgebnis.Anhaengen(b.puffer.daten, b.zeilenEnde, static_cast<size_t>(zeilen));
                m_messages.Notice(grund);
                return false;
            }
            if (b.berichtet[s])
                ++zeilen;
        }
        m_z = z;
        m_r.m_arrErgebnis.UebernehmenMitEnden(std::move(b.puffer.besitz), b.puffer.daten, b.pufferGroesse,
            b.pufferEnden, static_cast<size_t>(b.zeilen));
        return true;
    }

    // When the very first step is dropped, no pressure has been computed;
    // both are then the initial pressure.
    float Min() const { return m_z.pmin; }
    float Max() const { return m_z.pmax; }

private:
    // A block after the graph is full whose pressures are all in range and
    // none of them zero (whose sign the smallest and largest would keep from
    // the first of equal ones): its steps change only the smallest and
    // largest pressure and the displayed rates, taken here for the whole
    // block at once. False (nothing changed) for any other block.
    bool OhneGrafikpunkte(const BlockErgebnis& b)
    {
        const int n = b.anzahl;
        if (m_z.i < KorvelinRecord::kMaxPunkte || m_z.n == 0 || n == 0)
            return false;
        if (!b.imBereich)
            return false;
        m_z.pmin = b.pMin < m_z.pmin ? b.pMin : m_z.pmin;
        m_z.pmax = m_z.pmax < b.pMax ? b.pMax : m_z.pmax;
        if (b.q1Zuletzt >= 0)
            m_z.q1 = b.q1[b.q1Zuletzt];
        if (b.q2Zuletzt >= 0)
            m_z.q2 = b.q2[b.q2Zuletzt];
        m_z.n += n;
        return true;
    }

    // What the pass carries from step to step.
    struct Schrittzustand {
        float q1 = 0.0f, q2 = 0.0f; // the displayed rates
        float pmin = 0.0f, pmax = 0.0f;
        float pLetzter = 0.0f, q1Letzter = 0.0f, q2Letzter = 0.0f; // of the last graph point
        int i = 0; // graph points so far
        int64_t n = 0; // steps written so far
    };

    // The abort message when the step's pressure ends the run, else null.
    const char* Schritt(Schrittzustand& z, const BlockErgebnis& b, int s)
    {
        const float p = b.p[s];
        if (b.q1Da[s])
            z.q1 = b.q1[s];
        if (b.q2Da[s])
            z.q2 = b.q2[s];

        // A pressure that is not a number ends the run like a negative one;
        // infinities fall under the two range checks.
        if (p < 0 || std::isnan(p))
            return "ABBRUCH!! DER DRUCK WIRD NEGATIV";
        if (p > 2000)
            return "ABBRUCH!! DER DRUCK IST GRÖSSER ALS 2000 BAR";

        if (z.n == 0) {
            z.pmin = p;
            z.pmax = p;
        } else {
            z.pmax = std::max(z.pmax, p);
            z.pmin = std::min(z.pmin, p);
        }
        if (z.i < KorvelinRecord::kMaxPunkte)
            Grafikpunkte(z, b.t[s], p);
        ++z.n;
        return nullptr;
    }

    // The step's graph point (while there is room); the rate curve steps
    // vertically at the earlier time.
    void Grafikpunkte(Schrittzustand& z, float t, float p)
    {
        if (z.i > 0 && (z.q1 != z.q1Letzter || (m_nBohrungen > 1 && z.q2 != z.q2Letzter)))
            Punkt(z, t - m_schritt, z.pLetzter);
        if (z.i < KorvelinRecord::kMaxPunkte) {
            Punkt(z, t, p);
            z.pLetzter = p;
        }
        m_r.m_MaxWerte = z.i;
        m_r.m_Max2Werte = z.i;
    }

    // A graph point: pressure y at time x with the current rates.
    void Punkt(Schrittzustand& z, float x, float y)
    {
        m_r.m_fX[z.i] = x;
        m_r.m_fX1[z.i] = x;
        m_r.m_fY[z.i] = y;
        m_r.m_fY1[z.i] = z.q1;
        if (m_nBohrungen > 1) {
            m_r.m_fX2[z.i] = x;
            m_r.m_fY2[z.i] = z.q2;
        }
        ++z.i;
        z.q1Letzter = z.q1;
        z.q2Letzter = z.q2;
    }

    KorvelinRecord& m_r;
    Messages& m_messages;
    const float m_schritt;
    const int m_nBohrungen;
    Schrittzustand m_z;
};

// A run whose time stopped growing before the end time says so: the report
// alone would look like a complete one.
void StillstandMelden(const KorvelinRecord& r, const KernelLauf& lauf, Messages& messages)
{
    const char* einheit = r.m_bTage != 0 ? "Tage" : "h";
    std::string text = Format("ABBRUCH!! DER RECHENSCHRITT IST ZU KLEIN FÜR DIE ZEIT\n"
                              "Bei t = %.9g %s vergrößert der Rechenschritt %.9g %s die Zeit nicht mehr;\n"
                              "die Berechnung endet vor der Maximalzeit %.9g %s.",
        double(lauf.StillstandZeit()), einheit, double(r.m_fRechenschritt), einheit, double(r.m_fEndzeit),
        einheit);
    if (r.m_fRechenschritt != r.m_fZeitschritt)
        text += Format(
            "\nDer Zeitschritt von %.9g %s wurde wegen der Zeiten im Raten-Zeit-Schema verkleinert.",
            double(r.m_fZeitschritt), einheit);
    messages.Notice(text);
}

// The closing lines, also after an abort, and the graph's texts.
void Schluss(KorvelinRecord& r, float pmin, float pmax)
{
    const bool tage = r.m_bTage != 0;
    r.m_arrErgebnis.push_back("    BERECHNUNG ABGESCHLOSSEN");
    r.m_arrErgebnis.push_back(Format("    ANFANGSDRUCK(BAR):%7.2f", r.m_fStartdruck));
    r.m_arrErgebnis.push_back(Format("    MIN.DRUCK   (BAR):%7.2f", pmin));
    r.m_arrErgebnis.push_back(Format("    MAX.DRUCK   (BAR):%7.2f", pmax));

    r.m_strAchseX = tage ? "Zeit in Tagen" : "Zeit in Stunden";
    r.m_strAchseY = "Druck(Bar)";
    r.m_strAchseY1 = "Rate(m3/Tag)";
    r.m_strLegendeY = "Druck (Bar)";
    r.m_strLegendeY1 = "Rate 1.Bohrung (m3/Tag)";
    r.m_strLegendeY2 = "Rate 2.Bohrung (m3/Tag)";
    r.m_bNeueWerte = 1;
}

} // namespace

void CKorvelinDoc::Druckberechnung()
{
    GrafikreihenLeeren(*this);
    const int spalten = Tabellenkopf(*this);
    const int ausgabe = std::max(m_nAusgabe, 1); // never divide by 0
    KernelLauf lauf(*this, spalten, ausgabe, m_fStartzeit, m_fEndzeit, m_fRechenschritt);
    BerichtReservieren(*this, lauf.Schritte(), ausgabe, spalten);

    LaufSteuerung* const steuerung = GetLaufSteuerung();
    std::function<bool()> abgebrochen;
    if (steuerung != nullptr)
        abgebrochen = [steuerung] { return steuerung->Abgebrochen(); };
    const double schritte = lauf.Schritte();
    const double geschaetzt = std::isfinite(schritte) && schritte >= 1 ? schritte : 1.0;
    int64_t gerechnet = 0;

    Schreibdurchgang durchgang(*this, GetMessages(), lauf.Kern());
    bool bisZumEnde = true;
    while (BlockErgebnis* b = lauf.Naechster(abgebrochen)) {
        const bool weiter = durchgang.Block(*b);
        if (steuerung != nullptr) {
            gerechnet += b->anzahl;
            steuerung->SetzeFortschritt(std::min(1.0, static_cast<double>(gerechnet) / geschaetzt));
        }
        if (!weiter) {
            bisZumEnde = false;
            break;
        }
    }
    if (bisZumEnde && !lauf.Abgebrochen() && lauf.Stillstand())
        StillstandMelden(*this, lauf, GetMessages());
    Schluss(*this, durchgang.Min(), durchgang.Max());
}
