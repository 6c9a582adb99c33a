#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/CKorvelinDoc.h"

#include <boost/math/special_functions/expint.hpp>

namespace {

double Ei(double u)
{
    return CKorvelinDoc::Ei(u);
}

// The approximation's accuracy by region, relative to E1: the series below
// 0.26, the blend up to 0.35, the rational formula outside its design range
// up to 1, and within it from 1 on.
double Toleranz(double u)
{
    if (u < 0.26)
        return 1e-9;
    if (u <= 0.5)
        return 7e-4;
    if (u <= 0.75)
        return 1e-4;
    if (u < 1.0)
        return 4e-6;
    return 1e-7;
}

} // namespace

TEST(Ei, SevenDigitValuesOfTheProgram)
{
    EXPECT_NEAR(Ei(0.1), 1.822924, 5e-7);
    EXPECT_NEAR(Ei(1.0), 0.2193839, 5e-8);
    EXPECT_NEAR(Ei(0.3), 0.906175, 5e-7);
    EXPECT_EQ(Ei(200.0), 0.0);
}

// E1 to 20 digits, computed with mpmath 1.3 (mp.e1 at 40 digits).
TEST(Ei, MatchesHighPrecisionReferenceWithinItsAccuracy)
{
    struct Fall {
        double u, e1;
    };
    const Fall faelle[] = {
        { 1e-6, 13.238295893062491289 },
        { 1e-3, 6.3315393641361493112 },
        { 0.0013888889, 6.0034239459042787512 },
        { 0.013888889, 3.7132912582619039766 },
        { 0.1, 1.8229239584193906159 },
        { 0.13888889, 1.5310767640963378709 },
        { 0.2, 1.2226505441838930429 },
        { 0.25, 1.0442826344437381945 },
        { 0.5, 0.55977359477616081175 },
        { 0.75, 0.34034081291123000781 },
        { 1.0, 0.21938393439552027368 },
        { 2.0, 0.048900510708061119567 },
        { 5.0, 0.0011482955912753257973 },
        { 10.0, 4.1569689296853242774e-6 },
        { 30.0, 3.0215520106888125448e-15 },
        { 100.0, 3.6835977616820321802e-46 },
        { 150.0, 4.7519249065601627373e-68 },
    };
    for (const Fall& f : faelle)
        EXPECT_NEAR(Ei(f.u) / f.e1, 1.0, Toleranz(f.u)) << "u = " << f.u;
}

TEST(Ei, BlendRegionWeighsTowardTheRationalValue)
{
    // At 0.3 the weight of the rational value is (0.3 - 0.26f) / 0.09f, about
    // 4/9. Reference from mpmath: E1(0.3) for the series, the rational formula
    // with the single-precision coefficients, blended with that weight.
    const double e1 = 0.90567665167584673985;
    const double rational = 0.90679790804260017977;
    const double gewicht = 0.44444453274761825726;
    EXPECT_NEAR(Ei(0.3), e1 + (rational - e1) * gewicht, 1e-9);
    EXPECT_GT(Ei(0.3), e1);
    EXPECT_LT(Ei(0.3), rational);
}

TEST(Ei, NoJumpWhereTheMethodChanges)
{
    for (double grenze : { double(0.26f), double(0.35f) }) {
        const double unten = std::nextafter(grenze, 0.0);
        const double oben = std::nextafter(grenze, 1.0);
        EXPECT_NEAR(Ei(unten), Ei(grenze), 1e-12);
        EXPECT_NEAR(Ei(oben), Ei(grenze), 1e-12);
    }
}

TEST(Ei, EdgesOfTheRange)
{
    EXPECT_GT(Ei(155.0), 0.0);
    EXPECT_EQ(Ei(std::nextafter(155.0, 200.0)), 0.0);
    EXPECT_EQ(Ei(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(Ei(0.0), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(Ei(-1.0)));
    EXPECT_TRUE(std::isnan(Ei(std::nan(""))));
}

TEST(Ei, MatchesBoostMathOverTheWholeRange)
{
    // Geometric sweep from 1e-7 to 155.
    const int n = 20000;
    for (int i = 0; i <= n; ++i) {
        const double u = 1e-7 * std::pow(155.0 / 1e-7, static_cast<double>(i) / n);
        const double e1 = boost::math::expint(1, u);
        ASSERT_NEAR(Ei(u) / e1, 1.0, Toleranz(u)) << "u = " << u;
    }
}

// --- the arithmetic shared by the one-value Ei and the kernel's lanes -------

#include <cstring>
#include <random>
#include <vector>

#include "core/kernel/KernelDaten.h"
#include "core/kernel/KernelDruck.h"
#include "core/kernel/KernelEi.h"

namespace {

// Distance in units of the last place (0 for equal values, also both NaN).
double Ulp(double a, double b)
{
    if (a == b || (std::isnan(a) && std::isnan(b)))
        return 0;
    const double groesser = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) / (std::nextafter(groesser, INFINITY) - groesser);
}

uint64_t Bits(double x)
{
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Arguments that matter: a log-uniform sweep over the whole range, the
// method boundaries and their neighbours, the series' stop bounds, and the
// special values.
std::vector<double> Argumente()
{
    std::vector<double> u;
    std::mt19937_64 zufall(7);
    std::uniform_real_distribution<double> exponent(std::log(1e-12), std::log(400.0));
    for (int i = 0; i < 200000; ++i)
        u.push_back(std::exp(exponent(zufall)));
    for (double g : { double(0.26f), double(0.35f), 155.0, 1.0, 0.5 }) {
        u.push_back(g);
        u.push_back(std::nextafter(g, 0.0));
        u.push_back(std::nextafter(g, 1e9));
    }
    for (int m = 2; m <= 8; ++m) {
        u.push_back(kernel_ei::kStopp[m]);
        u.push_back(std::nextafter(kernel_ei::kStopp[m], 0.0));
    }
    for (double s :
        { 0.0, -0.0, -1.0, 1e-310, 4.9e-324, 1e-300, 700.0, 1e300, std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() })
        u.push_back(s);
    while (u.size() % 8 != 0)
        u.push_back(0.1);
    return u;
}

} // namespace

TEST(EiRechnung, OwnExpAndLogWithinOneUlpOfTheLibrary)
{
    std::mt19937_64 zufall(11);
    std::uniform_real_distribution<double> x(-708.0, 709.0);
    std::uniform_real_distribution<double> exponent(std::log(1e-300), std::log(1e300));
    for (int i = 0; i < 200000; ++i) {
        const double e = x(zufall);
        ASSERT_LE(Ulp(kernel_ei::Exp(e), std::exp(e)), 1.0) << "exp " << e;
        const double l = std::exp(exponent(zufall));
        ASSERT_LE(Ulp(kernel_ei::Log(l), std::log(l)), 1.0) << "log " << l;
    }
    for (double l : { 1.0, 2.0, 0.5, std::sqrt(0.5), std::sqrt(2.0), 1e-310, 4.9e-324, 1e308 })
        EXPECT_LE(Ulp(kernel_ei::Log(l), std::log(l)), 1.0) << l;
    EXPECT_EQ(kernel_ei::Log(1.0), 0.0);
    EXPECT_EQ(kernel_ei::Log(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(kernel_ei::Log(-0.0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(kernel_ei::Log(-1e-300)));
    EXPECT_TRUE(std::isnan(kernel_ei::Log(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(
        kernel_ei::Log(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    EXPECT_EQ(kernel_ei::Exp(0.0), 1.0);
}

TEST(EiRechnung, SeriesStopsAfterTheFirstTermBelowTheBound)
{
    // The sum of a straightforward loop in long double, with the stop test as
    // written (term over running sum below 1e-8), against the sum Ei takes:
    // the same number of terms on both sides of every bound.
    for (int m = 3; m <= 8; ++m) {
        for (double u : { std::nextafter(kernel_ei::kStopp[m - 1], 1.0),
                 std::nextafter(kernel_ei::kStopp[m], 0.0), kernel_ei::kStopp[m] }) {
            long double summe = 0, potenz = 1, fak = 1;
            int terme = 0;
            for (int k = 1; k <= 14; ++k) {
                potenz *= u;
                fak *= k;
                long double glied = potenz / (k * fak);
                if (k % 2 == 0)
                    glied = -glied;
                summe += glied;
                terme = k;
                if (std::fabs(glied) / std::fabs(summe) < 1e-8f)
                    break;
            }
            const int erwartet = u < kernel_ei::kStopp[m] ? m : m + 1;
            EXPECT_EQ(terme, erwartet) << "u = " << u;
            if (u < 0.26) { // the series alone, without the blend
                const double reihe = -std::log(u) - 0.577215665 + static_cast<double>(summe);
                EXPECT_NEAR(Ei(u), reihe, 4e-16 * reihe) << "u = " << u;
            }
        }
    }
}

TEST(EiRechnung, EveryLaneGivesTheBitsOfTheOneValueEi)
{
    const std::vector<double> u = Argumente();
    std::vector<double> einzeln(u.size()), lanes(u.size());
    for (size_t i = 0; i < u.size(); ++i)
        einzeln[i] = Ei(u[i]);
    for (auto satz : { KernelDruck::Befehlssatz::Skalar, KernelDruck::Befehlssatz::Avx2,
             KernelDruck::Befehlssatz::Avx512 }) {
        if (satz > KernelDruck::Verfuegbar())
            continue;
        SCOPED_TRACE(KernelDruck::Name(satz));
        // Neighbours in one vector with all kinds of arguments.
        KernelDruck::EiFuer(u.data(), lanes.data(), static_cast<int>(u.size()), satz);
        // A NaN is a NaN (its sign and payload depend on the order in
        // which the compiler puts two NaN operands; no NaN reaches a report).
        for (size_t i = 0; i < u.size(); ++i) {
            if (!(std::isnan(lanes[i]) && std::isnan(einzeln[i]))) {
                ASSERT_EQ(Bits(lanes[i]), Bits(einzeln[i]))
                    << "u = " << u[i] << " (" << std::hexfloat << u[i] << std::defaultfloat << ")";
            }
        }
    }
}

TEST(EiRechnung, QuotientFromASharedReciprocalIsTheDivision)
{
    // The AVX-512 block loop forms u = rr / nenner from 1 / nenner shared by
    // all wells; it must be the division's bits for every pair in range.
    if (KernelDruck::Verfuegbar() < KernelDruck::Befehlssatz::Avx512)
        GTEST_SKIP() << "no AVX-512 here";
    std::vector<double> a, b;
    uint64_t zustand = 0x9e3779b97f4a7c15ULL;
    auto zufall = [&] {
        zustand ^= zustand << 13;
        zustand ^= zustand >> 7;
        zustand ^= zustand << 17;
        return zustand;
    };
    auto zahl = [&](int exponentVon, int exponentBis) {
        const uint64_t mantisse = zufall() & 0x000fffffffffffffULL;
        const int e
            = exponentVon + static_cast<int>(zufall() % static_cast<uint64_t>(exponentBis - exponentVon + 1));
        double x;
        const uint64_t bits = (static_cast<uint64_t>(e + 1023) << 52) | mantisse;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    };
    // Anywhere in range, with the mantissas that are hardest for a
    // reciprocal (all ones, one, one ulp above one) among them.
    const double besondere[] = { 1.0, 0x1.0000000000001p0, 0x1.fffffffffffffp0, 0x1.fffffffffffffp-1, 1.5 };
    for (int i = 0; i < (1 << 20); ++i) {
        double x = zahl(-499, 499), y = zahl(-499, 499);
        if (i % 7 == 0)
            y = std::ldexp(besondere[zufall() % 5], static_cast<int>(zufall() % 900) - 450);
        if (i % 11 == 0)
            x = std::ldexp(besondere[zufall() % 5], static_cast<int>(zufall() % 900) - 450);
        a.push_back(x);
        b.push_back(y);
    }
    // As in runs: squared float distances over (3.6 eta) dt with float dt.
    for (int i = 0; i < (1 << 18); ++i) {
        const float r = static_cast<float>(zahl(-3, 14));
        const float dt = static_cast<float>(zahl(-20, 20));
        a.push_back(static_cast<double>(r) * r);
        b.push_back(1.8e8 * static_cast<double>(dt));
    }
    std::vector<double> q(a.size());
    KernelQuotientAvx512(a.data(), b.data(), q.data(), static_cast<int>(a.size()));
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(Bits(q[i]), Bits(a[i] / b[i])) << std::hexfloat << a[i] << " / " << b[i];
}
