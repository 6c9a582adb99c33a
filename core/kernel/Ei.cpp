#include "core/kernel/Ei.h"

#include "core/kernel/KernelEi.h"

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
//
// The arithmetic lives in core/kernel/KernelEi.h, shared with the vector lanes of
// the kernel: e^x and ln x are its own (within 1 ulp of the C library's), the
// point where the series stops is decided from exact bounds on u, and its
// terms are summed as a polynomial, so that one value and a lane of a vector
// give the same bits.
double kernel_ei::Ei(double u)
{
    if (u > kNull)
        return 0.0;

    double rational = 0.0;
    if (u >= kReiheBis)
        rational = EiRational(u);

    double reihe = 0.0;
    if (u <= kRationalAb)
        reihe = EiReihe(u, true);

    if (u < kReiheBis)
        return reihe;
    if (u > kRationalAb)
        return rational;
    return EiUebergang(u, reihe, rational);
}
