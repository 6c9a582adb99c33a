// The kernel as it runs (blocks of steps in vector lanes, on a pool of
// threads, written in waves) against the plain one-thread loop it stands
// for, written out here step by step from the description of the kernel:
// the report, the graph series and the messages must agree to the byte, for
// every number of threads and every instruction set, on records with every
// fault arrangement, both time units, detail on and off and the aborts.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/CKorvelinDoc.h"
#include "core/kernel/KernelArbeiter.h"
#include "core/kernel/KernelDruck.h"
#include "platform/Format.h"
#include "support/ScriptedMessages.h"

namespace {

// --- the reference ----------------------------------------------------------

struct Scheibe {
    int erster = 0, ende = 0; // entries [erster, ende) of the schedule table
};

// The schedule slice of every well of the run, by fault mode.
std::vector<Scheibe> Scheiben(const KorvelinRecord& d)
{
    // Position k in the result belongs to m_fAbstand[k]. The vector can be shorter than the number
    // of wells, so callers loop over its size and not over m_nBohrungen.
    std::vector<Scheibe> s;
    // The upper limit keeps k inside the 160 distances of the record; a negative number of wells
    // gives no slices.
    const int n = std::clamp(d.m_nBohrungen, 0, 160);
    const int c0 = std::max(d.m_nRatenwechsel[0], 0), c1 = std::max(d.m_nRatenwechsel[1], 0);
    // Splits the image wells of mode 2 between the two real wells. With 8 wells h is 5: indices 0,
    // 2, 3 and 4 follow the first schedule, 1, 5, 6 and 7 the second.
    const int h = d.m_nBohrungen / 2 + 1;
    int laufend = 0;
    for (int k = 0; k < n; ++k) {
        int erster = 0, anzahl = 0;
        if (d.m_nSpiegelModus == 1) {
            anzahl = c0;
        } else if (d.m_nSpiegelModus == 2) {
            const bool eins = k == 0 || (k >= 2 && k < h);
            erster = eins ? 0 : c0;
            anzahl = eins ? c0 : c1;
        } else {
            // Here the slices lie one behind the other, and a well that would start at or behind
            // entry 100 ends the list. With counts 60, 50 and 10 the first well gets [0, 60), the
            // second [60, 100), and the third finds laufend at 110 and gets no slice.
            if (laufend >= 100)
                break;
            erster = laufend;
            anzahl = std::max(d.m_nRatenwechsel[k], 0);
            laufend += anzahl;
        }
        // Capping both ends cuts a schedule that overruns the table and turns one that starts
        // behind it into an empty slice, such as [100, 100), instead of an index out of range.
        s.push_back({ std::min(erster, 100), std::min(erster + anzahl, 100) });
    }
    return s;
}

// Sets q to the rate in force at time t and leaves it alone if no interval matches, so the
// caller's old value lives on after the last entry. Intervals are open on the left and closed on
// the right: with ends 10 and 20, t = 10 takes the first rate, 10.1 the second, and 25 changes
// nothing.
void Rate(const KorvelinRecord& d, const Scheibe& s, float t, float& q)
{
    for (int j = s.erster; j < s.ende; ++j) {
        // The first entry of a slice has no lower bound, because the entry before it belongs to
        // another well or does not exist.
        const bool drin
            = j == s.erster ? t <= d.m_fBisZeit[j] : d.m_fBisZeit[j - 1] < t && t <= d.m_fBisZeit[j];
        if (drin)
            q = d.m_fRate[j];
    }
}

// Needs a record that has been through Vorbereiten, and appends to its report. The comparison is
// to the bit, so the order of the operations and the places where double is narrowed to float are
// part of the result: regrouping a formula here can change the last digit.
void ReferenzDruckberechnung(CKorvelinDoc& d)
{
    // Times given in days are multiplied by 24 inside u; the times in the report and in the graph
    // keep their own unit.
    const int F = d.m_bTage ? 24 : 1;
    const float T = d.m_fPermeabilitaet * d.m_fMaechtigkeit / d.m_fViskositaet;
    const float eta
        = d.m_fPermeabilitaet / (d.m_fPorositaet * d.m_fViskositaet * d.m_fKompressibilitaet / 100000);
    // Clearing all 500 entries matters because the comparison covers the whole arrays, including
    // the part behind the last point.
    for (float* r : { d.m_fX, d.m_fX1, d.m_fY, d.m_fY1, d.m_fX2, d.m_fY2, d.m_fXMess, d.m_fYMess })
        std::fill(r, r + 500, 0.0f);
    d.m_MaxWerte = d.m_Max2Werte = 0;
    const bool tage = d.m_bTage != 0;
    // The heading above names the full number of wells, but the columns stop at 22.
    const int spalten = d.m_bDetail ? std::clamp(d.m_nBohrungen, 0, 22) : 0;
    d.m_arrErgebnis.push_back(" ");
    if (d.m_bDetail) {
        d.m_arrErgebnis.push_back(
            Format("    ZEIT     DRUCK      DRUCKANSTIEG DURCH %d BOHRUNGEN (BAR)", d.m_nBohrungen));
        std::string e = tage ? "   (TAGE)    (BAR) 1.Bohrung" : "     (H)     (BAR) 1.Bohrung";
        // From well 10 on the closing dot is dropped, which keeps each column 8 characters wide,
        // the width of " %7.2f" in the rows below.
        for (int k = 2; k <= spalten; ++k)
            e += k < 10 ? Format(" %d.Bohr.", k) : Format(" %d.Bohr", k);
        d.m_arrErgebnis.push_back(e);
    } else {
        d.m_arrErgebnis.push_back("    ZEIT     DRUCK");
        d.m_arrErgebnis.push_back(tage ? "   (TAGE)    (BAR)" : "     (H)     (BAR)");
    }

    const std::vector<Scheibe> scheiben = Scheiben(d);
    // An interval of 0 would divide by zero in the modulo further down.
    const int ausgabe = std::max(d.m_nAusgabe, 1);
    float q1 = 0, q2 = 0;
    // The last rate of the slice is the starting value, for a run that begins after the last
    // interval has ended: Rate then finds no match and this value stands.
    if (scheiben.size() > 0 && scheiben[0].ende > scheiben[0].erster)
        q1 = d.m_fRate[scheiben[0].ende - 1];
    if (scheiben.size() > 1 && scheiben[1].ende > scheiben[1].erster)
        q2 = d.m_fRate[scheiben[1].ende - 1];
    // These values reach the closing lines if no step is good. With a starting pressure of -1 the
    // first step aborts and both extremes are reported as -1.00.
    float pmin = d.m_fStartdruck, pmax = d.m_fStartdruck;
    float pAlt = 0, q1Alt = 0, q2Alt = 0;
    // i is the next free place in the graph series and can move by two in one step; n counts the
    // time steps and decides which of them are printed.
    int i = 0;
    long long n = 0;
    float t = d.m_fStartzeit;
    // A start behind the end gives no steps at all, yet the closing lines are still written.
    bool weiter = t <= d.m_fEndzeit;
    while (weiter) {
        float summe = 0;
        std::vector<float> dp(scheiben.size());
        for (size_t k = 0; k < scheiben.size(); ++k) {
            const float r = d.m_fAbstand[k];
            double S = 0;
            for (int j = scheiben[k].erster; j < scheiben[k].ende; ++j) {
                const bool erster = j == scheiben[k].erster;
                // Superposition: each entry adds the change against the rate before it, counted
                // from the moment that rate ended. With rates 100 and 0 ending at 10 and 20, t =
                // 15 sums dq = 100 over dt = 15 and dq = -100 over dt = 5. The first entry enters
                // with its full rate.
                const float dq = erster ? d.m_fRate[j] : d.m_fRate[j] - d.m_fRate[j - 1];
                const float dt = erster ? t : t - d.m_fBisZeit[j - 1];
                // Skips entries that have not begun yet and keeps a dt of 0 out of the division,
                // so a run starting at 0 has no drawdown in its first step.
                if (dt > 0) {
                    // Worked with the values of Eingeben: eta is 100 / (0.2 / 100000) = 5e7, so
                    // 100 away after 1 hour u is 10000 / 1.8e8 * 2500, about 0.139.
                    const double u = static_cast<double>(r) * r / (3.6 * eta * dt * F) * 2500;
                    S = S - CKorvelinDoc::Ei(u) * dq;
                }
            }
            // Rounded to float per well before it is added, and added in the order of the wells.
            // Summing in double and rounding once could give another last bit.
            dp[k] = static_cast<float>(d.m_fFormationsvolumenfaktor * 9.329 * S / T);
            summe += dp[k];
        }
        const float p = t * d.m_fDrucktrend + d.m_fStartdruck + summe;
        if (!scheiben.empty())
            Rate(d, scheiben[0], t, q1);
        if (scheiben.size() > 1)
            Rate(d, scheiben[1], t, q2);
        // Both abort checks come before anything is recorded, so the failing step leaves no report
        // line, no graph point and no extreme. NaN needs its own test because p < 0 is false for
        // it.
        if (p < 0 || std::isnan(p)) {
            d.GetMessages().Notice("ABBRUCH!! DER DRUCK WIRD NEGATIV");
            break;
        }
        if (p > 2000) {
            d.GetMessages().Notice("ABBRUCH!! DER DRUCK IST GRÖSSER ALS 2000 BAR");
            break;
        }
        // The first good step replaces the starting pressure, which need not occur in the run
        // itself.
        if (n == 0) {
            pmin = pmax = p;
        } else {
            pmax = p > pmax ? p : pmax;
            pmin = p < pmin ? p : pmin;
        }
        // Counts from step 0: with an interval of 3 and steps of 0.1 the report shows 0.0, 0.3,
        // 0.6 and so on.
        if (n % ausgabe == 0) {
            std::string z = Format("  %6.1f %9.3f", t, p);
            // A well without a slice prints 0.00, so that the row has as many columns as the
            // heading.
            for (int k = 0; k < spalten; ++k)
                z += Format(" %7.2f", k < static_cast<int>(dp.size()) ? dp[k] : 0.0f);
            d.m_arrErgebnis.push_back(z);
        }
        // When the series are full the run goes on: later steps still count for the report and the
        // extremes.
        if (i < 500) {
            // A change of rate gets an extra point at the previous time, with the old pressure and
            // the new rate, so the rate curve rises or falls vertically. If the rate ends at 10
            // and the step is 0.1, t = 10.1 first adds a point near 10.0 and then its own.
            if (i > 0 && (q1 != q1Alt || (d.m_nBohrungen > 1 && q2 != q2Alt))) {
                d.m_fX[i] = d.m_fX1[i] = t - d.m_fRechenschritt;
                d.m_fY[i] = pAlt;
                d.m_fY1[i] = q1;
                if (d.m_nBohrungen > 1) {
                    d.m_fX2[i] = t - d.m_fRechenschritt;
                    d.m_fY2[i] = q2;
                }
                ++i;
                q1Alt = q1;
                q2Alt = q2;
            }
            // Checked again because the extra point may have taken place 499; the step's own point
            // is then dropped.
            if (i < 500) {
                d.m_fX[i] = d.m_fX1[i] = t;
                d.m_fY[i] = p;
                d.m_fY1[i] = q1;
                // With a single well the second rate series stays zero, although its counter below
                // gets the same value as the first.
                if (d.m_nBohrungen > 1) {
                    d.m_fX2[i] = t;
                    d.m_fY2[i] = q2;
                }
                ++i;
                pAlt = p;
                q1Alt = q1;
                q2Alt = q2;
            }
            d.m_MaxWerte = d.m_Max2Werte = i;
        }
        // The time loop also ends where the time no longer advances.
        const float naechste = t + d.m_fRechenschritt;
        // At 16777216 a step of 1 is lost in float rounding, and without the first condition the
        // loop would not end. A step of 0 ends after one pass for the same reason.
        weiter = naechste > t && naechste <= d.m_fEndzeit;
        t = naechste;
        ++n;
    }
    // An abort leaves the loop, not the function, so these four lines close an aborted run as
    // well.
    d.m_arrErgebnis.push_back("    BERECHNUNG ABGESCHLOSSEN");
    d.m_arrErgebnis.push_back(Format("    ANFANGSDRUCK(BAR):%7.2f", d.m_fStartdruck));
    d.m_arrErgebnis.push_back(Format("    MIN.DRUCK   (BAR):%7.2f", pmin));
    d.m_arrErgebnis.push_back(Format("    MAX.DRUCK   (BAR):%7.2f", pmax));
    d.m_strAchseX = tage ? "Zeit in Tagen" : "Zeit in Stunden";
    d.m_strAchseY = "Druck(Bar)";
    d.m_strAchseY1 = "Rate(m3/Tag)";
    d.m_strLegendeY = "Druck (Bar)";
    d.m_strLegendeY1 = "Rate 1.Bohrung (m3/Tag)";
    d.m_strLegendeY2 = "Rate 2.Bohrung (m3/Tag)";
    d.m_bNeueWerte = 1;
}

// --- the records --------------------------------------------------------------

struct Fall {
    // Faelle fills the fields by position, so their order is fixed. Values left out at the end
    // take the defaults below.
    const char* name;
    int bohrungen;
    std::vector<float> abstand;
    int stoerungen;
    std::vector<float> mess, puls;
    std::vector<std::string> schema;
    float ende, schritt;
    int tage = 0;
    float start = 100, trend = 0;
    int ausgabe = 1;
};

const std::vector<std::string> kPulse = { "1 100 10", "1 0 20", "1 100 30", "1 0 40" };

std::vector<Fall> Faelle()
{
    return {
        { "eine Bohrung", 1, { 100 }, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, kPulse, 300, 0.1f, 0, 100, 0, 3 },
        { "drei Bohrungen", 3, { 100, 200, 300 }, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 },
            { "1 100 10", "1 0 20", "2 -50 15", "3 30 5", "3 0 25" }, 120, 0.05f, 0, 100, 0.01f, 7 },
        { "eine Störung", 1, { 100 }, 1, { 150, 0, 0, 0 }, { 200, 0, 0, 0 }, kPulse, 200, 0.1f },
        { "parallele Störungen", 1, { 100 }, 2, { 90, 110, 0, 0 }, { 40, 160, 0, 0 }, kPulse, 150, 0.1f, 0,
            100, 0, 2 },
        { "Keil", 1, { 50 }, 2, { 16, 33, 0, 0 }, { 56, 63, 0, 0 }, kPulse, 150, 0.1f },
        { "drei Störungen", 1, { 50 }, 3, { 10, 20, 90, 0 }, { 40, 60, 60, 0 }, kPulse, 150, 0.1f },
        { "vier Störungen", 1, { 120 }, 4, { 100, 150, 200, 150 }, { 196, 78, 104, 222 },
            { "1 20 100", "1 0 200", "1 20 300" }, 350, 0.1f, 0, 200, 0, 10 },
        { "zwei Bohrungen, vier Störungen", 2, { 120, 0.5f }, 4, { 100, 150, 200, 150 },
            { 196, 78, 104, 222 }, { "1 20 100", "1 0 200", "2 20 50", "2 0 150" }, 250, 0.1f, 0, 200, 0, 5 },
        { "zwei Bohrungen, Keil", 2, { 50, 0.5f }, 2, { 16, 33, 0, 0 }, { 56, 63, 0, 0 },
            { "1 100 10", "1 0 20", "2 20 60" }, 60, 0.05f },
        { "Tage mit Trend", 1, { 150 }, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { "1 50 5", "1 -50 10", "1 0 15" },
            20, 0.01f, 1, 100, -0.05f, 4 },
        { "Tage, vier Störungen", 1, { 120 }, 4, { 100, 150, 200, 150 }, { 196, 78, 104, 222 },
            { "1 20 4", "1 0 8" }, 12, 0.01f, 1, 150, 0, 1 },
        { "viele Schritte", 1, { 50 }, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { "1 100 500", "1 0 1000" }, 1000,
            0.05f, 0, 200, 0, 100 },
        { "Abbruch negativ", 1, { 20 }, 1, { 30, 0, 0, 0 }, { 10, 0, 0, 0 }, { "1 5000 100" }, 100, 0.1f, 0,
            40, 0, 1 },
        { "Abbruch über 2000", 1, { 20 }, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { "1 -20000 100" }, 100, 0.05f,
            0, 1900, 0, 1 },
        { "Abbruch im ersten Schritt", 1, { 20 }, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { "1 0 100" }, 10, 1, 0,
            -1, 0, 1 },
        // Until-times out of order and equal ones: the displayed rate is
        // that of the last entry whose period holds the time.
        { "Zeiten ungeordnet", 2, { 50, 0.5f }, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 },
            { "1 100 30", "1 0 20", "1 50 25", "2 20 10", "2 30 10", "2 0 40" }, 60, 0.05f },
        // The graph is full long before the pressure goes negative.
        { "Abbruch nach voller Grafik", 1, { 20 }, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 },
            { "1 0 50", "1 5000 100" }, 100, 0.01f, 0, 40, 0, 1 },
        { "Abstand 0", 1, { 0 }, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { "1 100 0", "1 0 100" }, 10, 0.5f },
    };
}

void Eingeben(const Fall& f, CKorvelinDoc& d, bool detail)
{
    // Comes first, because it would overwrite the values set below; it also gives the fields not
    // named here the same content in every document.
    d.Standardwerte();
    d.m_strTitel = f.name;
    d.m_fPermeabilitaet = 100;
    d.m_fMaechtigkeit = 10;
    d.m_fViskositaet = 1;
    d.m_fPorositaet = 0.2f;
    d.m_fKompressibilitaet = 1;
    d.m_fFormationsvolumenfaktor = 1;
    d.m_fStartdruck = f.start;
    d.m_fDrucktrend = f.trend;
    d.m_fStartzeit = 0;
    d.m_fEndzeit = f.ende;
    d.m_fZeitschritt = f.schritt;
    d.m_bTage = f.tage;
    d.m_bDetail = detail;
    d.m_nAusgabe = f.ausgabe;
    d.m_nBohrungen = f.bohrungen;
    // The copies have no bounds check: a case may list as many distances as the record holds, and
    // four values per fault array.
    std::copy(f.abstand.begin(), f.abstand.end(), d.m_fAbstand);
    d.m_nStoerungen = f.stoerungen;
    std::copy(f.mess.begin(), f.mess.end(), d.m_fAbstandMess);
    std::copy(f.puls.begin(), f.puls.end(), d.m_fAbstandPuls);
    d.m_arrRatenZeit = f.schema;
}

// The run's first steps (schedule, image wells, header), as Berechnung
// takes them before the kernel.
void Vorbereiten(CKorvelinDoc& d)
{
    // The schedule must be in its table before the reference reads the slices, and the header must
    // be in the report before result lines are appended to it.
    d.SchemaUndSpiegelbohrungen();
    d.ErgebnisKopf();
}

// Compares memory and not values: 0.0 and -0.0 count as different, and a NaN equals a NaN with the
// same bits.
template <class T> bool GleicheBits(const T* a, const T* b, size_t n)
{
    return std::memcmp(a, b, n * sizeof(T)) == 0;
}

// Every result of a run, to the bit.
void ErwarteGleich(const KorvelinRecord& a, const KorvelinRecord& b)
{
    // The sizes are asserted before the lines are indexed. A failed assertion leaves this helper
    // but not the calling test, which goes on with the next run.
    ASSERT_EQ(a.m_arrErgebnis.size(), b.m_arrErgebnis.size());
    for (size_t i = 0; i < a.m_arrErgebnis.size(); ++i)
        ASSERT_EQ(a.m_arrErgebnis[i], b.m_arrErgebnis[i]) << "line " << i;
    EXPECT_EQ(a.m_MaxWerte, b.m_MaxWerte);
    EXPECT_EQ(a.m_Max2Werte, b.m_Max2Werte);
    EXPECT_EQ(a.m_Max3Werte, b.m_Max3Werte);
    for (auto reihe : { &KorvelinRecord::m_fX, &KorvelinRecord::m_fX1, &KorvelinRecord::m_fY,
             &KorvelinRecord::m_fY1, &KorvelinRecord::m_fX2, &KorvelinRecord::m_fY2,
             &KorvelinRecord::m_fXMess, &KorvelinRecord::m_fYMess })
        EXPECT_TRUE(GleicheBits(a.*reihe, b.*reihe, 500));
    EXPECT_EQ(a.m_strAchseX, b.m_strAchseX);
    EXPECT_EQ(a.m_strLegendeY2, b.m_strLegendeY2);
    EXPECT_EQ(a.m_bNeueWerte, b.m_bNeueWerte);
    EXPECT_EQ(a.m_nBohrungen, b.m_nBohrungen);
    EXPECT_TRUE(GleicheBits(a.m_fAbstand, b.m_fAbstand, 160));
}

struct Kernelvariante {
    int faeden;
    KernelDruck::Befehlssatz satz;
};

std::vector<Kernelvariante> Kernelvarianten()
{
    std::vector<Kernelvariante> a;
    for (auto satz : { KernelDruck::Befehlssatz::Skalar, KernelDruck::Befehlssatz::Avx2,
             KernelDruck::Befehlssatz::Avx512 }) {
        if (satz > KernelDruck::Verfuegbar())
            continue;
        for (int f : { 1, 2, 3, 16 })
            a.push_back({ f, satz });
    }
    return a;
}

class Bitident : public ::testing::TestWithParam<bool> {
protected:
    // Thread count and instruction set are static settings, so a test's last choice would
    // otherwise carry over into the next one, also after a failed assertion.
    void TearDown() override
    {
        KernelArbeiter::SetzeFaeden(0);
        KernelDruck::Waehlen(KernelDruck::Verfuegbar());
    }
};

} // namespace

TEST_P(Bitident, KernelAsTheOneThreadLoop)
{
    const bool detail = GetParam();
    for (const Fall& f : Faelle()) {
        SCOPED_TRACE(f.name);
        RecordingMessages vorMeldungen;
        CKorvelinDoc vorlage(vorMeldungen);
        Eingeben(f, vorlage, detail);
        Vorbereiten(vorlage);

        RecordingMessages refMeldungen;
        CKorvelinDoc referenz(refMeldungen);
        static_cast<KorvelinRecord&>(referenz) = vorlage;
        ReferenzDruckberechnung(referenz);
        // The abort cases do abort (the comparison below is about something).
        const std::string name = f.name;
        EXPECT_EQ(!refMeldungen.texts.empty(), name.rfind("Abbruch", 0) == 0 || name == "Abstand 0");

        for (const Kernelvariante& a : Kernelvarianten()) {
            SCOPED_TRACE(std::string(KernelDruck::Name(a.satz)) + ", threads " + std::to_string(a.faeden));
            KernelArbeiter::SetzeFaeden(a.faeden);
            KernelDruck::Waehlen(a.satz);
            RecordingMessages meldungen;
            CKorvelinDoc doc(meldungen);
            static_cast<KorvelinRecord&>(doc) = vorlage;
            doc.Druckberechnung();
            ErwarteGleich(doc, referenz);
            EXPECT_EQ(meldungen.texts, refMeldungen.texts);
        }
    }
}

TEST_P(Bitident, WholeRunForEveryThreadCount)
{
    // Berechnung end to end, every way of running it against the first.
    const bool detail = GetParam();
    for (const Fall& f : Faelle()) {
        SCOPED_TRACE(f.name);
        KernelArbeiter::SetzeFaeden(1);
        KernelDruck::Waehlen(KernelDruck::Befehlssatz::Skalar);
        RecordingMessages ersteMeldungen;
        CKorvelinDoc erste(ersteMeldungen);
        Eingeben(f, erste, detail);
        erste.Berechnung();
        for (const Kernelvariante& a : Kernelvarianten()) {
            SCOPED_TRACE(std::string(KernelDruck::Name(a.satz)) + ", threads " + std::to_string(a.faeden));
            KernelArbeiter::SetzeFaeden(a.faeden);
            KernelDruck::Waehlen(a.satz);
            RecordingMessages meldungen;
            CKorvelinDoc doc(meldungen);
            Eingeben(f, doc, detail);
            doc.Berechnung();
            ErwarteGleich(doc, erste);
            EXPECT_EQ(meldungen.texts, ersteMeldungen.texts);
        }
    }
}

TEST(BitidentAbbruch, MessagesInTheOrderOfTheRun)
{
    // The abort follows the schedule's message; the closing lines follow the
    // last good step.
    KernelArbeiter::SetzeFaeden(16);
    RecordingMessages meldungen;
    CKorvelinDoc doc(meldungen);
    // Index 12 is "Abbruch negativ".
    Eingeben(Faelle()[12], doc, false);
    doc.m_nBohrungen = 2; // the schedule names one well: its message comes first
    doc.Berechnung();
    ASSERT_EQ(meldungen.texts.size(), 2u);
    EXPECT_EQ(meldungen.texts[1], "ABBRUCH!! DER DRUCK WIRD NEGATIV");
    const auto zeilen = doc.m_arrErgebnis.ToVector();
    const auto abgeschlossen = std::find(zeilen.begin(), zeilen.end(), "    BERECHNUNG ABGESCHLOSSEN");
    ASSERT_NE(abgeschlossen, zeilen.end());
    // The closing line itself and the three pressure lines after it; a step recorded after the
    // abort would change the count.
    EXPECT_EQ(zeilen.end() - abgeschlossen, 4);
    KernelArbeiter::SetzeFaeden(0);
}

namespace {
// The pool's thread stops in the first task it takes while this is set.
std::atomic<bool> g_halten { false };
std::atomic<int> g_gehalten { 0 }; // held up so far
std::atomic<int> g_zurueck { 0 }; // of those, gone on again
// Runs in the pool's thread as the brake. fetch_add returns the count before the call: the first
// caller gets 0 and waits, later ones pass at once, so g_gehalten can go beyond 1.
void ErsteAufgabeHalten()
{
    if (g_gehalten.fetch_add(1) > 0)
        return;
    while (g_halten.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Raised last, so the test can tell that the thread has left the waiting loop.
    g_zurueck.fetch_add(1);
}
} // namespace

TEST(BitidentAufgehalten, AThreadHeldUpInABlockHoldsUpNothing)
{
    // A thread preempted in the middle of a block of the run: the run takes
    // that block from its own thread and ends with the same results, while
    // the held-up thread is still there; when it goes on, nothing is left of
    // the run for it to harm. Also when the run aborts.
    for (const char* name : { "viele Schritte", "vier Störungen", "Abbruch negativ" }) {
        SCOPED_TRACE(name);
        // Kept in a variable because f refers into it for the rest of the pass.
        const auto faelle = Faelle();
        const Fall& f
            = *std::find_if(faelle.begin(), faelle.end(), [&](const Fall& x) { return x.name == name; });
        KernelArbeiter::SetzeFaeden(1);
        RecordingMessages ersteMeldungen;
        CKorvelinDoc erste(ersteMeldungen);
        Eingeben(f, erste, true);
        erste.Berechnung();

        KernelArbeiter::SetzeFaeden(2);
        KernelArbeiter::SetzeBremse(ErsteAufgabeHalten);
        // The pool's thread may find no task before this thread has taken
        // them all; then again. On a loaded machine that can take many
        // runs, so the tries are bounded by time, not by count.
        g_gehalten = 0;
        const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (g_gehalten.load() == 0 && std::chrono::steady_clock::now() < bis) {
            // The counters are reset before the brake is armed, and after the wait at the end of
            // the previous try, when no thread is held any more.
            g_gehalten = 0;
            g_zurueck = 0;
            g_halten = true;
            RecordingMessages meldungen;
            // On the heap, so that the document can be destroyed while the other thread is still
            // stuck in its task.
            auto doc = std::make_unique<CKorvelinDoc>(meldungen);
            Eingeben(f, *doc, true);
            doc->Berechnung();
            ErwarteGleich(*doc, erste);
            EXPECT_EQ(meldungen.texts, ersteMeldungen.texts);
            doc.reset();
            // Still 0: the run has finished and its document is gone without the held thread
            // having moved.
            EXPECT_EQ(g_zurueck.load(), 0);
            g_halten = false;
            // Waits for one return if a thread was held and for none otherwise: counts of 0, 1 and
            // 3 give 0, 1 and 1.
            while (g_zurueck.load() < std::min(g_gehalten.load(), 1))
                std::this_thread::yield();
        }
        KernelArbeiter::SetzeBremse(nullptr);
        // If the time ran out without a thread being caught, the test fails instead of passing
        // without having tested anything.
        EXPECT_GT(g_gehalten.load(), 0);
    }
    KernelArbeiter::SetzeFaeden(0);
}

// Runs each test of the suite with detail off and on; the names returned here become the suffixes
// of the test names.
INSTANTIATE_TEST_SUITE_P(Detail, Bitident, ::testing::Bool(),
    [](const auto& info) { return info.param ? std::string("MitDetail") : std::string("OhneDetail"); });
