#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/special_functions/expint.hpp>
#include <cmath>

#include "diagnose/Bourdet.h"

namespace {

struct Abweichung {
    double groesste = 0, median = 0, innenGroesste = 0;
};

// The line source at constant rate, dp = A q E1(u), u = c / t, sampled at 20
// points per decade from 0.01 to 100 h with the exact E1 (Boost.Math),
// against its analytic derivative d dp / d ln t = A q exp(-u).
Abweichung LinienquelleGegenAnalytisch(double c)
{
    const double A = 9.329 * 1.2 * 0.8 / (50 * 10), q = 100;
    std::vector<double> x, y, analytisch;
    for (int i = 0; i <= 80; ++i) {
        const double t = std::pow(10.0, -2 + i / 20.0);
        const double u = c / t;
        x.push_back(std::log(t));
        y.push_back(A * q * boost::math::expint(1, u));
        analytisch.push_back(A * q * std::exp(-u));
    }
    const std::vector<double> d = BourdetAbleitung(x, y, 0.1);
    std::vector<double> rel;
    Abweichung a;
    for (size_t i = 0; i < d.size(); ++i) {
        rel.push_back(std::fabs(d[i] / analytisch[i] - 1));
        if (i > 0 && i + 1 < d.size())
            a.innenGroesste = std::max(a.innenGroesste, rel.back());
    }
    a.groesste = *std::max_element(rel.begin(), rel.end());
    std::nth_element(rel.begin(), rel.begin() + 40, rel.end());
    a.median = rel[40];
    return a;
}

} // namespace

TEST(Bourdet, LineSourceAgainstItsAnalyticDerivative)
{
    // u = 0.3 at 0.01 h: the first-order one-sided ends stay within 2 %.
    const Abweichung a = LinienquelleGegenAnalytisch(0.003);
    EXPECT_LT(a.groesste, 0.02);
    EXPECT_LT(a.median, 1e-3);
    // u = 3 at 0.01 h, through the bend of the curve: inside the ends the
    // centred weighting holds 2 % still.
    const Abweichung b = LinienquelleGegenAnalytisch(0.03);
    EXPECT_LT(b.innenGroesste, 0.02);
    EXPECT_LT(b.median, 1e-3);
}

// Uneven spacing: the neighbours are the first points beyond L, the weights
// those of the formula; a straight line in x gives its slope everywhere.
TEST(Bourdet, NeighboursBeyondTheWindow)
{
    const std::vector<double> x = { 0, 0.05, 0.12, 0.2, 0.5, 0.55, 1.0 };
    std::vector<double> y;
    for (double v : x)
        y.push_back(3 * v + 1);
    for (double d : BourdetAbleitung(x, y, 0.1))
        EXPECT_NEAR(d, 3, 1e-12);

    // y = x^2: at x = 0.2 the neighbours are 0.05 (0.15 back; 0.12 is only
    // 0.08) and 0.5; slopes 0.25 and 0.7, weights 0.3 and 0.15 of 0.45.
    for (size_t i = 0; i < x.size(); ++i)
        y[i] = x[i] * x[i];
    const std::vector<double> d = BourdetAbleitung(x, y, 0.1);
    EXPECT_NEAR(d[3], (0.25 * 0.3 + 0.7 * 0.15) / 0.45, 1e-12);
    // The first point: one-sided to 0.12; the last: one-sided back to 0.55.
    EXPECT_NEAR(d[0], 0.12, 1e-12);
    EXPECT_NEAR(d[6], (1 - 0.55 * 0.55) / 0.45, 1e-12);
}
