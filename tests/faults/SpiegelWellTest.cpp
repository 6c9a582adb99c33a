// Image wells for one and two pulse wells. Reference distances come from the
// worked examples and from placing the wells and faults in coordinates and
// mirroring them directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "faults/SpiegelAbstand.h"
#include "faults/SpiegelKeil.h"
#include "faults/SpiegelWell.h"
#include "support/ScriptedMessages.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The faults' geometry: the pulse well's and the measuring well's distance
// to each fault, one value per fault.
SpiegelGeometrie Geometrie(std::initializer_list<float> puls, std::initializer_list<float> mess)
{
    SpiegelGeometrie g;
    g.nStoerungen = static_cast<int>(puls.size());
    std::copy(puls.begin(), puls.end(), g.abstandPuls);
    std::copy(mess.begin(), mess.end(), g.abstandMess);
    return g;
}

class SpiegelWellTest : public ::testing::Test {
protected:
    RecordingMessages messages;
    SpiegelGeometrie geo;
    SpiegelBohrungen b;
    int eintraege[2] = { 0, 0 }; // schedule entries of pulse wells 1 and 2

    // One pulse well at r0 with a schedule of k entries.
    void EineBohrung(const SpiegelGeometrie& g, float r0, int k = 3)
    {
        geo = g;
        b = SpiegelBohrungen {};
        b.anzahl = 1;
        b.abstand[0] = r0;
        eintraege[0] = k;
        eintraege[1] = 0;
    }

    // Two pulse wells at r0 and r1 with k1 and k2 schedule entries.
    void ZweiBohrungen(const SpiegelGeometrie& g, float r0, float r1, int k1 = 2, int k2 = 3)
    {
        EineBohrung(g, r0, k1);
        b.abstand[1] = r1;
        b.anzahl = 2;
        eintraege[1] = k2;
    }

    void Von1() { SpiegelWellVon1Bohrung(geo, b, messages); }
    void Von2() { SpiegelWellVon2Bohrungen(geo, b, messages); }

    // The schedule entries well i of the run takes over.
    int Ratenwechsel(int i) const { return eintraege[b.pulsbohrung[i]]; }
    std::vector<int> Ratenwechsel() const
    {
        std::vector<int> v;
        for (int i = 0; i < b.anzahl; ++i)
            v.push_back(Ratenwechsel(i));
        return v;
    }

    std::vector<float> Abstaende() const { return std::vector<float>(b.abstand, b.abstand + b.anzahl); }
};

TEST(SpiegelAbstand, MirrorsAcrossOneFault)
{
    // Both wells on one normal to the fault: image distance is a + b.
    EXPECT_FLOAT_EQ(SpiegelAbstand(30, 10, 20), 40);
    EXPECT_FLOAT_EQ(SpiegelAbstand(10, 30, 20), 40);
    // Wells 30 m apart along the fault, 40 and 10 m from it: sqrt(50² + 30²).
    EXPECT_FLOAT_EQ(SpiegelAbstand(40, 10, std::sqrt(30.0f * 30 + 30 * 30)), std::sqrt(2500.0f + 900));
    // Contradictory distances: the separation along the fault is taken as 0.
    EXPECT_FLOAT_EQ(SpiegelAbstand(60, 10, 20), 70);
    // A source beyond the fault's line (negative a).
    EXPECT_FLOAT_EQ(SpiegelAbstand(-20, 10, 30), 10);
}

TEST_F(SpiegelWellTest, OneFaultGivesOneImage)
{
    for (auto [p1, m1] : { std::pair { 30.0f, 10.0f }, std::pair { 10.0f, 30.0f } }) {
        const SpiegelGeometrie g = Geometrie({ p1 }, { m1 });
        EineBohrung(g, 20, 4);
        Von1();
        ASSERT_EQ(b.anzahl, 2);
        EXPECT_FLOAT_EQ(b.abstand[1], 40);
        EXPECT_EQ(Ratenwechsel(1), 4);
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SpiegelWellTest, ParallelFaultsTenImagesInTableOrder)
{
    const SpiegelGeometrie g = Geometrie({ 20, 80 }, { 50, 50 });
    EineBohrung(g, 30);
    Von1();
    const std::vector<float> erwartet = { 30, 70, 130, 230, 170, 270, 330, 430, 370, 470, 530 };
    EXPECT_EQ(Abstaende(), erwartet);
    for (int i = 1; i < 11; ++i)
        EXPECT_EQ(Ratenwechsel(i), 3);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SpiegelWellTest, ParallelFaultsAlongTheFaults)
{
    // Fault 1 on x = 0, fault 2 on x = 100; pulse well (20, 0), observation
    // well (50, 40): images at the mirrored x with the same y offset 40.
    const SpiegelGeometrie g = Geometrie({ 20, 80 }, { 50, 50 });
    EineBohrung(g, 50);
    Von1();
    ASSERT_EQ(b.anzahl, 11);
    const double xs[] = { -20, 180, -180, 220, -220, 380, -380, 420, -420, 580 };
    for (int k = 1; k <= 10; ++k)
        EXPECT_NEAR(b.abstand[k], std::hypot(xs[k - 1] - 50, 40.0), 1e-3) << k;
}

TEST_F(SpiegelWellTest, ParallelTestBoundary)
{
    // |p1 + p2 - m1 - m2| just below 0.1 is parallel, 0.1 and more a wedge.
    struct Fall {
        float p2;
        int bohrungen;
    };
    // 80.1f lies just below 80.1, so its difference is just below 0.1.
    const float knappDrueber = std::nextafter(80.1f, 100.0f), knappDrunter = std::nextafter(79.9f, 0.0f);
    for (Fall f : { Fall { 80.1f, 11 }, Fall { knappDrueber, 7 }, Fall { 80.2f, 7 }, Fall { 79.9f, 11 },
             Fall { knappDrunter, 7 } }) {
        const SpiegelGeometrie g = Geometrie({ 20, f.p2 }, { 50, 50 });
        EineBohrung(g, 100);
        Von1();
        EXPECT_EQ(b.anzahl, f.bohrungen) << f.p2;
    }
}

TEST_F(SpiegelWellTest, RightAngleWedge)
{
    const SpiegelGeometrie g = Geometrie({ 56, 63 }, { 16, 33 });
    EineBohrung(g, 50);
    const KeilWinkel k = KeilWinkelBerechnen(56, 63, 16, 33, 50);
    EXPECT_FLOAT_EQ(k.cosbeta, 0);
    EXPECT_NEAR(k.betages, 90, 1e-4);
    Von1();
    const std::vector<float> erwartet = { 50, 78, 104, 120 };
    EXPECT_EQ(Abstaende(), erwartet);
    EXPECT_EQ(Ratenwechsel(3), 3);
    EXPECT_TRUE(messages.texts.empty());
}

TEST(KeilBohrungen, AngleClasses)
{
    struct Fall {
        float grad;
        int bohrungen;
    };
    for (Fall f : { Fall { 0, 7 }, Fall { 30, 7 }, Fall { 30.01f, 6 }, Fall { 64.99f, 6 }, Fall { 65, 5 },
             Fall { 84.99f, 5 }, Fall { 85, 4 }, Fall { 130, 4 }, Fall { 130.01f, 3 }, Fall { 160, 3 },
             Fall { 160.01f, 2 }, Fall { 180, 2 } })
        EXPECT_EQ(KeilBohrungen(f.grad), f.bohrungen) << f.grad;
}

// A wedge with its vertex at the origin, fault 1 along the x axis and fault 2
// along the ray at the wedge angle; wells given in polar coordinates. The
// observation well lies farther from the vertex along both faults than the
// pulse well, or nearer along both (the arrangement the distances describe).
struct KeilFall {
    double beta, rp, phip, rm, phim;
    int bohrungen;
};

class KeilTest : public SpiegelWellTest, public ::testing::WithParamInterface<KeilFall> { };

TEST_P(KeilTest, ImagesMatchDirectReflections)
{
    const KeilFall f = GetParam();
    const double w = f.beta * kPi / 180, fp = f.phip * kPi / 180, fm = f.phim * kPi / 180;
    const double mx = f.rm * std::cos(fm), my = f.rm * std::sin(fm);
    auto bild = [&](double phi) { return std::hypot(f.rp * std::cos(phi) - mx, f.rp * std::sin(phi) - my); };

    const SpiegelGeometrie g
        = Geometrie({ static_cast<float>(f.rp * std::sin(fp)), static_cast<float>(f.rp * std::sin(w - fp)) },
            { static_cast<float>(f.rm * std::sin(fm)), static_cast<float>(f.rm * std::sin(w - fm)) });
    EineBohrung(g, static_cast<float>(bild(fp)));
    Von1();

    ASSERT_EQ(b.anzahl, f.bohrungen);
    const double erwartet[] = { bild(-fp), bild(2 * w - fp), bild(fp - 2 * w), bild(2 * w + fp),
        bild(-2 * w - fp), bild(4 * w - fp) };
    for (int k = 1; k <= 6; ++k)
        EXPECT_NEAR(b.abstand[k], erwartet[k - 1], 2e-3 * erwartet[k - 1]) << k;
    EXPECT_TRUE(messages.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(Winkel, KeilTest,
    ::testing::Values(KeilFall { 20, 100, 8, 150, 12, 7 }, KeilFall { 40, 100, 15, 150, 25, 6 },
        KeilFall { 60, 100, 20, 150, 35, 6 }, KeilFall { 75, 100, 20, 150, 35, 5 },
        KeilFall { 90, 100, 30, 160, 50, 4 }, KeilFall { 120, 100, 55, 30, 62, 4 },
        KeilFall { 150, 100, 70, 30, 78, 3 }, KeilFall { 170, 100, 85, 30, 88, 2 }));

TEST_F(SpiegelWellTest, WedgeMessagesForContradictoryDistances)
{
    // Difference of distances to fault 1 (20) larger than the well distance
    // (10), and (m2 - p2)/r0 = -2.
    const SpiegelGeometrie g = Geometrie({ 30, 40 }, { 10, 20 });
    EineBohrung(g, 10);
    Von1();
    const std::vector<std::string> erwartet = { "Negatives Argument", "SINUSWERT AUSSERHALB DER GRENZEN" };
    EXPECT_EQ(messages.texts, erwartet);
}

TEST_F(SpiegelWellTest, WedgeTolerance)
{
    // x1² slightly negative from rounding (above -0.0001) counts as 0.
    const KeilWinkel k = KeilWinkelBerechnen(40.000001f, 50, 10, 20, 30);
    EXPECT_FALSE(k.negativ);
    EXPECT_EQ(k.x1, 0);
    EXPECT_TRUE(KeilWinkelBerechnen(40.01f, 50, 10, 20, 30).negativ);
}

TEST_F(SpiegelWellTest, WedgeNeverYieldsNotANumber)
{
    // Contradictory and degenerate distances, among them a cosine below -1,
    // negative radicands for the outer images and wells at one point.
    const float werte[] = { 0, 0.5f, 5, 30, 100, 400 };
    for (float r0 : { 0.0f, 1.0f, 10.0f, 100.0f })
        for (float p1 : werte)
            for (float p2 : werte)
                for (float m1 : werte)
                    for (float m2 : werte) {
                        const SpiegelGeometrie g = Geometrie({ p1, p2 }, { m1, m2 });
                        EineBohrung(g, r0);
                        Von1();
                        ASSERT_GE(b.anzahl, 2);
                        ASSERT_LE(b.anzahl, 11);
                        for (int i = 1; i <= 10; ++i)
                            ASSERT_TRUE(std::isfinite(b.abstand[i]))
                                << "r0 " << r0 << " p " << p1 << "," << p2 << " m " << m1 << "," << m2
                                << " i " << i;
                    }
    const KeilWinkel k = KeilWinkelBerechnen(30, 30, 10, 10, 10); // x1 = x2 = 0, cosine -4
    EXPECT_EQ(k.cosbeta, -1);
    EXPECT_EQ(KeilBohrungen(k.betages), 2);
}

TEST_F(SpiegelWellTest, ParallelNegativeArgument)
{
    const SpiegelGeometrie g = Geometrie({ 20, 80 }, { 50, 50 });
    EineBohrung(g, 10); // |m1 - p1| = 30 > 10
    Von1();
    EXPECT_EQ(messages.texts, std::vector<std::string> { "NEGATIVES ARGUMENT IN SQRT() IN Parallel()" });
    EXPECT_FLOAT_EQ(b.abstand[1], 70); // y = 0
}

// Faults 1 and 3 on x = 0 and x = s, fault 2 on y = 0 and fault 4 on y = t;
// pulse well (p1, p2), observation well (m1, m2).
struct Rechteck {
    double s, t, p1, p2, m1, m2;
    double Abstand(double x, double y) const { return std::hypot(x - m1, y - m2); }
    std::vector<double> ReiheX() const
    {
        const double a = p1;
        return { a, -a, 2 * s - a, -2 * s + a, 2 * s + a, -2 * s - a, 4 * s - a, -4 * s + a, 4 * s + a,
            -4 * s - a, 6 * s - a };
    }
};

TEST_F(SpiegelWellTest, ThreeFaultsTwoRows)
{
    const Rechteck q { 100, 0, 30, 20, 60, 45 };
    const SpiegelGeometrie g = Geometrie({ 30, 20, 70 }, { 60, 45, 40 });
    EineBohrung(g, static_cast<float>(q.Abstand(q.p1, q.p2)), 5);
    Von1();
    ASSERT_EQ(b.anzahl, 22);
    const std::vector<double> xs = q.ReiheX();
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(b.abstand[i], q.Abstand(xs[i], q.p2), 1e-3) << i;
        EXPECT_NEAR(b.abstand[11 + i], q.Abstand(xs[i], -q.p2), 1e-3) << i;
    }
    for (int i = 1; i < 22; ++i)
        EXPECT_EQ(Ratenwechsel(i), 5);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SpiegelWellTest, FourFaultsSevenRows)
{
    const Rechteck q { 100, 80, 30, 20, 60, 45 };
    const SpiegelGeometrie g = Geometrie({ 30, 20, 70, 60 }, { 60, 45, 40, 35 });
    EineBohrung(g, static_cast<float>(q.Abstand(q.p1, q.p2)));
    Von1();
    ASSERT_EQ(b.anzahl, 77);
    const double t = q.t, y = q.p2;
    // Rows: the pulse well's row, then across 2, across 4, across 4 then 2,
    // across 2 then 4, that once more across 2, and across 4, 2, 4.
    const double ys[7] = { y, -y, 2 * t - y, y - 2 * t, 2 * t + y, -2 * t - y, 4 * t - y };
    const std::vector<double> xs = q.ReiheX();
    for (int reihe = 0; reihe < 7; ++reihe)
        for (int i = 0; i <= 10; ++i)
            EXPECT_NEAR(b.abstand[11 * reihe + i], q.Abstand(xs[i], ys[reihe]), 1e-3)
                << "row " << reihe << " well " << i;
    EXPECT_EQ(Ratenwechsel(76), 3);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SpiegelWellTest, ThreeFaultsNegativeArgument)
{
    // A negative distance to fault 2: R² + 4·m2·p2 far below 0.
    const SpiegelGeometrie g = Geometrie({ 30, -20, 70 }, { 30, 45, 70 });
    EineBohrung(g, 1);
    b.abstand[11] = 123;
    Von1();
    EXPECT_EQ(b.anzahl, 22);
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.texts[0], "NEGATIVES ARGUMENT in der Funktion Stoerung3");
    EXPECT_EQ(b.abstand[11], 123); // left unchanged
}

TEST_F(SpiegelWellTest, TwoWellsOneFaultScalesTheMeasuringWell)
{
    // Measuring well 0.5 m away on the line to the pulse well at 100 m: its
    // distance to the fault is 10 + 40·0.005 = 10.2.
    const double laengs = std::sqrt(100.0 * 100 - 40 * 40) * 0.005;
    const double bild1 = std::hypot(60.0, std::sqrt(100.0 * 100 - 40 * 40));
    const double bild2 = std::hypot(20.2, laengs);
    const SpiegelGeometrie g = Geometrie({ 50 }, { 10 });

    ZweiBohrungen(g, 100, 0.5f, 2, 3);
    Von2();
    ASSERT_EQ(b.anzahl, 4);
    EXPECT_FLOAT_EQ(b.abstand[0], 100);
    EXPECT_FLOAT_EQ(b.abstand[1], 0.5f);
    EXPECT_NEAR(b.abstand[2], bild1, 1e-3);
    EXPECT_NEAR(b.abstand[3], bild2, 1e-4);
    EXPECT_EQ(Ratenwechsel(), (std::vector<int> { 2, 3, 2, 3 }));

    ZweiBohrungen(g, 0.5f, 100, 3, 2);
    Von2();
    ASSERT_EQ(b.anzahl, 4);
    EXPECT_NEAR(b.abstand[2], bild2, 1e-4);
    EXPECT_NEAR(b.abstand[3], bild1, 1e-3);
    EXPECT_EQ(Ratenwechsel(), (std::vector<int> { 3, 2, 3, 2 }));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SpiegelWellTest, TwoWellsFourFaults)
{
    const SpiegelGeometrie g = Geometrie({ 30, 20, 70, 60 }, { 60, 45, 40, 35 });
    const float r = static_cast<float>(std::hypot(30.0, 25.0));
    ZweiBohrungen(g, r, 3, 4, 6);
    Von2();
    ASSERT_EQ(b.anzahl, 154);
    EXPECT_EQ(Ratenwechsel(0), 4);
    EXPECT_EQ(Ratenwechsel(1), 6);
    for (int i = 2; i <= 77; ++i)
        EXPECT_EQ(Ratenwechsel(i), 4) << i;
    for (int i = 78; i <= 153; ++i)
        EXPECT_EQ(Ratenwechsel(i), 6) << i;
    // The images of well 1 are those it gets alone.
    const SpiegelBohrungen zwei = b;
    EineBohrung(g, r, 4);
    Von1();
    ASSERT_EQ(b.anzahl, 77);
    EXPECT_EQ(std::vector<float>(zwei.abstand + 2, zwei.abstand + 78),
        std::vector<float>(b.abstand + 1, b.abstand + 77));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SpiegelWellTest, TwoWellsNearlyParallelFaultsGetEqualHalves)
{
    // The pulse well proper sees |p1 + p2 - m1 - m2| = 1 (a wedge); scaled to
    // the measuring well 5 m away the difference shrinks to 0.05, which alone
    // would count as parallel.
    const SpiegelGeometrie g = Geometrie({ 20, 81 }, { 50, 50 });
    for (auto [r0, r1] : { std::pair { 100.0f, 5.0f }, std::pair { 5.0f, 100.0f } }) {
        ZweiBohrungen(g, r0, r1);
        Von2();
        EXPECT_EQ(b.anzahl, 14) << r0;
        // The kernel gives well 1's schedule to wells 0 and 2 .. n/2.
        const int h = b.anzahl / 2 + 1;
        for (int i = 2; i < h; ++i)
            EXPECT_EQ(Ratenwechsel(i), 2) << i;
        for (int i = h; i < b.anzahl; ++i)
            EXPECT_EQ(Ratenwechsel(i), 3) << i;
    }
}

TEST_F(SpiegelWellTest, TwoWellsParallelFaults)
{
    const SpiegelGeometrie g = Geometrie({ 20, 80 }, { 50, 50 });
    ZweiBohrungen(g, 50, 2);
    Von2();
    EXPECT_EQ(b.anzahl, 22);
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace
