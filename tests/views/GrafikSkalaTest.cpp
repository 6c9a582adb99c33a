/*
 * Checks how GrafikSkala picks tick steps and axis ranges for the plot. The first tests call the
 * static helpers delta and start with plain numbers; the later ones fill a record through Punkte
 * and call extreme, which gathers the value ranges. Where steps or rounded limits are checked,
 * scale follows, and the order matters: scale works on what extreme left in the object.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "core/KorvelinRecord.h"
#include "views/GrafikSkala.h"

namespace {

std::unique_ptr<KorvelinRecord> Record()
{
    return std::make_unique<KorvelinRecord>();
}

// Computed points (t, p, q1, q2).
void Punkte(KorvelinRecord& r, std::initializer_list<std::array<float, 4>> pts)
{
    // One time goes into all three time arrays, so pressure and both rates share their times. The
    // index is not checked against the arrays, and the count of measured points, m_Max3Werte, is
    // left alone.
    int i = 0;
    for (const auto& p : pts) {
        r.m_fX[i] = r.m_fX1[i] = r.m_fX2[i] = p[0];
        r.m_fY[i] = p[1];
        r.m_fY1[i] = p[2];
        r.m_fY2[i] = p[3];
        ++i;
    }
    r.m_MaxWerte = r.m_Max2Werte = i;
}

} // namespace

// The step is judged by range over step: 48 by 10 gives 4.8 steps, 15 by 2 gives 7.5. A range of
// zero or NaN has no such quotient and is expected to give step 1.
TEST(GrafikSkala, DeltaGivesFourToTenSteps)
{
    struct Fall {
        double r, schritt;
    };
    const Fall faelle[] = {
        { 48, 10 }, // q = 4.8
        { 30, 5 }, // q = 3
        { 15, 2 }, // q = 1.5
        { 6, 1 }, // s < 1: q = 0.6
        { 3, 0.5 }, // q = 0.3
        { 1.5, 0.2 }, // q = 0.15
        { 0.06, 0.01 },
        { 1000, 200 },
        { 0, 1 },
        { std::numeric_limits<double>::quiet_NaN(), 1 },
    };
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(GrafikSkala::delta(f.r), f.schritt) << "r = " << f.r;
}

TEST(GrafikSkala, StartIsMinimumOrMultipleBelow)
{
    EXPECT_EQ(GrafikSkala::start(0, 5), 0);
    EXPECT_EQ(GrafikSkala::start(20, 5), 20);
    // Below zero the multiple beneath counts, not the one nearer zero: -3 with step 2 gives -4,
    // not -2.
    EXPECT_EQ(GrafikSkala::start(-3, 2), -4);
    EXPECT_EQ(GrafikSkala::start(-10, 5), -10);
    EXPECT_EQ(GrafikSkala::start(7, 5), 5);
    EXPECT_EQ(GrafikSkala::start(99.5, 1), 99);
    // q of 10^5 and above: counted up from the power of ten.
    EXPECT_EQ(GrafikSkala::start(123456.5, 1), 123456);
    // q of 10^-5 and below: stays just above -d.
    EXPECT_DOUBLE_EQ(GrafikSkala::start(3e-6, 1), 1e-5 - 1);
}

TEST(GrafikSkala, StartOnTinyStepFarFromZeroEnds)
{
    // 5 * 10^8 steps to count: ends at the multiple below all the same.
    const double m = 5000000.005, d = 0.01;
    const double t = GrafikSkala::start(m, d);
    EXPECT_LE(t, m);
    EXPECT_GT(t, m - d);
}

TEST(GrafikSkala, TimeAxisZeroTo48EndsAt50)
{
    auto r = Record();
    Punkte(*r, { { { 0, 100, 10, 0 } }, { { 24, 98, 10, 0 } }, { { 48, 97, 10, 0 } } });
    GrafikSkala s;
    s.extreme(*r);
    s.scale();
    EXPECT_EQ(s.deltax, 10);
    EXPECT_EQ(s.xstart, 0);
    EXPECT_EQ(s.xmin, 0);
    EXPECT_EQ(s.xmax, 50);
}

TEST(GrafikSkala, AllPressuresOneWholeMultipleOpenOneStepEachSide)
{
    auto r = Record();
    Punkte(*r, { { { 0, 100, 0, 0 } }, { { 10, 100, 0, 0 } } });
    GrafikSkala s;
    s.extreme(*r);
    s.scale();
    EXPECT_EQ(s.deltay, 1.0);
    // Range 0 gives step 1, so the axis opens to 99..101, two intervals. The rates need five, so
    // ymax becomes 100 + 5 * 1 = 105, while ymin stays at 99.
    EXPECT_EQ(s.ystart, 100);
    EXPECT_EQ(s.ymin, 99);
    EXPECT_EQ(s.m_y1, 2);
    // All rates 0: opened to 0..1, five steps of 0.2; the pressure axis is
    // stretched to the five intervals from its first tick.
    EXPECT_DOUBLE_EQ(s.deltay1, 0.2);
    EXPECT_EQ(s.y1min, 0);
    EXPECT_EQ(s.m_y2, 5);
    EXPECT_DOUBLE_EQ(s.y1max, 1.0);
    EXPECT_EQ(s.ymax, 105);
}

TEST(GrafikSkala, LargerIntervalCountStretchesTheOtherAxis)
{
    {
        // m_y1 = 5, m_y2 = 8: the pressure axis grows.
        auto r = Record();
        Punkte(*r, { { { 0, 0, 0, 0 } }, { { 1, 5, 8, 0 } } });
        GrafikSkala s;
        s.extreme(*r);
        s.scale();
        // Both counts stay as they were before the stretching; only the upper limit moves.
        EXPECT_EQ(s.m_y1, 5);
        EXPECT_EQ(s.m_y2, 8);
        EXPECT_EQ(s.ymax, s.ystart + 8 * s.deltay);
        EXPECT_EQ(s.y1max, 8);
    }
    {
        // m_y1 = 8, m_y2 = 5: the rate axis grows.
        auto r = Record();
        Punkte(*r, { { { 0, 0, 0, 0 } }, { { 1, 8, 5, 0 } } });
        GrafikSkala s;
        s.extreme(*r);
        s.scale();
        EXPECT_EQ(s.m_y1, 8);
        EXPECT_EQ(s.m_y2, 5);
        EXPECT_EQ(s.ymax, 8);
        EXPECT_EQ(s.y1max, s.y1min + 8 * s.deltay1);
    }
}

TEST(GrafikSkala, SecondRateAndMeasuredPointsWidenRanges)
{
    auto r = Record();
    Punkte(*r, { { { 2, 100, 50, -30 } }, { { 10, 101, 60, 0 } } });
    r->m_fXMess[0] = 1;
    r->m_fYMess[0] = 95;
    r->m_fXMess[1] = 12;
    r->m_fYMess[1] = 102;
    r->m_Max3Werte = 2;
    r->m_bMesswerte = 0; // too few to draw, still taking part
    GrafikSkala s;
    s.extreme(*r);
    EXPECT_EQ(s.xmin, 1);
    EXPECT_EQ(s.xmax, 12);
    EXPECT_EQ(s.ymin, 95);
    EXPECT_EQ(s.ymax, 102);
    EXPECT_EQ(s.y1min, -30);
    EXPECT_EQ(s.y1max, 60);
}

TEST(GrafikSkala, NoComputedPointKeepsRanges)
{
    // Without computed points the ranges set beforehand serve as the start, here 1..3 and 0..4.
    // The measured point (7, -2) then moves only xmax and ymin.
    auto r = Record();
    r->m_fXMess[0] = 7;
    r->m_fYMess[0] = -2;
    r->m_Max3Werte = 1;
    GrafikSkala s;
    s.xmin = 1;
    s.xmax = 3;
    s.ymin = 0;
    s.ymax = 4;
    s.extreme(*r);
    EXPECT_EQ(s.xmin, 1);
    EXPECT_EQ(s.xmax, 7);
    EXPECT_EQ(s.ymin, -2);
    EXPECT_EQ(s.ymax, 4);
}

TEST(GrafikSkala, ValuesThatAreNoNumbersDoNotWiden)
{
    auto r = Record();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The NaN stands in the first point, where a range begun from it could not be widened, as <
    // and > with NaN are false. The infinite rate is dropped too, leaving 2 as the largest.
    Punkte(*r, { { { 0, nan, 1, 0 } }, { { 5, 100, inf, 0 } }, { { 10, 98, 2, 0 } } });
    GrafikSkala s;
    s.extreme(*r);
    EXPECT_EQ(s.ymin, 98);
    EXPECT_EQ(s.ymax, 100);
    EXPECT_EQ(s.y1min, 0);
    EXPECT_EQ(s.y1max, 2);
}

TEST(GrafikSkala, TimeRangeOfZeroWidthIsOpenedByAStep)
{
    auto r = Record();
    Punkte(*r, { { { 5, 100, 1, 0 } }, { { 5, 99, 1, 0 } } });
    GrafikSkala s;
    s.extreme(*r);
    s.scale();
    EXPECT_EQ(s.deltax, 1);
    EXPECT_EQ(s.xmin, 4);
    EXPECT_EQ(s.xmax, 6);

    // Nothing computed at all (the magnifier before any result).
    GrafikSkala leer;
    leer.extreme(*Record());
    leer.scale();
    // Only the order of the limits is checked: GrafikSeite::worldtrans divides by each of these
    // three widths, so none may be zero.
    EXPECT_LT(leer.xmin, leer.xmax);
    EXPECT_LT(leer.ymin, leer.ymax);
    EXPECT_LT(leer.y1min, leer.y1max);
}
