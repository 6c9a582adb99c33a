#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>

#include "analysis/BesselK0.h"
#include "platform/Programmfehler.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Reference values computed independently with scipy 1.10.1
// (scipy.special.kv(0, z), AMOS), printed with 17 digits; the pulse
// analysis uses the ray arg z = pi/4.
TEST(BesselK0, ComplexArgumentsMatchAnIndependentLibrary)
{
    struct Fall {
        std::complex<double> z, k0;
    };
    const Fall faelle[] = {
        { { 0.01, 0.01 }, { 4.3745673776031175, -0.78512943650102762 } },
        { { 0.5, 0.2 }, { 0.84560235364119118, -0.31080739798775292 } },
        { { 0.9341652027329881, 0.9341652027329881 }, { 0.11480549502868777, -0.38650767448335499 } },
        { { 2.0, 0.1 }, { 0.1129765860894654, -0.013942203698162341 } },
        { { 3.0, 4.0 }, { -0.0072390512135701544, 0.026510418350267666 } },
        { { 12.0, 12.0 }, { 1.8299968082922333e-06, 3.3049390511415862e-07 } },
        { { 40.0, 3.0 }, { -8.3356161876619463e-19, -8.7333138337116688e-20 } },
        { { 1e-6, 1e-6 }, { 13.584868483343106, -0.7853981633901559 } },
    };
    for (const Fall& f : faelle) {
        const std::complex<double> k = analyse::BesselK0(f.z);
        EXPECT_LE(std::abs(k - f.k0), 1e-13 * std::abs(f.k0)) << f.z;
    }
    // Near the imaginary axis, where the integrand swings, still to 1e-8.
    const std::complex<double> steil(0.35192949822181141, 0.21670776730561866); // kv(0, 0.3+5j)
    EXPECT_LE(std::abs(analyse::BesselK0({ 0.3, 5.0 }) - steil), 1e-8 * std::abs(steil));
}

// K0(x e^{i pi/4}) = ker x + i kei x; ten digits as tabulated in
// Abramowitz and Stegun, Table 9.12.
TEST(BesselK0, KelvinFunctionsOfTheTables)
{
    struct Fall {
        double x, ker, kei;
    };
    const Fall faelle[] = {
        { 1.0, 0.2867062087, -0.4949946365 },
        { 2.0, -0.0416645140, -0.2024000678 },
    };
    for (const Fall& f : faelle) {
        const std::complex<double> k = analyse::BesselK0(std::polar(f.x, kPi / 4));
        EXPECT_NEAR(k.real(), f.ker, 6e-11) << f.x;
        EXPECT_NEAR(k.imag(), f.kei, 6e-11) << f.x;
    }
}

// The continued phase, against numpy.unwrap of scipy's values on a grid of
// step 1e-4 from 1e-3 to 25 (scipy 1.10.1); it falls steadily.
TEST(BesselK0, PhaseOnTheDiagonalIsContinuedWithoutJumps)
{
    struct Fall {
        double x, phase;
    };
    const Fall faelle[] = {
        { 0.1, -0.3105642840050376 },
        { 1.0, -1.0458033236854072 },
        { 1.3211090992020125, -1.2820638613906084 },
        { 3.0, -2.4900253454914543 },
        { 5.0, -3.912712030215758 },
        { 10.0, -7.455508075270426 },
        { 20.0, -14.530565822405451 },
    };
    for (const Fall& f : faelle)
        EXPECT_NEAR(analyse::K0Phase(f.x), f.phase, 1e-12) << f.x;
    double vorher = 0;
    for (double x = 1e-4; x < 60; x *= 1.05) {
        const double p = analyse::K0Phase(x);
        EXPECT_LT(p, vorher) << x;
        vorher = p;
    }
}

TEST(BesselK0, RefusesTheLeftHalfPlane)
{
    EXPECT_THROW(analyse::BesselK0({ -1.0, 0.5 }), Programmfehler);
    EXPECT_THROW(analyse::BesselK0({ 0.0, 0.0 }), Programmfehler);
    EXPECT_THROW(analyse::K0Phase(0.0), Programmfehler);
}
