#include <gtest/gtest.h>

#include <boost/math/tools/minima.hpp>
#include <cmath>

#include "Linienquelle.h"
#include "analysis/Tangente.h"
#include "tests/analysis/Pulsbeispiel.h"

namespace {

analyse::Kurve Abgetastet(std::function<double(double)> f, double von, double bis, double schritt)
{
    analyse::Kurve k;
    for (double t = von; t <= bis + 1e-12; t += schritt) {
        k.t.push_back(t);
        k.p.push_back(f(t));
    }
    k.f = std::move(f);
    return k;
}

} // namespace

// One pulse (100 m3/day for an hour), then recovery to 20 h: the tangent from
// the pressure before pulsing, and its farthest point found by brute force.
TEST(Tangente, SinglePulseAgreesWithADirectSearchForTheFarthestPoint)
{
    auto p = [](double t) { return linienquelle::Druck(t, 1); };
    const analyse::Kurve k = Abgetastet(p, 0, 20, 0.002);
    const auto extrema = analyse::Extrema(k, 1e-9);
    ASSERT_EQ(extrema.size(), 1u);
    EXPECT_FALSE(extrema[0].maximum);
    const analyse::Tangente L = analyse::TangenteBilden(k, 0, extrema[0].t, 20, true);
    ASSERT_TRUE(L.ok);
    // The curve leaves the initial pressure flat (e^{-u}), so the line
    // touches it just after the start, where its slope is the line's.
    EXPECT_LT(L.t1, 0.05);
    EXPECT_NEAR(L.p1, 100, 1e-4);
    EXPECT_DOUBLE_EQ(L.t2, 20); // the recovery is still rising at the end
    const double direkt = FernsterPunkt(L, p, true);
    EXPECT_NEAR(L.tStern, direkt, 1e-6);
    EXPECT_NEAR(L.amplitude, L.L(direkt) - p(direkt), 1e-12);
    // The line is almost level (slope -3e-4 bar/h), so t* lies close to the
    // minimum, where the two line sources balance: with a = u at 1 h and the
    // pulse length 1, a / (t - 1) - a / t = ln(t / (t - 1)).
    const double a = linienquelle::kU1;
    double lo = 1.001, hi = 1.5;
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (lo + hi);
        (a / (m - 1) - a / m > std::log(m / (m - 1)) ? lo : hi) = m;
    }
    EXPECT_NEAR(L.tStern, lo, 1e-4);
}

// In the middle of twenty cycles the line touches the curve at both points
// (the curve's slope equals the line's there) and lies above it in between.
TEST(Tangente, CommonTangentTouchesTheCurveTwiceAndStaysAboveIt)
{
    auto p = [](double t) { return linienquelle::Druck(t, 20); };
    const analyse::Kurve k = Abgetastet(p, 0, 40, 0.005);
    const auto e = analyse::Extrema(k, 1e-9);
    ASSERT_GE(e.size(), 30u);
    // The tenth minimum, with the maxima on either side.
    size_t n = 0;
    int minima = 0;
    for (; n < e.size(); ++n)
        if (!e[n].maximum && ++minima == 10)
            break;
    ASSERT_LT(n + 2, e.size());
    for (bool oben : { true, false }) {
        size_t m = oben ? n : n + 1; // a minimum under the upper line, a maximum over the lower
        ASSERT_EQ(e[m].maximum, !oben);
        const analyse::Tangente L = analyse::TangenteBilden(k, e[m - 2].t, e[m].t, e[m + 2].t, oben);
        ASSERT_TRUE(L.ok);
        EXPECT_LT(L.t1, e[m - 1].t + 0.5);
        EXPECT_GT(L.t2, e[m + 1].t - 0.5);
        const double v = oben ? 1 : -1;
        for (double t = L.t1; t <= L.t2; t += 1e-3)
            EXPECT_GE(v * (L.L(t) - p(t)), -1e-10) << t;
        for (double tb : { L.t1, L.t2 }) {
            const double h = 1e-5;
            EXPECT_NEAR((p(tb + h) - p(tb - h)) / (2 * h), L.steigung, 1e-5) << tb;
        }
        EXPECT_NEAR(L.tStern, FernsterPunkt(L, p, oben), 1e-6);
    }
}

// A measured curve is its samples: turning points only where the curve has
// moved by more than the threshold, so noise below it makes none.
TEST(Tangente, TurningPointsIgnoreMovesBelowTheThreshold)
{
    analyse::Kurve k;
    const double werte[] = { 0, 1, 0.2, 0.25, 0.21, 2, 1.5, 1.6, 3 };
    for (size_t i = 0; i < std::size(werte); ++i) {
        k.t.push_back(static_cast<double>(i));
        k.p.push_back(werte[i]);
    }
    const auto e = analyse::Extrema(k, 0.3);
    ASSERT_EQ(e.size(), 4u);
    EXPECT_TRUE(e[0].maximum);
    EXPECT_EQ(e[0].t, 1);
    EXPECT_FALSE(e[1].maximum);
    EXPECT_EQ(e[1].t, 2);
    EXPECT_TRUE(e[2].maximum);
    EXPECT_EQ(e[2].t, 5);
    EXPECT_FALSE(e[3].maximum);
    EXPECT_EQ(e[3].t, 6);
    EXPECT_EQ(analyse::Extrema(k, 0.6).size(), 2u);
}
