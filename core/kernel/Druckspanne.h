#pragma once
// The smallest and largest of a block's pressures, and whether all of them
// are in the run's range, in vector lanes where the processor has them.
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace druckspanne {

// True when every p[s] is above 0 and at most 2000 (NaN is not); lo and hi
// then also hold the smallest and largest of them and of their values
// before. Since no p is zero, equal values have equal bits, and the order in
// which they are compared does not matter.
inline bool ImBereich(const float* p, int n, float& lo, float& hi)
{
    int s = 0;
    bool gut = true;
    float l = lo;
    float h = hi;
#if defined(__SSE2__)
    __m128 vl = _mm_set1_ps(lo);
    __m128 vh = _mm_set1_ps(hi);
    __m128 ok = _mm_castsi128_ps(_mm_set1_epi32(-1));
    const __m128 null = _mm_setzero_ps();
    const __m128 grenze = _mm_set1_ps(2000.0f);
    for (; s + 4 <= n; s += 4) {
        const __m128 x = _mm_loadu_ps(p + s);
        ok = _mm_and_ps(ok, _mm_and_ps(_mm_cmpgt_ps(x, null), _mm_cmple_ps(x, grenze)));
        vl = _mm_min_ps(x, vl); // x < vl ? x : vl
        vh = _mm_max_ps(x, vh); // x > vh ? x : vh
    }
    gut = _mm_movemask_ps(ok) == 0xF;
    alignas(16) float al[4];
    alignas(16) float ah[4];
    _mm_store_ps(al, vl);
    _mm_store_ps(ah, vh);
    for (int i = 0; i < 4; ++i) {
        l = al[i] < l ? al[i] : l;
        h = h < ah[i] ? ah[i] : h;
    }
#endif
    for (; s < n; ++s) {
        const float x = p[s];
        gut = gut && x > 0.0f && x <= 2000.0f;
        l = x < l ? x : l;
        h = h < x ? x : h;
    }
    if (!gut)
        return false;
    lo = l;
    hi = h;
    return true;
}

} // namespace druckspanne
