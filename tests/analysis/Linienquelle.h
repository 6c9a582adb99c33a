#pragma once
// The example well of the analysis tests with the exact E1 of Boost.Math:
// one well at 100 m, k = 100 mD, h = 10 m, phi = 0.2, c = 1, mu = 1 cp,
// B = 1, the rate switched between q and 0 every hour from time 0. An
// independent reference for the analysis, not the program's model.
#include <boost/math/special_functions/expint.hpp>
#include <cmath>
#include <vector>

namespace linienquelle {

constexpr double kA = 9.329 * 1 * 1 / (100.0 * 10.0); // 9.329 B mu / (k h)
constexpr double kU1 = 0.2 * 1 * 1 * 100.0 * 100.0 / (144 * 100.0); // u at 1 h

inline double E1(double u)
{
    return u > 700 ? 0.0 : boost::math::expint(1, u);
}

// Pressure change at time t of a rate that is q on [2j, 2j + 1) for j below
// zyklen and 0 otherwise (with p0 = 100 bar).
inline double Druck(double t, int zyklen, double q = 100)
{
    double s = 0;
    for (int j = 0; j < 2 * zyklen; ++j) {
        const double dt = t - j;
        if (dt <= 0)
            break;
        s -= (j % 2 == 0 ? q : -q) * E1(kU1 / dt);
    }
    return 100.0 + kA * s;
}

// The response to a constant rate q from time 0.
inline double Konstant(double t, double q)
{
    return t > 0 ? -kA * q * E1(kU1 / t) : 0.0;
}

} // namespace linienquelle
