// The report's fixed-point numbers against snprintf, the definition they
// must meet character for character.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/kernel/KernelZahlText.h"

namespace {

std::string Eigen(float v, int breite, int stellen)
{
    char puffer[64];
    char* e = KernelFestkomma(puffer, v, breite, stellen);
    return std::string(puffer, static_cast<size_t>(e - puffer));
}

std::string Bibliothek(float v, int breite, int stellen)
{
    char puffer[128];
    std::snprintf(puffer, sizeof puffer, "%*.*f", breite, stellen, static_cast<double>(v));
    return puffer;
}

float AusBits(uint32_t b)
{
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

const struct {
    int breite, stellen;
} kFormate[] = { { 6, 1 }, { 9, 3 }, { 7, 2 }, { 1, 1 }, { 12, 3 } };

} // namespace

TEST(KernelZahlText, EdgeCasesAsTheLibraryWritesThem)
{
    const float werte[] = { 0.0f, -0.0f, 0.05f, -0.05f, 0.25f, 0.35f, 0.125f, 0.375f, 2.5f, -2.5f, 0.0625f,
        -0.0004f, -0.00049f, 0.0005f, 0.00049999f, 999.95f, 9999.95f, 99999.95f, 1e15f, 9.999999e14f, -1e15f,
        3.4028235e38f, -3.4028235e38f, 1e-45f, -1e-45f, 1.17549435e-38f, 16777216.0f, 16777217.0f,
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN() };
    for (float v : werte)
        for (const auto& f : kFormate)
            EXPECT_EQ(Eigen(v, f.breite, f.stellen), Bibliothek(v, f.breite, f.stellen)) << v;
}

TEST(KernelZahlText, ExactTiesRoundToEvenAsTheLibraryDoes)
{
    // k + 1/2 at the last place: exact in binary only where 10^stellen
    // divides into a power of two, e.g. x.5, x.25, x.125 with 0, 1, 2
    // decimals and their neighbours.
    for (int stellen = 1; stellen <= 3; ++stellen) {
        const double ulp = std::pow(10.0, -stellen);
        for (int k = -20000; k <= 20000; ++k) {
            const float mitte = static_cast<float>((k + 0.5) * ulp);
            for (float v : { mitte, std::nextafter(mitte, 1e30f), std::nextafter(mitte, -1e30f) })
                ASSERT_EQ(Eigen(v, 9, stellen), Bibliothek(v, 9, stellen)) << v;
        }
        for (float v :
            { 0.5f, 1.5f, 2.5f, 0.25f, 0.75f, 1.25f, 0.125f, 0.625f, 1.875f, 4096.125f, 4096.375f })
            for (float s : { v, -v })
                ASSERT_EQ(Eigen(s, 9, stellen), Bibliothek(s, 9, stellen)) << s;
    }
}

TEST(KernelZahlText, RandomFloatsOfEveryMagnitude)
{
    // Every bit pattern below 1e15 (beyond, snprintf writes the number).
    std::mt19937 zufall(3);
    for (int i = 0; i < 400000;) {
        const float v = AusBits(zufall());
        if (!(std::fabs(v) < 1e15f))
            continue;
        const auto& f = kFormate[i++ % 3];
        ASSERT_EQ(Eigen(v, f.breite, f.stellen), Bibliothek(v, f.breite, f.stellen)) << std::hexfloat << v;
    }
    // The range of pressures, times and pressure changes of a report.
    std::uniform_real_distribution<float> druck(-3000.0f, 3000.0f);
    for (int i = 0; i < 400000; ++i) {
        const float v = druck(zufall);
        const auto& f = kFormate[i % 3];
        ASSERT_EQ(Eigen(v, f.breite, f.stellen), Bibliothek(v, f.breite, f.stellen)) << std::hexfloat << v;
    }
}
