#include <cmath>

#include "core/CKorvelinDoc.h"

// The exponential integral E1(u) = integral from u to infinity of e^-s / s ds,
// the line-source solution of the kernel.
//
// Range of use: u > 0 (E1(0) is +infinity, u < 0 gives NaN). Above 155 the
// value is below 1e-69 and is returned as 0.
//
// Sources (Abramowitz and Stegun, Handbook of Mathematical Functions):
// - u < 0.26: the series 5.1.11, E1(u) = -gamma - ln u - sum (-1)^m u^m / (m m!),
//   with gamma rounded to 0.577215665; the sum stops after the first term that
//   is below 1e-8 of the running sum, after 14 terms at the latest.
// - u > 0.35: the rational approximation 5.1.56,
//   u e^u E1(u) = (u^4 + a1 u^3 + a2 u^2 + a3 u + a4) / (u^4 + b1 u^3 + ... + b4),
//   made for u >= 1 (error below 2e-8 there) and used here from 0.26 on; the
//   coefficients are held in single precision, as the reports require.
// - between 0.26 and 0.35 the two are blended linearly, so that the value has
//   no jump where the method changes.
//
// Accuracy (relative to E1, measured against Boost.Math expint and mpmath):
// below 0.26 better than 1e-9; from 1 on better than 1e-7 (5e-8 measured);
// between 0.35 and 1 the rational formula is outside its range: off by up to
// 7e-4 near 0.35, 1e-4 at 0.5, 4e-6 at 0.75; in the blend region the error
// grows from 0 at 0.26 to that of the rational formula (Ei(0.3) = 0.906175
// against E1(0.3) = 0.905677). The kernel's results depend on exactly these
// values, so they must not be "improved".
double CKorvelinDoc::Ei(double u)
{
    constexpr float a1 = 8.5733287401f;
    constexpr float a2 = 18.0590169730f;
    constexpr float a3 = 8.6347608925f;
    constexpr float a4 = 0.2677737343f;
    constexpr float b1 = 9.5733223454f;
    constexpr float b2 = 25.6329561486f;
    constexpr float b3 = 21.0996530827f;
    constexpr float b4 = 3.9584969228f;
    constexpr float kReiheBis = 0.26f;
    constexpr float kRationalAb = 0.35f;
    constexpr float kUebergang = 0.09f;
    constexpr float kGenauigkeit = 1e-8f;
    constexpr double kEuler = 0.577215665;

    if (u > 155.0)
        return 0.0;

    double rational = 0.0;
    if (u >= kReiheBis) {
        const double u2 = u * u;
        const double u3 = u2 * u;
        const double u4 = u3 * u;
        rational = std::exp(-u) * (u4 + a1 * u3 + a2 * u2 + a3 * u + a4)
            / (u * (u4 + b1 * u3 + b2 * u2 + b3 * u + b4));
    }

    double reihe = 0.0;
    if (u <= kRationalAb) {
        double summe = 0.0;
        double potenz = 1.0;
        double fakultaet = 1.0;
        for (int m = 1; m <= 14; ++m) {
            potenz *= u;
            fakultaet *= m;
            double glied = potenz / (m * fakultaet);
            if (m % 2 == 0)
                glied = -glied;
            summe += glied;
            if (std::fabs(glied) / std::fabs(summe) < kGenauigkeit)
                break;
        }
        reihe = -std::log(u) - kEuler + summe;
    }

    if (u < kReiheBis)
        return reihe;
    if (u > kRationalAb)
        return rational;
    return reihe + (rational - reihe) * (u - kReiheBis) / kUebergang;
}
