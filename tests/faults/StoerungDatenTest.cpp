// The fault dialog's geometry check and OK checks, on the values alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "faults/StoerungDaten.h"
#include "support/ScriptedMessages.h"
#include "support/Testdaten.h"

namespace {

using Texte = std::vector<std::string>;

// n is the number of faults and N the number of wells; r1 and r2 are the well distances. The k-th
// entries of puls and mess are the distances of the pulse well and the observation well from fault
// k, written p1, m1 and so on below.
StoerungDaten Daten(
    int n, int N, float r1, float r2, std::initializer_list<float> puls, std::initializer_list<float> mess)
{
    return StoerungDatenVon(n, N, r1, r2, puls, mess);
}

struct FehlerFall {
    // Becomes the suffix of the generated test name, so it has to be unique within the list and
    // may hold only letters and digits, with no blanks or umlauts.
    const char* name;
    StoerungDaten d;
    std::string text;
};

// The empty class only ties the parameter type to a suite name; TEST_P and the instantiation below
// both refer to it.
class PruefenFehler : public ::testing::TestWithParam<FehlerFall> { };

TEST_P(PruefenFehler, RejectsWithItsMessage)
{
    RecordingMessages messages;
    // A copy, because the parameter is const and Pruefen writes to the object it checks.
    StoerungDaten d = GetParam().d;
    // A leftover status from an earlier check: a refusal has to replace it with a single blank,
    // not leave it standing.
    d.m_strStatus = "alt";
    EXPECT_EQ(d.Pruefen(messages), 1);
    EXPECT_EQ(d.m_bFehler, 1);
    // Comparing the whole list also proves that exactly one message came, so the check ends at the
    // first rule that is broken.
    EXPECT_EQ(messages.texts, Texte { GetParam().text });
    EXPECT_EQ(d.m_strStatus, " ");
}

// Two faults with two wells compare |m - p| with the distance R of the pulse well: in Sinus1 R =
// 100 and |10 - 150| = 140, in Sinus2 fault 1 passes with 10 and fault 2 fails with 140. With
// three faults, p1 + p3 must match m1 + m3: 40 + 60.2 against 100 is refused. Fault 2 must stand
// square to fault 1: h = sqrt(50² - 30²) = 40, so m2 = 20 asks for p2 = 60, and 60.2 is already
// too far off.
INSTANTIATE_TEST_SUITE_P(Schritte, PruefenFehler,
    ::testing::Values(FehlerFall { "Null1", Daten(1, 1, 50, 0, { 20 }, { 0 }),
                          "Der Abstand zur 1.Störung muß größer Null sein!" },
        FehlerFall { "Negativ2", Daten(2, 1, 50, 0, { 20, -1 }, { 10, 10 }),
            "Der Abstand zur 2.Störung muß größer Null sein!" },
        // |m1 - p1| = 50 = R1: one fault is rejected (the comparison includes equality).
        FehlerFall { "Differenz1", Daten(1, 1, 50, 0, { 60 }, { 10 }),
            "Die Abstandsdifferenz zur 1.Störung 50 > Bohrungsabstand 50" },
        FehlerFall { "Differenz1Zwei", Daten(2, 1, 40, 0, { 60, 20 }, { 10, 20 }),
            "Die Abstandsdifferenz 10 minus 60 zur 1.Störung 50 > Bohrungsabstand 40" },
        FehlerFall { "Differenz2Zwei", Daten(2, 1, 40, 0, { 20, 70 }, { 10, 10 }),
            "Die Abstandsdifferenz 10 minus 70 zur 2.Störung 60 > Bohrungsabstand 40" },
        // Two wells: the pulse well proper is the one at 7 m or more.
        FehlerFall { "Sinus1", Daten(2, 2, 100, 0.5f, { 150, 20 }, { 10, 20 }),
            "Abstand Meßbohrung   zur 1.Störung:10\nAbstand Pulsbohrung  zur 1.Störung:150\n"
            "Abstand Meßbohrung zur Pulsbohrung:100\n!!! 100 < ABSTANDSDIFFERENZ 140" },
        FehlerFall { "Sinus2", Daten(2, 2, 0.5f, 100, { 20, 150 }, { 10, 10 }),
            "Abstand Meßbohrung   zur 2.Störung:10\nAbstand Pulsbohrung  zur 2.Störung:150\n"
            "Abstand Meßbohrung zur Pulsbohrung:100\n!!! 100 < ABSTANDSDIFFERENZ" },
        // Two wells at 7 m and 100 m: no pulse well proper, R = 0.
        FehlerFall { "OhnePulsbohrung", Daten(2, 2, 7, 100, { 20, 30 }, { 10, 20 }),
            "Abstand Meßbohrung   zur 1.Störung:10\nAbstand Pulsbohrung  zur 1.Störung:20\n"
            "Abstand Meßbohrung zur Pulsbohrung:0\n!!! 0 < ABSTANDSDIFFERENZ 10" },
        // The same with equal distances to fault 1: the ratio 0/0 is no number
        // and is refused as well.
        FehlerFall { "OhnePulsbohrungGleich", Daten(2, 2, 7, 100, { 20, 20 }, { 20, 20 }),
            "Abstand Meßbohrung   zur 1.Störung:20\nAbstand Pulsbohrung  zur 1.Störung:20\n"
            "Abstand Meßbohrung zur Pulsbohrung:0\n!!! 0 < ABSTANDSDIFFERENZ 0" },
        // Both ratios exactly 1: 90 + 90 in single precision lies above 180.
        FehlerFall { "Winkel180", Daten(2, 2, 100, 3, { 10, 10 }, { 110, 110 }),
            "Der Winkel zwischen den Störungen ist > 180°" },
        FehlerFall { "NichtParallel13", Daten(3, 1, 50, 0, { 40, 60, 60.2f }, { 10, 20, 90 }),
            "1.+3.Störung sind nicht parallel\n40 + 60.2 muß gleich 10 + 90 sein" },
        FehlerFall { "NichtSenkrechtUnten", Daten(3, 1, 50, 0, { 40, 60.2f, 60 }, { 10, 20, 90 }),
            "Die 2.Störung steht nicht senkrecht auf der 1.Störung\n"
            "Wenn der Abstand der Meßbohrung von der 2.Störung 20 ist\n"
            "muß der Abstand der Pulsbohrung von der 2.Störung 60 sein\nbzw.\n"
            "Wenn der Abstand der Pulsbohrung von der 2.Störung 60.2 ist\n"
            "muß der Abstand der Meßbohrung von der 2.Störung 20.2 sein." },
        FehlerFall { "NichtSenkrechtOben", Daten(3, 1, 50, 0, { 40, 20, 60 }, { 10, 60.2f, 90 }),
            "Die 2.Störung steht nicht senkrecht auf der 1.Störung\n"
            "Wenn der Abstand der Meßbohrung von der 2.Störung 60.2 ist\n"
            "muß der Abstand der Pulsbohrung von der 2.Störung 20.2 sein\nbzw.\n"
            "Wenn der Abstand der Pulsbohrung von der 2.Störung 20 ist\n"
            "muß der Abstand der Meßbohrung von der 2.Störung 60 sein." },
        // A check on a fresh object from the input dialog with three wells: R = 0.
        FehlerFall { "DreiBohrungen", Daten(2, 3, 50, 60, { 20, 30 }, { 10, 20 }),
            "Abstand Meßbohrung   zur 1.Störung:10\nAbstand Pulsbohrung  zur 1.Störung:20\n"
            "Abstand Meßbohrung zur Pulsbohrung:0\n!!! 0 < ABSTANDSDIFFERENZ 10" }),
    [](const ::testing::TestParamInfo<FehlerFall>& info) { return std::string(info.param.name); });

TEST(Pruefen, OneFaultAtTheDifferenceLimitPassesWithTwoFaults)
{
    // R1 = 50, |m1 - p1| = 50: with two faults the comparison is strict.
    RecordingMessages messages;
    // The angle is the sum of two arcsines: |10 - 60| / 50 = 1 gives 90 degrees and |20 - 20| / 50
    // = 0 adds nothing. With one fault the same first distances are refused, see Differenz1.
    StoerungDaten d = Daten(2, 1, 50, 0, { 60, 20 }, { 10, 20 });
    EXPECT_EQ(d.Pruefen(messages), 0);
    EXPECT_EQ(d.m_bFehler, 0);
    EXPECT_EQ(messages.texts, Texte { "Der Winkel zwischen der 1.+ 2.Störung beträgt 90.00 Grad" });
}

TEST(Pruefen, AngleOfTwoFaultsInStatusAndBox)
{
    RecordingMessages messages;
    // |16 - 56| / 50 = 0.8 gives 53.13 degrees and |33 - 63| / 50 = 0.6 gives 36.87, together
    // 90.00.
    StoerungDaten d = Daten(2, 1, 50, 0, { 56, 63 }, { 16, 33 });
    // Set beforehand to show that a check that passes clears the mark of an earlier failure.
    d.m_bFehler = 1;
    EXPECT_EQ(d.Pruefen(messages), 0);
    EXPECT_EQ(d.m_bFehler, 0);
    // With one well its own distance r1 is taken as the distance between pulse and observation
    // well.
    EXPECT_EQ(d.m_fPulsAbstand, 50);
    EXPECT_EQ(d.m_strStatus, "Der Winkel zwischen der 1.+ 2.Störung beträgt 90.00 Grad");
    EXPECT_EQ(messages.texts, Texte { d.m_strStatus });
    // Nothing is corrected with two faults.
    EXPECT_EQ(d.m_fAbstandPuls[0], 56);
    EXPECT_EQ(d.m_fAbstandPuls[1], 63);
}

TEST(Pruefen, OneFaultOnAFreshObjectWithThreeWells)
{
    StrictMessages messages;
    // |10 - 20| = 10 lies above R = 0, yet the object passes: the difference rule that refuses one
    // fault with one well does not apply with three wells. Two faults with three wells are
    // refused, see DreiBohrungen.
    StoerungDaten d = Daten(1, 3, 50, 60, { 20 }, { 10 });
    EXPECT_EQ(d.Pruefen(messages), 0);
    // Neither 50 nor 60 is taken over with three wells, so the distance is 0.
    EXPECT_EQ(d.m_fPulsAbstand, 0);
    EXPECT_EQ(d.m_strStatus, " ");
}

TEST(Pruefen, ThreeFaultsCorrectSecondAndThirdDistance)
{
    struct Fall {
        // p2 and p3 are the distances as entered, neuP2 and neuP3 those expected after the check.
        float p2, p3, neuP2, neuP3;
        Texte texte;
    };
    for (const Fall& f : {
             Fall { 60.1f, 60, 60, 60,
                 { "Der Abstand der Pulsbohrung von der 2.Störung wurde auf 60 korrogiert",
                     "Der Abstand der Pulsbohrung von der 3.Störung wurde auf 60 korrigiert" } },
             // Nothing to correct: the messages come all the same.
             Fall { 60, 60, 60, 60,
                 { "Der Abstand der Pulsbohrung von der 2.Störung wurde auf 60 korrogiert",
                     "Der Abstand der Pulsbohrung von der 3.Störung wurde auf 60 korrigiert" } },
             Fall { 59.9f, 60.05f, 60, 60,
                 { "Der Abstand der Pulsbohrung von der 2.Störung wurde auf 60 korrogiert",
                     "Der Abstand der Pulsbohrung von der 3.Störung wurde auf 60 korrigiert" } },
         }) {
        RecordingMessages messages;
        // h = sqrt(50² - (40 - 10)²) = 40, so p2 becomes m2 + h = 20 + 40 = 60 and p3 becomes m1 +
        // m3 - p1 = 10 + 90 - 40 = 60. Deviations of 0.1 and 0.05 are corrected, whereas 0.2 is
        // refused in the cases above.
        StoerungDaten d = Daten(3, 1, 50, 0, { 40, f.p2, f.p3 }, { 10, 20, 90 });
        EXPECT_EQ(d.Pruefen(messages), 0) << f.p2;
        // Exact comparison works here because the sides 30, 40 and 50 make the corrected values
        // whole numbers.
        EXPECT_EQ(d.m_fAbstandPuls[1], f.neuP2);
        EXPECT_EQ(d.m_fAbstandPuls[2], f.neuP3);
        EXPECT_EQ(messages.texts, f.texte);
    }
    // Observation well nearer to fault 2: p2 = m2 - h.
    RecordingMessages messages;
    // The entered p2 lies below m2 here, so h is subtracted: 60 - 40 = 20. Adding it would give
    // 100, far from the 20.1 entered.
    StoerungDaten d = Daten(3, 1, 50, 0, { 40, 20.1f, 60 }, { 10, 60, 90 });
    EXPECT_EQ(d.Pruefen(messages), 0);
    EXPECT_EQ(d.m_fAbstandPuls[1], 20);
}

TEST(Pruefen, FourFaultsCorrectTheFourthDistance)
{
    struct Fall {
        float p4, m4;
        float neuP4, neuM4;
        std::string text;
    };
    // With p2 = 60 and m2 = 20: p2 + p4 - m2 - m4 is 0.6, -0.6 and 0.
    for (const Fall& f : {
             Fall { 30.6f, 70, 30.6f, 70.6f,
                 "Der Abstand der Messbohrung zur 4.Störung\nwurde von 70 nach 70.6 korrigiert" },
             Fall { 29.4f, 70, 30, 70,
                 "Der Abstand der Pulsbohrung zur 4.Störung\nwurde von 29.4 nach 30 korrigiert" },
             // Already parallel: the value stays and nothing is announced.
             Fall { 30, 70, 30, 70, "" },
         }) {
        RecordingMessages messages;
        StoerungDaten d = Daten(4, 1, 50, 0, { 40, 60, 60, f.p4 }, { 10, 20, 90, f.m4 });
        EXPECT_EQ(d.Pruefen(messages), 0) << f.text;
        EXPECT_FLOAT_EQ(d.m_fAbstandPuls[3], f.neuP4);
        EXPECT_FLOAT_EQ(d.m_fAbstandMess[3], f.neuM4);
        ASSERT_EQ(messages.texts.size(), f.text.empty() ? 2u : 3u);
        EXPECT_EQ(f.text.empty() ? std::string() : messages.texts[2], f.text);
    }
}

TEST(Pruefen, FourFaultsNotParallelKeepEarlierCorrections)
{
    struct Fall {
        float p4;
        std::string text;
    };
    for (const Fall& f : {
             Fall { 32,
                 "Die 2.+4.Störung sind nicht parallel\nWenn der Abstand der Pulsbohrung zur 4.Störung 32 "
                 "ist\n"
                 "muß der Abstand der Meßbohrung zur 4.Störung 72 sein" },
             Fall { 28,
                 "Die 2.+4.Störung sind nicht parallel\nWenn der Abstand der Messbohrung zur 4.Störung 70 "
                 "ist\n"
                 "muß der Abstand der Pulsbohrung zur 4.Störung 30 sein" },
         }) {
        RecordingMessages messages;
        // The sums are now off by 2, which is refused where 0.6 was corrected. The proposals use
        // the corrected p2 = 60: m4 = 60 + 32 - 20 = 72 for the first case, p4 = 20 + 70 - 60 = 30
        // for the second.
        StoerungDaten d = Daten(4, 1, 50, 0, { 40, 60.1f, 59.95f, f.p4 }, { 10, 20, 90, 70 });
        EXPECT_EQ(d.Pruefen(messages), 1);
        EXPECT_EQ(d.m_bFehler, 1);
        ASSERT_EQ(messages.texts.size(), 3u);
        EXPECT_EQ(messages.texts[2], f.text);
        // The refusal comes after faults 2 and 3 were corrected and does not undo them: 60.1 and
        // 59.95 both stay at 60.
        EXPECT_EQ(d.m_fAbstandPuls[1], 60);
        EXPECT_EQ(d.m_fAbstandPuls[2], 60);
        // The message only proposes a value; p4 keeps what was entered.
        EXPECT_EQ(d.m_fAbstandPuls[3], f.p4);
    }
}

TEST(OkPruefen, MoreThanTwoWellsDropTheFaults)
{
    RecordingMessages messages;
    // The fault distances are zero, which would be refused with one well. That OkPruefen still
    // returns true shows that the fault count is dropped before the distances are looked at.
    StoerungDaten d = Daten(2, 3, 50, 60, { 0, 0 }, { 0, 0 });
    EXPECT_TRUE(d.OkPruefen(messages));
    EXPECT_EQ(d.m_nStoerungen, 0);
    EXPECT_EQ(messages.texts,
        Texte { "Bei mehr als zwei Bohrungen dürfen keine Störungen gewählt werden\n"
                "Die Stoerungszahl wird auf Null gesetzt!" });
}

TEST(OkPruefen, TwoWellsNeedOneMeasuringWell)
{
    const std::string messbohrung = "Bei 2 Bohrungen muß eine Bohrung Meßbohrung sein,\n"
                                    "d.h.der Bohrungsabstand dieser Pulsbohrung muß < 7 m sein";
    const std::string puls7 = "Bei 2 Bohrungen muß eine Bohrung Pulsbohrung sein,\n"
                              "d.h.der Bohrungsabstand dieser Pulsbohrung muß > 7 m sein";
    const std::string puls0 = "Bei 2 Bohrungen muß eine Bohrung Pulsbohrung sein,\n"
                              "d.h.der Bohrungsabstand dieser Pulsbohrung muß > 0 m und <7 m sein";
    struct Fall {
        int n;
        float r1, r2;
        std::string text;
    };
    // One distance must lie below 7 m and the other above, and neither may be 0. 100 and 200 lack
    // the observation well, 3 and 5 the pulse well. Cases with n = 0 show that the rule holds
    // without faults too.
    for (const Fall& f : { Fall { 0, 100, 200, messbohrung }, Fall { 2, 100, 200, messbohrung },
             Fall { 1, 3, 5, puls7 }, Fall { 1, 0, 100, puls0 }, Fall { 0, 100, 0, puls0 } }) {
        RecordingMessages messages;
        StoerungDaten d = Daten(f.n, 2, f.r1, f.r2, { 20, 20 }, { 10, 10 });
        EXPECT_FALSE(d.OkPruefen(messages)) << f.r1 << " " << f.r2;
        EXPECT_EQ(messages.texts, Texte { f.text });
    }
    // 7 m is neither below nor above 7: no message here, but Pruefen finds
    // no pulse well proper with two faults.
    RecordingMessages messages;
    StoerungDaten d = Daten(2, 2, 7, 100, { 20, 30 }, { 10, 20 });
    EXPECT_FALSE(d.OkPruefen(messages));
    ASSERT_EQ(messages.texts.size(), 1u);
    // rfind with position 0 can only match at the start, so this tests the prefix. The full text
    // is compared in the case OhnePulsbohrung, which has the same values.
    EXPECT_EQ(messages.texts[0].rfind("Abstand Meßbohrung   zur 1.Störung:10", 0), 0u);
    EXPECT_EQ(d.m_bFehler, 1);
}

TEST(OkPruefen, ZeroFaultDistance)
{
    RecordingMessages messages;
    // Only p3 is zero. The single message is worded differently from that of Pruefen, and no
    // correction of fault 2 or 3 is reported.
    StoerungDaten d = Daten(3, 1, 50, 0, { 40, 60, 0 }, { 10, 20, 90 });
    EXPECT_FALSE(d.OkPruefen(messages));
    EXPECT_EQ(messages.texts, Texte { "Der Abstand zur 3.Störung ist Null!" });
}

TEST(OkPruefen, PassesAfterCorrections)
{
    RecordingMessages messages;
    StoerungDaten d = Daten(3, 1, 50, 0, { 40, 60.1f, 60 }, { 10, 20, 90 });
    // Corrections are reported but do not block OK: 60.1 becomes 60, and both messages still come.
    EXPECT_TRUE(d.OkPruefen(messages));
    EXPECT_EQ(d.m_fAbstandPuls[1], 60);
    EXPECT_EQ(messages.texts.size(), 2u);
    // Without faults Pruefen does not run.
    StrictMessages strikt;
    // The empty lists would give no distances to check; with zero faults the object passes without
    // a message.
    StoerungDaten ohne = Daten(0, 1, 50, 0, {}, {});
    EXPECT_TRUE(ohne.OkPruefen(strikt));
}

} // namespace
