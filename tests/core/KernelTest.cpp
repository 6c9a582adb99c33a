#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/CKorvelinDoc.h"
#include "support/ScriptedMessages.h"
#include "support/Testdaten.h"

namespace {

const char* kNegativ = "ABBRUCH!! DER DRUCK WIRD NEGATIV";
const char* kZuHoch = "ABBRUCH!! DER DRUCK IST GRÖSSER ALS 2000 BAR";

// The worked example (Rechenbeispiel): 100 mD, 10 m, 1 cp, porosity 0.2, compressibility 1,
// factor 1, 100 bar, no trend, one well at 100 m; every step reported.
class Kernel : public ::testing::Test {
protected:
    RecordingMessages msg;
    CKorvelinDoc doc { msg };

    void SetUp() override
    {
        doc.Standardwerte();
        Rechenbeispiel(doc);
        doc.m_fStartzeit = 0;
        doc.m_fEndzeit = 100;
        doc.m_fZeitschritt = 1;
    }

    void Rechne(const std::vector<std::string>& schema)
    {
        std::fill(std::begin(doc.m_nRatenwechsel), std::end(doc.m_nRatenwechsel), 0);
        doc.m_arrRatenZeit = schema;
        doc.RatenZeitSchemaLesen();
        doc.m_arrErgebnis.clear();
        doc.Druckberechnung();
    }

    // The result rows: between the three heading lines and the four closing
    // lines.
    std::vector<std::string> Zeilen() const
    {
        const auto alle = doc.m_arrErgebnis.ToVector();
        return std::vector<std::string>(alle.begin() + 3, alle.end() - 4);
    }
    std::vector<std::string> Schluss() const
    {
        const auto alle = doc.m_arrErgebnis.ToVector();
        return std::vector<std::string>(alle.end() - 4, alle.end());
    }
    float DruckBei(float t) const
    {
        for (int i = 0; i < doc.m_MaxWerte; ++i)
            if (doc.m_fX[i] == t)
                return doc.m_fY[i];
        ADD_FAILURE() << "no point at " << t;
        return 0;
    }
};

std::vector<float> Spalten(const std::string& zeile)
{
    std::vector<float> werte;
    const char* p = zeile.c_str();
    float v;
    int gelesen;
    while (std::sscanf(p, "%f%n", &v, &gelesen) == 1) {
        werte.push_back(v);
        p += gelesen;
    }
    return werte;
}

} // namespace

TEST_F(Kernel, WorkedExampleInHours)
{
    Rechne({ "1 100 100" });
    EXPECT_TRUE(msg.texts.empty());
    // Exact line-source values (mpmath): 98.571658, 96.535871, 94.399406.
    const struct {
        float t;
        double bar, exakt;
        const char* zeile;
    } faelle[] = {
        { 1, 98.572, 98.5716584802791, "     1.0    98.572" },
        { 10, 96.536, 96.5358705778072, "    10.0    96.536" },
        { 100, 94.399, 94.3994057934131, "   100.0    94.399" },
    };
    const auto zeilen = Zeilen();
    ASSERT_EQ(zeilen.size(), 101u);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.t);
        EXPECT_NEAR(DruckBei(f.t), f.bar, 5e-4);
        EXPECT_NEAR(DruckBei(f.t), f.exakt, 3e-5);
        EXPECT_EQ(zeilen[static_cast<size_t>(f.t)], f.zeile);
    }
    EXPECT_EQ(doc.m_arrErgebnis.at(0), " ");
    EXPECT_EQ(doc.m_arrErgebnis.at(1), "    ZEIT     DRUCK");
    EXPECT_EQ(doc.m_arrErgebnis.at(2), "     (H)     (BAR)");
    EXPECT_EQ(zeilen.front(), "     0.0   100.000");
    EXPECT_EQ(Schluss(),
        (std::vector<std::string> { "    BERECHNUNG ABGESCHLOSSEN", "    ANFANGSDRUCK(BAR): 100.00",
            "    MIN.DRUCK   (BAR):  94.40", "    MAX.DRUCK   (BAR): 100.00" }));
}

TEST_F(Kernel, TextsAndFlagByTimeUnit)
{
    for (int tage : { 0, 1 }) {
        SCOPED_TRACE(tage);
        doc.m_bTage = tage;
        doc.m_bNeueWerte = 0;
        Rechne({ "1 100 100" });
        EXPECT_EQ(doc.m_arrErgebnis.at(2), tage ? "   (TAGE)    (BAR)" : "     (H)     (BAR)");
        EXPECT_EQ(doc.m_strAchseX, tage ? "Zeit in Tagen" : "Zeit in Stunden");
        EXPECT_EQ(doc.m_strAchseY, "Druck(Bar)");
        EXPECT_EQ(doc.m_strAchseY1, "Rate(m3/Tag)");
        EXPECT_EQ(doc.m_strLegendeY, "Druck (Bar)");
        EXPECT_EQ(doc.m_strLegendeY1, "Rate 1.Bohrung (m3/Tag)");
        EXPECT_EQ(doc.m_strLegendeY2, "Rate 2.Bohrung (m3/Tag)");
        EXPECT_EQ(doc.m_bNeueWerte, 1);
    }
}

TEST_F(Kernel, OneDayIsTwentyFourHoursBitForBit)
{
    doc.m_fEndzeit = 48;
    Rechne({ "1 100 100" });
    const float stunden24 = DruckBei(24), stunden48 = DruckBei(48);
    doc.m_bTage = 1;
    doc.m_fEndzeit = 2;
    Rechne({ "1 100 100" });
    EXPECT_EQ(DruckBei(1), stunden24);
    EXPECT_EQ(DruckBei(2), stunden48);
}

TEST_F(Kernel, ConstantRateMovesThePressureMonotonically)
{
    for (float rate : { 100.0f, -100.0f }) {
        SCOPED_TRACE(rate);
        Rechne({ "1 " + std::to_string(rate) + " 100" });
        EXPECT_EQ(doc.m_fY[0], 100.0f); // at t = 0 every delta t is 0
        for (int i = 1; i < doc.m_MaxWerte; ++i) {
            if (rate > 0)
                EXPECT_LT(doc.m_fY[i], doc.m_fY[i - 1]) << i;
            else
                EXPECT_GT(doc.m_fY[i], doc.m_fY[i - 1]) << i;
        }
    }
}

TEST_F(Kernel, TrendIsAddedPerTimeUnit)
{
    doc.m_fDrucktrend = 0.5f;
    doc.m_fEndzeit = 10;
    Rechne({ "1 0 100" });
    EXPECT_EQ(DruckBei(10), 105.0f);
}

TEST_F(Kernel, RateStepGetsAnExtraGraphPoint)
{
    doc.m_fEndzeit = 30;
    Rechne({ "1 100 10", "1 0 20" });
    ASSERT_EQ(doc.m_MaxWerte, 32);
    EXPECT_EQ(doc.m_Max2Werte, 32);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(doc.m_fX[i], float(i));
        EXPECT_EQ(doc.m_fY1[i], 100.0f);
    }
    // The step: the time and pressure of t = 10 with the new rate, then t = 11.
    EXPECT_EQ(doc.m_fX[11], 10.0f);
    EXPECT_EQ(doc.m_fX1[11], 10.0f);
    EXPECT_EQ(doc.m_fY[11], doc.m_fY[10]);
    EXPECT_EQ(doc.m_fY1[11], 0.0f);
    EXPECT_EQ(doc.m_fX[12], 11.0f);
    EXPECT_EQ(doc.m_fY1[12], 0.0f);
    EXPECT_EQ(doc.m_fX[31], 30.0f);
    EXPECT_EQ(doc.m_fY1[31], 0.0f);
    EXPECT_EQ(doc.m_fX2[11], 0.0f); // one well: no second rate curve
    EXPECT_EQ(Zeilen().size(), 31u);
    EXPECT_EQ(Zeilen().back().substr(0, 8), "    30.0");
}

TEST_F(Kernel, SecondWellRatesAndTheirSteps)
{
    doc.m_nBohrungen = 2;
    doc.m_fAbstand[1] = 200;
    doc.m_fEndzeit = 10;
    Rechne({ "1 100 10", "2 -50 5", "2 0 15" });
    ASSERT_EQ(doc.m_MaxWerte, 12);
    EXPECT_EQ(doc.m_fY2[5], -50.0f);
    EXPECT_EQ(doc.m_fX2[6], 5.0f); // step of the second rate
    EXPECT_EQ(doc.m_fY2[6], 0.0f);
    EXPECT_EQ(doc.m_fY1[6], 100.0f);
    EXPECT_EQ(doc.m_fY[6], doc.m_fY[5]);
    EXPECT_EQ(doc.m_fX2[7], 6.0f);
    EXPECT_EQ(doc.m_fX2[11], 10.0f);
}

TEST_F(Kernel, RatesBeforeAnyPeriodAreTheLastRate)
{
    const struct {
        std::vector<std::string> schema;
        float rate;
    } faelle[] = {
        { { "1 100 10" }, 100.0f },
        { { "1 100 10", "1 0 20" }, 0.0f },
    };
    doc.m_fStartzeit = 25;
    doc.m_fEndzeit = 27;
    for (const auto& f : faelle) {
        Rechne(f.schema);
        ASSERT_EQ(doc.m_MaxWerte, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(doc.m_fY1[i], f.rate);
    }
}

TEST_F(Kernel, ReportEveryNthStep)
{
    const struct {
        int ausgabe;
        size_t zeilen;
        const char* letzte;
    } faelle[] = {
        { 10, 11, "   100.0    94.399" }, { 7, 15, "    98.0    94.418" }, { 1, 101, "   100.0    94.399" },
        { 0, 101, "   100.0    94.399" }, // never divides by 0
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ausgabe);
        doc.m_nAusgabe = f.ausgabe;
        Rechne({ "1 100 100" });
        const auto zeilen = Zeilen();
        ASSERT_EQ(zeilen.size(), f.zeilen);
        EXPECT_EQ(zeilen.back(), f.letzte);
        EXPECT_EQ(doc.m_MaxWerte, 101); // the graph takes every step
    }
}

TEST_F(Kernel, DetailWithTwentyFiveWellsShowsTwentyTwoColumns)
{
    // A run state as with image wells: 25 wells all using the pulse well's
    // schedule, farther and farther away.
    doc.m_bDetail = 1;
    doc.m_fEndzeit = 5;
    doc.m_arrRatenZeit = { "1 100 100" };
    std::fill(std::begin(doc.m_nRatenwechsel), std::end(doc.m_nRatenwechsel), 0);
    doc.RatenZeitSchemaLesen();
    doc.m_nBohrungen = 25;
    doc.m_nSpiegelModus = 1;
    for (int k = 0; k < 25; ++k) {
        doc.m_fAbstand[k] = 100.0f + 10.0f * k;
        doc.m_nRatenwechsel[k] = 1;
    }
    doc.m_arrErgebnis.clear();
    doc.Druckberechnung();

    EXPECT_EQ(doc.m_arrErgebnis.at(1), "    ZEIT     DRUCK      DRUCKANSTIEG DURCH 25 BOHRUNGEN (BAR)");
    std::string einheit = "     (H)     (BAR) 1.Bohrung";
    for (const char* l : { " 2.Bohr.", " 3.Bohr.", " 4.Bohr.", " 5.Bohr.", " 6.Bohr.", " 7.Bohr.", " 8.Bohr.",
             " 9.Bohr.", " 10.Bohr", " 11.Bohr", " 12.Bohr", " 13.Bohr", " 14.Bohr", " 15.Bohr", " 16.Bohr",
             " 17.Bohr", " 18.Bohr", " 19.Bohr", " 20.Bohr", " 21.Bohr", " 22.Bohr" })
        einheit += l;
    EXPECT_EQ(doc.m_arrErgebnis.at(2), einheit);

    const auto zeilen = Zeilen();
    ASSERT_EQ(zeilen.size(), 6u);
    EXPECT_EQ(
        zeilen[0], "     0.0   100.000" + [] {
            std::string s;
            for (int k = 0; k < 22; ++k)
                s += "    0.00";
            return s;
        }());
    for (const auto& z : zeilen) {
        EXPECT_EQ(z.size(), 18u + 22u * 8u);
        const auto w = Spalten(z);
        ASSERT_EQ(w.size(), 24u);
        for (size_t k = 3; k < w.size(); ++k)
            EXPECT_LE(w[k - 1], w[k]) << z; // farther wells draw down less
    }
    EXPECT_LT(Spalten(zeilen[5])[2], -1.0f);
}

TEST_F(Kernel, SlicesOfTwoPulseWellsWithImages)
{
    // Wells 0 and 2 take pulse well 1's entries, 1 and 3 pulse well 2's
    // (split at 4 / 2 + 1 = 3); equal distances give equal columns.
    doc.m_bDetail = 1;
    doc.m_fEndzeit = 5;
    doc.m_nBohrungen = 2;
    doc.m_arrRatenZeit = { "1 100 100", "2 -30 100" };
    std::fill(std::begin(doc.m_nRatenwechsel), std::end(doc.m_nRatenwechsel), 0);
    doc.RatenZeitSchemaLesen();
    doc.m_nBohrungen = 4;
    doc.m_nSpiegelModus = 2;
    const float abstand[] = { 100, 50, 100, 50 };
    std::copy(std::begin(abstand), std::end(abstand), doc.m_fAbstand);
    doc.m_nRatenwechsel[2] = doc.m_nRatenwechsel[3] = 1;
    doc.Druckberechnung();
    const auto w = Spalten(Zeilen().back());
    ASSERT_EQ(w.size(), 6u);
    EXPECT_LT(w[2], 0.0f);
    EXPECT_GT(w[3], 0.0f);
    EXPECT_EQ(w[2], w[4]);
    EXPECT_EQ(w[3], w[5]);
}

TEST_F(Kernel, AbortAtTheFifthStep)
{
    const struct {
        float start, trend;
        const char* meldung;
        const char* min;
        const char* max;
    } faelle[] = {
        { 3.5f, -1, kNegativ, "    MIN.DRUCK   (BAR):   0.50", "    MAX.DRUCK   (BAR):   3.50" },
        { 1996.5f, 1, kZuHoch, "    MIN.DRUCK   (BAR):1996.50", "    MAX.DRUCK   (BAR):1999.50" },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.meldung);
        msg.Clear();
        doc.m_fStartdruck = f.start;
        doc.m_fDrucktrend = f.trend;
        Rechne({ "1 0 100" });
        EXPECT_EQ(msg.texts, std::vector<std::string> { f.meldung });
        EXPECT_EQ(Zeilen().size(), 4u);
        EXPECT_EQ(doc.m_MaxWerte, 4);
        const auto s = Schluss();
        EXPECT_EQ(s[0], "    BERECHNUNG ABGESCHLOSSEN");
        EXPECT_EQ(s[2], f.min);
        EXPECT_EQ(s[3], f.max);
        EXPECT_EQ(doc.m_bNeueWerte, 1);
    }
}

TEST_F(Kernel, AbortAtTheFirstStepShowsTheInitialPressure)
{
    doc.m_fStartzeit = 1;
    doc.m_fDrucktrend = -200;
    Rechne({ "1 0 100" });
    EXPECT_EQ(msg.texts, std::vector<std::string> { kNegativ });
    EXPECT_TRUE(Zeilen().empty());
    EXPECT_EQ(doc.m_MaxWerte, 0);
    EXPECT_EQ(Schluss()[2], "    MIN.DRUCK   (BAR): 100.00");
    EXPECT_EQ(Schluss()[3], "    MAX.DRUCK   (BAR): 100.00");
}

TEST_F(Kernel, PressureThatIsNoNumberEndsTheRun)
{
    // A well at distance 0: E1 has no finite value there. Production gives
    // minus infinity, injection plus infinity, a rate that returns to 0 gives
    // infinity minus infinity.
    const struct {
        std::vector<std::string> schema;
        const char* meldung;
        size_t zeilen;
    } faelle[] = {
        { { "1 100 100" }, kNegativ, 1 },
        { { "1 -100 100" }, kZuHoch, 1 },
        { { "1 100 0", "1 0 100" }, kNegativ, 1 },
    };
    doc.m_fAbstand[0] = 0;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.meldung);
        msg.Clear();
        Rechne(f.schema);
        EXPECT_EQ(msg.texts, std::vector<std::string> { f.meldung });
        EXPECT_EQ(Zeilen().size(), f.zeilen);
        for (const auto& z : doc.m_arrErgebnis.ToVector()) {
            EXPECT_EQ(z.find("nan"), std::string::npos) << z;
            EXPECT_EQ(z.find("inf"), std::string::npos) << z;
        }
        for (int i = 0; i < doc.m_MaxWerte; ++i)
            EXPECT_TRUE(std::isfinite(doc.m_fY[i]) && std::isfinite(doc.m_fY1[i]));
    }
}

TEST_F(Kernel, TimeThatNoLongerAdvancesEndsTheLoop)
{
    // At 2^24 half a unit is 1, so adding 0.5 leaves the time where it is.
    doc.m_fStartzeit = 16777216.0f;
    doc.m_fEndzeit = 16777300.0f;
    doc.m_fZeitschritt = 0.5f;
    Rechne({ "1 0 100" });
    EXPECT_EQ(Zeilen().size(), 1u);
    EXPECT_EQ(doc.m_MaxWerte, 1);
}

TEST_F(Kernel, PressureDependsOnlyOnTheStepTime)
{
    // Two runs whose steps share the times 5000 to 6000 give the same rows
    // there, wherever the steps fall in the run.
    doc.m_fEndzeit = 9000;
    Rechne({ "1 100 3000", "1 -50 7000" });
    const auto ganz = Zeilen();
    doc.m_fStartzeit = 5000;
    doc.m_fEndzeit = 6000;
    Rechne({ "1 100 3000", "1 -50 7000" });
    const auto teil = Zeilen();
    ASSERT_EQ(teil.size(), 1001u);
    EXPECT_TRUE(std::equal(teil.begin(), teil.end(), ganz.begin() + 5000));
}

TEST_F(Kernel, MillionStepsWithFiveHundredGraphPoints)
{
    doc.m_fEndzeit = 999999;
    Rechne({ "1 100 10", "1 0 20" });
    EXPECT_TRUE(msg.texts.empty());
    EXPECT_EQ(doc.m_arrErgebnis.size(), 3u + 1000000u + 4u);
    EXPECT_EQ(doc.m_arrErgebnis.at(3 + 999999).substr(0, 10), "  999999.0");
    EXPECT_EQ(doc.m_MaxWerte, 500);
    EXPECT_EQ(doc.m_fX[499], 498.0f); // one extra point at the rate step
    for (float* reihe : { doc.m_fXMess, doc.m_fYMess })
        EXPECT_TRUE(std::all_of(reihe, reihe + 500, [](float v) { return v == 0.0f; }));
}
