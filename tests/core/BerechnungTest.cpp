/*
 * Calculates small pressure cases and checks the text report, the plotted series and the record
 * left behind. A test varies the fixture's input and calls Berechnung, or
 * SchemaUndSpiegelbohrungen alone where the state in the middle of a run matters. Faults are
 * modelled by image wells that take the places behind the pulse wells during the run; afterwards
 * the entered count and distances must be back. Report lines are addressed by index, so a line
 * added to the header shifts the ones after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CKorvelinDoc.h"
#include "support/ScriptedMessages.h"

namespace {

// One pulse well at 20 m, 100 m3/day for 10 h, then shut in; 0 to 2 h.
class Lauf : public ::testing::Test {
protected:
    RecordingMessages msg;
    CKorvelinDoc doc { msg };

    void SetUp() override
    {
        doc.Standardwerte();
        doc.m_strTitel = "Pulstest A";
        doc.m_fPermeabilitaet = 100;
        doc.m_fMaechtigkeit = 10;
        doc.m_fStartdruck = 100;
        doc.m_fEndzeit = 2;
        // With every step printed, the times 0, 1 and 2 give three rows.
        doc.m_nAusgabe = 1;
        doc.m_fAbstand[0] = 20;
        // Rate 0 until hour 20 is the shut-in; with an end time of 2 the run stays within the
        // first entry.
        doc.m_arrRatenZeit = { "1 100 10", "1 0 20" };
    }

    // Converted to a vector so that tests can compare the whole report or use at(), which throws
    // if a report is too short.
    std::vector<std::string> Bericht() const { return doc.m_arrErgebnis.ToVector(); }
};

// The numbers belong to two wells entered and a schedule for one; the run then goes on with the
// smaller count.
const char* kSchemaNurBohrung1
    = "Die Anzahl der vorgegebenen Pulsbohrungen von 2 ist größer\nals die "
      "Bohrungsanzahl im Raten-Zeit-Schema von 1.\nEs werden 1 Bohrungen berechnet!";

} // namespace

TEST_F(Lauf, CompleteReportWithoutFaults)
{
    doc.Berechnung();
    EXPECT_TRUE(msg.texts.empty());
    // Two literals without a comma between them form one report line, label and value. The
    // pressures fall from 100 because a positive rate is production, and the minimum is the last
    // row's 95.045, given with two decimals as 95.04.
    const std::vector<std::string> erwartet = {
        "TESTSIMULATION",
        " ",
        "Pulstest A",
        " ",
        "    ANZAHL DER PULSBOHRUNGEN :      "
        "      1",
        "    ANFANGSZEIT(STUNDEN):           "
        "    0.0",
        "    ZEITSCHRITT(STUNDEN):           "
        "    1.0",
        "    MAXIMALZEIT(STUNDEN):           "
        "    2.0",
        "    ANFANGSDRUCK(BAR):              "
        "  100.0",
        "    DRUCKTREND(BAR/STUNDE):         "
        "    0.0",
        "    FORMATIONSVOLUMENFAKTOR(-):     "
        "  1.000",
        "    MAECHTIGKEIT(M):                "
        "   10.0",
        "    PERMEABILITAET(MD):             "
        "  100.0",
        "    VISKOSITAET(CP):                "
        "  1.000",
        "    POROSITAET(-):                  "
        "  0.200",
        "    KOMPRESSIBILITAET(1/10**5 BAR): "
        "  1.000",
        "    STOERUNGSANZAHL:                "
        "      0",
        " ",
        " ",
        " ",
        "    BOHRUNG    ABSTAND(M)   RATENAENDERUNGEN ",
        "      1            20.0               2",
        " ",
        "    RATEN-ZEIT-SCHEMA JE BOHRUNG",
        "    INJEKTION/PRODUKTION: -/+",
        "    BOHRUNG   RATE    BIS ZEIT",
        "            (QM/TAG)  (STUNDEN)",
        " ",
        "        1     100.0      10.0",
        "        1       0.0      20.0",
        " ",
        "    ZEIT     DRUCK",
        "     (H)     (BAR)",
        "     0.0   100.000",
        "     1.0    95.689",
        "     2.0    95.045",
        "    BERECHNUNG ABGESCHLOSSEN",
        "    ANFANGSDRUCK(BAR): 100.00",
        "    MIN.DRUCK   (BAR):  95.04",
        "    MAX.DRUCK   (BAR): 100.00",
    };
    EXPECT_EQ(Bericht(), erwartet);
    EXPECT_EQ(doc.m_nSpiegelModus, 0);
    EXPECT_EQ(doc.m_nSpiegelbohrungen, 0);
    // One value per calculated time: 0, 1 and 2 hours.
    EXPECT_EQ(doc.m_MaxWerte, 3);
    EXPECT_EQ(doc.m_bNeueWerte, 1);
}

TEST_F(Lauf, DaysTexts)
{
    doc.m_bTage = 1;
    doc.Berechnung();
    const auto b = Bericht();
    // Indices into the report without faults. Only the unit texts differ from the report in hours:
    // the step is still printed as 1.0 and the end as 2.0, with no conversion.
    const struct {
        size_t zeile;
        const char* text;
    } faelle[] = {
        { 5, "    ANFANGSZEIT(TAGE):                  0.0" },
        { 6, "    ZEITSCHRITT(TAGE):                  1.0" },
        { 7, "    MAXIMALZEIT(TAGE):                  2.0" },
        { 9, "    DRUCKTREND(BAR/TAGE):             0.0" },
        { 26, "            (QM/TAG)   (TAGE)" },
        { 32, "   (TAGE)    (BAR)" },
    };
    for (const auto& f : faelle)
        EXPECT_EQ(b.at(f.zeile), f.text);
}

TEST_F(Lauf, OneFaultAddsItsImageToHeaderAndRun)
{
    // The well is 20 m from the observation point, which equals 30 - 10, so both lie on one
    // perpendicular to the fault. The mirrored well is therefore 30 + 10 = 40 m away, the distance
    // listed with detail.
    doc.m_nStoerungen = 1;
    doc.m_fAbstandPuls[0] = 30;
    doc.m_fAbstandMess[0] = 10;
    // Both runs use the same document, so the second one also shows that the first left no image
    // well behind in the input.
    for (int detail : { 0, 1 }) {
        SCOPED_TRACE(detail);
        doc.m_bDetail = detail;
        doc.Berechnung();
        const auto b = Bericht();
        EXPECT_EQ(b.at(5), "    ANZAHL DER SPIEGELBOHRUNGEN :         1");
        // Index 17 instead of 16, because the line with the image well count has been inserted at
        // 5.
        EXPECT_EQ(b.at(17), "    STOERUNGSANZAHL:                      1");
        EXPECT_EQ(b.at(20), "    STOERUNGEN SIND IM UHRZEIGERSINN NUMERIERT");
        EXPECT_EQ(b.at(21), "    ABSTAND DER PULS-      ABSTAND DER BEOBACHTUNGS-");
        EXPECT_EQ(b.at(22), "    BOHRUNG VON              BOHRUNG VON");
        EXPECT_EQ(b.at(23), "    1.STOERUNG(M):    30.0   1.STOERUNG(M):    10.0");
        EXPECT_EQ(b.at(24), " ");
        EXPECT_EQ(b.at(25), "    BOHRUNG    ABSTAND(M)   RATENAENDERUNGEN ");
        EXPECT_EQ(b.at(26), "      1            20.0               2");
        // With detail the image well is listed too, and has its own column.
        EXPECT_EQ(b.at(27), detail ? "      2            40.0               2" : " ");
        const std::string kopf
            = detail ? "    ZEIT     DRUCK      DRUCKANSTIEG DURCH 2 BOHRUNGEN (BAR)" : "    ZEIT     DRUCK";
        EXPECT_NE(std::find(b.begin(), b.end(), kopf), b.end());
        EXPECT_EQ(doc.m_nSpiegelModus, 1);
        EXPECT_EQ(doc.m_nSpiegelbohrungen, 1);
        // The image well is gone again: the count is back at the entered 1 and its place in the
        // distances is back at 0.
        EXPECT_EQ(doc.m_nBohrungen, 1);
        EXPECT_EQ(doc.m_fAbstand[1], 0.0f);
    }
}

TEST_F(Lauf, FaultMakesThePressureFallFaster)
{
    doc.Berechnung();
    // Saved because the next run overwrites the series. Index 2 is the pressure at 2 hours. The
    // image well repeats the production of the real one and adds its own drawdown, so the value
    // with a fault must be lower.
    const float ohne = doc.m_fY[2];
    doc.m_nStoerungen = 1;
    doc.m_fAbstandPuls[0] = 30;
    doc.m_fAbstandMess[0] = 10;
    doc.Berechnung();
    EXPECT_LT(doc.m_fY[2], ohne);
}

TEST_F(Lauf, TwoWellsEnteredButScheduleForOne)
{
    // The schedule still names well 1 only, so the run is cut to one pulse well and the image well
    // moves into the place of the entered second one.
    doc.m_nBohrungen = 2;
    doc.m_fAbstand[1] = 200;
    doc.m_nStoerungen = 1;
    doc.m_fAbstandPuls[0] = 30;
    doc.m_fAbstandMess[0] = 10;
    doc.Berechnung();
    EXPECT_EQ(msg.texts, std::vector<std::string> { kSchemaNurBohrung1 });
    const auto b = Bericht();
    EXPECT_EQ(b.at(4), "    ANZAHL DER PULSBOHRUNGEN :            1");
    EXPECT_EQ(b.at(5), "    ANZAHL DER SPIEGELBOHRUNGEN :         1");
    // The mode follows the one well that is calculated, not the two that were entered.
    EXPECT_EQ(doc.m_nSpiegelModus, 1);
    EXPECT_EQ(doc.m_nBohrungen, 2);
    // The image well used index 1 during the run; the entered distance of the
    // second well is back afterwards.
    EXPECT_EQ(doc.m_fAbstand[0], 20.0f);
    EXPECT_EQ(doc.m_fAbstand[1], 200.0f);
    EXPECT_EQ(doc.m_fAbstand[2], 0.0f);
}

TEST_F(Lauf, TwoPulseWellsWithAFault)
{
    doc.m_nBohrungen = 2;
    doc.m_fAbstand[0] = 100;
    doc.m_fAbstand[1] = 0.5f;
    doc.m_nStoerungen = 1;
    doc.m_fAbstandPuls[0] = 50;
    doc.m_fAbstandMess[0] = 10;
    // Well 2 has a single entry with a negative rate, which means injection.
    doc.m_arrRatenZeit = { "1 100 10", "1 0 20", "2 -20 30" };
    doc.Berechnung();
    EXPECT_TRUE(msg.texts.empty());
    const auto b = Bericht();
    EXPECT_EQ(b.at(4), "    ANZAHL DER PULSBOHRUNGEN :            2");
    EXPECT_EQ(b.at(5), "    ANZAHL DER SPIEGELBOHRUNGEN :         2");
    // Without detail only the two pulse wells are listed.
    EXPECT_EQ(b.at(25), "    BOHRUNG    ABSTAND(M)   RATENAENDERUNGEN ");
    EXPECT_EQ(b.at(26), "      1           100.0               2");
    EXPECT_EQ(b.at(27), "      2             0.5               1");
    EXPECT_EQ(b.at(28), " ");
    // Two pulse wells and one fault give mode 2 and one image for each pulse well.
    EXPECT_EQ(doc.m_nSpiegelModus, 2);
    EXPECT_EQ(doc.m_nBohrungen, 2);
    EXPECT_EQ(doc.m_fAbstand[1], 0.5f);
    // The images stood at indices 2 and 3 during the run; index 2 must be empty again.
    EXPECT_EQ(doc.m_fAbstand[2], 0.0f);
    // Both rate curves: the second well injects throughout.
    EXPECT_EQ(doc.m_fY1[0], 100.0f);
    EXPECT_EQ(doc.m_fY2[0], -20.0f);
    // The second well's curve reaches the end time of 2 hours too.
    EXPECT_EQ(doc.m_fX2[2], 2.0f);
}

TEST_F(Lauf, ImageWellsKeepOnlyThePulseWellsSchedule)
{
    // One pulse well (mode 1) and two (mode 2), each with the schedule of a
    // further well behind theirs: that one's entries are cleared, and every
    // image well takes the entry count of its pulse well.
    struct Fall {
        // After the schedule come the number of leading entries that must survive and the expected
        // entry count of each well, images included.
        int bohrungen;
        std::vector<std::string> schema;
        int behalten;
        std::vector<int> ratenwechsel;
    };
    // In the second case the pulse wells have 2 and 1 entries and their images repeat this, giving
    // 2, 1, 2, 1; three entries stay and "3 5 40" goes. In the first case the image becomes well
    // 2, the very number that the discarded "2 70 40" carries.
    const Fall faelle[] = {
        { 1, { "1 100 10", "1 0 20", "2 70 40" }, 2, { 2, 2 } },
        { 2, { "1 100 10", "1 0 20", "2 -20 30", "3 5 40" }, 3, { 2, 1, 2, 1 } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.bohrungen);
        SetUp();
        doc.m_nBohrungen = f.bohrungen;
        doc.m_fAbstand[0] = 100;
        doc.m_fAbstand[1] = 0.5f;
        doc.m_nStoerungen = 1;
        doc.m_fAbstandPuls[0] = 50;
        doc.m_fAbstandMess[0] = 10;
        doc.m_arrRatenZeit = f.schema;
        // Called on its own because a complete run restores the well count at the end; here
        // m_nBohrungen still includes the images.
        doc.SchemaUndSpiegelbohrungen();
        EXPECT_EQ(doc.m_nSpiegelModus, f.bohrungen);
        // The raised count gives the length of the comparison: 1 + 1 = 2 wells in the first case,
        // 2 + 2 = 4 in the second.
        EXPECT_EQ(
            std::vector<int>(doc.m_nRatenwechsel, doc.m_nRatenwechsel + doc.m_nBohrungen), f.ratenwechsel);
        // Goes through the whole table, not just the entered lines: beyond the kept entries the
        // well number, rate and time must all be zero.
        for (int i = 0; i < KorvelinRecord::kMaxSchema; ++i) {
            EXPECT_EQ(doc.m_nBohrung[i] != 0, i < f.behalten) << i;
            if (i >= f.behalten) {
                EXPECT_EQ(doc.m_fRate[i], 0.0f) << i;
                EXPECT_EQ(doc.m_fBisZeit[i], 0.0f) << i;
            }
        }
        // Both cases have "1 0 20" as their second entry, and it must come through the clearing
        // unchanged.
        EXPECT_FLOAT_EQ(doc.m_fRate[1], 0);
        EXPECT_FLOAT_EQ(doc.m_fBisZeit[1], 20);
    }
}

TEST_F(Lauf, MeasuredSeriesFollowsTheRun)
{
    doc.m_arrMesswerte = { "0.5 99.9", "1.0 99.8", "1.5 99.7" };
    doc.Berechnung();
    // One point per measured line; index 2 therefore holds the 99.7 of the third line.
    EXPECT_EQ(doc.m_Max3Werte, 3);
    EXPECT_EQ(doc.m_fYMess[2], 99.7f);
}
