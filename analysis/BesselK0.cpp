#include "analysis/BesselK0.h"

#include <boost/math/quadrature/exp_sinh.hpp>
#include <cmath>
#include <limits>

#include "platform/Programmfehler.h"

// K0 from its integral, Abramowitz and Stegun 9.6.24,
//   K0(z) = integral from 0 to infinity of e^{-z cosh t} dt,  |arg z| < pi/2,
// written as e^{-z} times the integral of e^{-z (cosh t - 1)}, whose
// integrand starts at 1 and decays double-exponentially for every z of the
// right half-plane. Boost.Math's exp-sinh quadrature (double exponential,
// complex integrand) evaluates it. Accuracy, against scipy's kv (AMOS) and
// the Kelvin function tables (tests/analysis/BesselK0Test.cpp): relative
// 1e-14 or better for |arg z| <= pi/4 (the ray the pulse analysis uses, and
// below), from |z| = 1e-6 to 200; towards the imaginary axis the integrand
// swings more and the accuracy falls (1e-9 at arg z = 1.5).

namespace {

std::complex<double> Integral(std::complex<double> z)
{
    // The integrator extends its tables as it goes (and its [0, inf) form
    // is not const): one to a thread.
    thread_local boost::math::quadrature::exp_sinh<double> quadratur;
    auto f = [z](double t) { return std::exp(-z * (std::cosh(t) - 1.0)); };
    return quadratur.integrate(f, std::sqrt(std::numeric_limits<double>::epsilon()));
}

} // namespace

std::complex<double> analyse::BesselK0(std::complex<double> z)
{
    if (!(z.real() > 0) || !std::isfinite(z.imag()) || !std::isfinite(z.real()))
        throw Programmfehler("K0(z) wird nur für Re z > 0 berechnet.");
    return std::exp(-z) * Integral(z);
}

double analyse::K0Phase(double x)
{
    // arg(K0(z) e^z) stays between -pi/8 and 0 on this ray (K0(z) e^z
    // sqrt(2 z / pi) tends to 1), so only -Im z = -x/sqrt(2) carries the
    // winding; the integral is K0(z) e^z itself, accurate where K0 is tiny.
    if (!(x > 0) || !std::isfinite(x))
        throw Programmfehler("Die Phase von K0 wird nur für x > 0 berechnet.");
    const double a = x / std::sqrt(2.0);
    return std::arg(Integral({ a, a })) - a;
}
