// The step times by jumps where the chain advances evenly are the chain of
// single-precision additions itself, bit for bit: over binade boundaries,
// at ties (a step of exactly half an ulp beyond a multiple), where the step
// stops advancing the time, and from starts at zero, negative or tiny.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "core/kernel/Zeitkette.h"

namespace {

uint32_t Bits(float x)
{
    uint32_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

void WieDieKette(float t0, float schritt, int n)
{
    std::vector<float> gesprungen(static_cast<size_t>(n));
    zeitkette::Fuellen(t0, schritt, n, gesprungen.data());
    float t = t0;
    for (int s = 0; s < n; ++s) {
        ASSERT_EQ(Bits(gesprungen[s]), Bits(t))
            << "start " << t0 << ", step " << schritt << ", step no. " << s;
        t = t + schritt;
    }
}

// The steps of the run's own loop up to ende: how many, and the last time.
int64_t Zaehlen(float t, float schritt, float ende, float& letzte)
{
    int64_t n = 0;
    for (bool weiter = t <= ende; weiter;) {
        ++n;
        letzte = t;
        const float naechste = t + schritt;
        weiter = naechste > t && naechste <= ende;
        t = naechste;
    }
    return n;
}

} // namespace

TEST(Zeitkette, JumpsGiveTheChainOfAdditions)
{
    struct Fall {
        float start, schritt;
        int n;
    };
    const Fall faelle[] = {
        { 0.0f, 0.01f, 200000 }, // over many binades from zero
        { 0.0f, 0.1f, 20000 }, { 0.0f, 1.0f / 3.0f, 20000 }, { 3.75f, 0.25f, 5000 },
        { 2047.5f, 0x1p-12f, 3000 }, // the step is one ulp below 2048, half of one above: a tie
        { 0x1p24f - 8.0f, 1.0f, 40 }, // 1 is half an ulp from 2^24 on
        { 0x1p24f - 8.0f, 3.0f, 40 }, // 3 = 1.5 ulp: ties that round to even
        { 1e7f, 0.01f, 100 }, // below half an ulp: the time stands still
        { -5.0f, 0.3f, 200 }, // through zero from below
        { 1e-30f, 1e-31f, 3000 }, // tiny
        { 0.0f, 0x1p-149f, 100 }, // subnormal steps
        { 3e38f, 1e37f, 20 }, // up to infinity
    };
    for (const Fall& f : faelle)
        WieDieKette(f.start, f.schritt, f.n);

    std::mt19937 zufall(26);
    std::uniform_real_distribution<double> exponent(-12.0, 8.0);
    for (int i = 0; i < 400; ++i) {
        const float start = static_cast<float>(std::pow(10.0, exponent(zufall))) * (i % 7 == 0 ? 0.0f : 1.0f);
        const float schritt = static_cast<float>(std::pow(10.0, exponent(zufall) - 2.0));
        WieDieKette(start, schritt, 4000);
    }
}

TEST(Zeitkette, TheRoomForJumpsEndsAtTheEndTimeAndTheBinade)
{
    // Jumping through [start, ende] by Spielraum and single steps where it
    // gives none counts the steps of the loop and ends on its last time.
    struct Fall {
        float start, schritt, ende;
    };
    const Fall faelle[] = {
        { 0.0f, 0.01f, 1000.0f },
        { 0.0f, 0.1f, 1000.0f },
        { 0.0f, 0.5f, 1000.0f }, // the end time is a step time
        { 1.0f, 0.001f, 8.0f },
        { 4000.0f, 0x1p-12f, 5000.0f }, // a tie from 4096 on: the time stands still
        { 0.0f, 1.0f / 3.0f, 1e6f },
    };
    for (const Fall& f : faelle) {
        float erwartetLetzte = 0;
        const int64_t erwartet = Zaehlen(f.start, f.schritt, f.ende, erwartetLetzte);
        float t = f.start;
        float letzte = t;
        int64_t n = 0;
        zeitkette::Gleichschritt g;
        for (bool weiter = t <= f.ende; weiter;) {
            if (!g.Gilt(t))
                g = zeitkette::Von(t, f.schritt);
            const int64_t k = zeitkette::Spielraum(t, g, f.ende, INT64_MAX);
            if (k > 0) {
                n += k;
                t = static_cast<float>(static_cast<double>(t) + static_cast<double>(k) * g.d);
                continue;
            }
            ++n;
            letzte = t;
            const float naechste = t + f.schritt;
            weiter = naechste > t && naechste <= f.ende;
            t = naechste;
        }
        EXPECT_EQ(n, erwartet) << f.start << " " << f.schritt << " " << f.ende;
        EXPECT_EQ(Bits(letzte), Bits(erwartetLetzte)) << f.start << " " << f.schritt << " " << f.ende;
    }
}
