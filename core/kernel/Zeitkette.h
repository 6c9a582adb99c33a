#pragma once
// The chain of step times t(i+1) = t(i) + schritt in single precision, by
// exact jumps where the chain is known to advance evenly.
//
// For t in a binade [2^e, 2^(e+1)) the floats there are multiples of one ulp.
// When t + schritt stays below 2^(e+1), the sum rounds to t + d with the same
// d for every such t, unless the part of schritt below one ulp is exactly
// half an ulp (then the rounding goes to the even neighbour, which depends on
// t). So, away from that tie, t(i+k) = t(i) + k d exactly, while t(i+k-1) + d
// stays below 2^(e+1): every such value is a multiple of the ulp below 2^24
// ulps, exact in a float and in the double that forms it.
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zeitkette {

// How the chain advances from any t in [unten, oben): the even increment d,
// or d = 0 where it does not advance evenly there (t not positive and
// normal, a tie, a step below half an ulp, a step not finite). Formed once
// per binade.
struct Gleichschritt {
    double d = 0.0;
    double unten = 0.0;
    double oben = 0.0;
    bool Gilt(float t) const { return t >= unten && t < oben; }
};

inline Gleichschritt Von(float t, float schritt)
{
    Gleichschritt g;
    if (!(schritt > 0.0f && schritt < 0x1p100f) || std::isnan(t)) {
        g.unten = -HUGE_VAL;
        g.oben = HUGE_VAL;
        return g;
    }
    if (!(t >= 0x1p-100f)) {
        g.unten = -HUGE_VAL;
        g.oben = 0x1p-100;
        return g;
    }
    if (!(t < 0x1p100f)) {
        g.unten = 0x1p100;
        g.oben = HUGE_VAL;
        return g;
    }
    int e = 0;
    std::frexp(t, &e); // t = m 2^e with 0.5 <= m < 1
    g.unten = std::ldexp(1.0, e - 1);
    g.oben = 2 * g.unten;
    const double ulp = std::ldexp(1.0, e - 24);
    // Exact: schritt and the ulp are floats, fmod of doubles is exact.
    if (std::fmod(static_cast<double>(schritt), ulp) == ulp / 2)
        return g;
    // Any float of the binade gives the same increment; g.unten is one.
    const float u = static_cast<float>(g.unten);
    const double d = static_cast<double>(u + schritt) - g.unten;
    if (d > 0.0 && g.unten + d < g.oben)
        g.d = d;
    return g;
}

// Steps of d from t that stay inside the binade and at or below ende: the
// largest k <= hoechstens with t + j d < oben and t + j d <= ende for every
// j <= k.
inline int64_t Spielraum(double t, const Gleichschritt& g, double ende, int64_t hoechstens)
{
    if (g.d <= 0.0 || hoechstens <= 0 || !(t >= g.unten && t < g.oben))
        return 0;
    // The bound, then checked exactly (the quotients may be off by one).
    double grenze = std::min(g.oben, std::nextafter(ende, HUGE_VAL));
    double k = std::floor((grenze - t) / g.d);
    if (!(k >= 0.0))
        return 0;
    k = std::min(k, static_cast<double>(hoechstens));
    while (k > 0 && !(t + k * g.d < g.oben && t + k * g.d <= ende))
        k -= 1;
    while (k < static_cast<double>(hoechstens) && t + (k + 1) * g.d < g.oben && t + (k + 1) * g.d <= ende)
        k += 1;
    return static_cast<int64_t>(k);
}

// t + j d for j = 1 .. k into out[0 .. k), eight at a time: every sum is
// exact (multiples of one ulp of t's binade, below its top), so adding d
// up gives the same as multiplying.
inline void Reihe(float t, double d, int k, float* out)
{
    const double t0 = t;
    int j = 0;
#if defined(__SSE2__)
    // Four independent sums of two, so that the additions overlap.
    __m128d a = _mm_set_pd(t0 + 2 * d, t0 + d);
    __m128d b = _mm_set_pd(t0 + 4 * d, t0 + 3 * d);
    __m128d c = _mm_set_pd(t0 + 6 * d, t0 + 5 * d);
    __m128d e = _mm_set_pd(t0 + 8 * d, t0 + 7 * d);
    const __m128d acht = _mm_set1_pd(8 * d);
    for (; j + 8 <= k; j += 8) {
        _mm_storeu_ps(out + j, _mm_movelh_ps(_mm_cvtpd_ps(a), _mm_cvtpd_ps(b)));
        _mm_storeu_ps(out + j + 4, _mm_movelh_ps(_mm_cvtpd_ps(c), _mm_cvtpd_ps(e)));
        a = _mm_add_pd(a, acht);
        b = _mm_add_pd(b, acht);
        c = _mm_add_pd(c, acht);
        e = _mm_add_pd(e, acht);
    }
#endif
    for (; j < k; ++j)
        out[j] = static_cast<float>(t0 + static_cast<double>(j + 1) * d);
}

// n times of the chain from t0 into out (out[0] = t0), the same as n - 1
// single-precision additions.
inline void Fuellen(float t0, float schritt, int n, float* out)
{
    int s = 0;
    float t = t0;
    Gleichschritt g = Von(t, schritt);
    while (s < n) {
        out[s] = t;
        if (!g.Gilt(t))
            g = Von(t, schritt);
        const int64_t k = Spielraum(t, g, HUGE_VAL, n - 1 - s);
        Reihe(t, g.d, static_cast<int>(k), out + s + 1);
        s += static_cast<int>(k);
        t = out[s];
        if (++s < n)
            t = t + schritt;
    }
}

} // namespace zeitkette
