// The block loop of the kernel with eight steps in the lanes of one AVX-512
// register. The whole file is compiled for AVX-512 F and DQ (a pragma, not a
// build flag), and it is only called after the processor has been asked for
// them. Everything it defines has internal linkage and it uses no library
// template, so none of its code can stand in for code of another file.
//
// The masks of AVX-512 are bit masks, not vectors: the lane types here wrap
// the registers and give the operations that core/kernel/KernelEi.h writes with
// operators, so that the lanes do exactly the operations of the one-value
// Ei.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "core/kernel/KernelDaten.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)

// The intrinsics' own "undefined" registers set off this warning inside
// the compiler's headers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq")

namespace {

#include "core/kernel/KernelBlock.h"

} // namespace

namespace {
namespace kernel_ei {

// A mask of eight lanes.
struct K8 {
    __mmask8 m;
};
KORVELIN_INLINE K8 operator&(K8 a, K8 b)
{
    return { static_cast<__mmask8>(a.m & b.m) };
}
KORVELIN_INLINE K8 operator|(K8 a, K8 b)
{
    return { static_cast<__mmask8>(a.m | b.m) };
}
KORVELIN_INLINE K8 operator~(K8 a)
{
    return { static_cast<__mmask8>(~a.m) };
}
KORVELIN_INLINE bool Irgendein(K8 a)
{
    return a.m != 0;
}

// Eight 64-bit bit patterns; arithmetic by the compiler's vector operators.
typedef uint64_t U8 __attribute__((vector_size(64)));
typedef double D8 __attribute__((vector_size(64)));
typedef float F8 __attribute__((vector_size(32)));
struct Z8i {
    U8 v;
};
KORVELIN_INLINE Z8i operator+(Z8i a, Z8i b)
{
    return { a.v + b.v };
}
KORVELIN_INLINE Z8i operator+(Z8i a, int b)
{
    return { a.v + static_cast<uint64_t>(b) };
}
KORVELIN_INLINE Z8i operator-(Z8i a, Z8i b)
{
    return { a.v - b.v };
}
KORVELIN_INLINE Z8i operator&(Z8i a, Z8i b)
{
    return { a.v & b.v };
}
KORVELIN_INLINE Z8i operator<<(Z8i a, int n)
{
    return { a.v << n };
}
KORVELIN_INLINE Z8i operator>>(Z8i a, int n)
{
    return { a.v >> n };
}

// Eight doubles. Comparisons are ordered and quiet, as the C++ operators on
// double are (false for NaN).
struct Z8 {
    D8 v;
};
KORVELIN_INLINE Z8 D(double c)
{
    return { D8 { c, c, c, c, c, c, c, c } };
}
KORVELIN_INLINE Z8 operator+(Z8 a, Z8 b)
{
    return { a.v + b.v };
}
KORVELIN_INLINE Z8 operator-(Z8 a, Z8 b)
{
    return { a.v - b.v };
}
KORVELIN_INLINE Z8 operator*(Z8 a, Z8 b)
{
    return { a.v * b.v };
}
KORVELIN_INLINE Z8 operator/(Z8 a, Z8 b)
{
    return { a.v / b.v };
}
KORVELIN_INLINE Z8 operator+(Z8 a, double b)
{
    return { a.v + b };
}
KORVELIN_INLINE Z8 operator-(Z8 a, double b)
{
    return { a.v - b };
}
KORVELIN_INLINE Z8 operator*(Z8 a, double b)
{
    return { a.v * b };
}
KORVELIN_INLINE Z8 operator/(Z8 a, double b)
{
    return { a.v / b };
}
KORVELIN_INLINE Z8 operator+(double a, Z8 b)
{
    return { a + b.v };
}
KORVELIN_INLINE Z8 operator-(double a, Z8 b)
{
    return { a - b.v };
}
KORVELIN_INLINE Z8 operator*(double a, Z8 b)
{
    return { a * b.v };
}
KORVELIN_INLINE Z8 operator/(double a, Z8 b)
{
    return { a / b.v };
}
KORVELIN_INLINE Z8 operator-(Z8 a)
{
    return { -a.v };
}
KORVELIN_INLINE __m512d R(Z8 a)
{
    return (__m512d)a.v;
}
KORVELIN_INLINE K8 operator<(Z8 a, Z8 b)
{
    return { _mm512_cmp_pd_mask(R(a), R(b), _CMP_LT_OQ) };
}
KORVELIN_INLINE K8 operator>(Z8 a, Z8 b)
{
    return { _mm512_cmp_pd_mask(R(a), R(b), _CMP_GT_OQ) };
}
KORVELIN_INLINE K8 operator<=(Z8 a, Z8 b)
{
    return { _mm512_cmp_pd_mask(R(a), R(b), _CMP_LE_OQ) };
}
KORVELIN_INLINE K8 operator>=(Z8 a, Z8 b)
{
    return { _mm512_cmp_pd_mask(R(a), R(b), _CMP_GE_OQ) };
}
KORVELIN_INLINE K8 operator==(Z8 a, Z8 b)
{
    return { _mm512_cmp_pd_mask(R(a), R(b), _CMP_EQ_OQ) };
}
KORVELIN_INLINE K8 operator<(Z8 a, double b)
{
    return a < D(b);
}
KORVELIN_INLINE K8 operator>(Z8 a, double b)
{
    return a > D(b);
}
KORVELIN_INLINE K8 operator<=(Z8 a, double b)
{
    return a <= D(b);
}
KORVELIN_INLINE K8 operator>=(Z8 a, double b)
{
    return a >= D(b);
}
KORVELIN_INLINE K8 operator==(Z8 a, double b)
{
    return a == D(b);
}

KORVELIN_INLINE Z8 Waehle(K8 m, Z8 a, Z8 b)
{
    return { (D8)_mm512_mask_blend_pd(m.m, R(b), R(a)) };
}

template <> struct Art<Z8> {
    using B = Z8i;
    static KORVELIN_INLINE Z8i Bits(Z8 x) { return { (U8)x.v }; }
    static KORVELIN_INLINE Z8 AusBits(Z8i b) { return { (D8)b.v }; }
};
template <> struct VollVon<Z8> {
    static KORVELIN_INLINE Z8 Wert(double c) { return D(c); }
};
template <> struct VollVon<Z8i> {
    static KORVELIN_INLINE Z8i Wert(uint64_t c) { return { U8 { c, c, c, c, c, c, c, c } }; }
};

} // namespace kernel_ei

// Eight steps: times in, pressure changes out.
struct Lanes8 {
    using V = kernel_ei::Z8;
    using F8 = kernel_ei::F8;
    using D8 = kernel_ei::D8;
    static constexpr int W = 8;
    // t - bis in single precision, then exactly in double.
    static KORVELIN_INLINE V Lade(const float* t, float bis)
    {
        return { (D8)_mm512_cvtps_pd(_mm256_sub_ps(_mm256_loadu_ps(t), _mm256_set1_ps(bis))) };
    }
    static KORVELIN_INLINE void AlsFloat(V x, float* aus)
    {
        _mm256_storeu_ps(aus, _mm512_cvtpd_ps((__m512d)x.v));
    }
    // summe + x in single precision.
    static KORVELIN_INLINE void AlsFloatDazu(V x, float* summe)
    {
        _mm256_storeu_ps(summe, _mm256_add_ps(_mm256_loadu_ps(summe), _mm512_cvtpd_ps((__m512d)x.v)));
    }
    static constexpr bool kFma = true;
    // a b + c rounded once.
    static KORVELIN_INLINE V Fma(V a, V b, V c)
    {
        return { (D8)_mm512_fmadd_pd((__m512d)a.v, (__m512d)b.v, (__m512d)c.v) };
    }
};

// Sixteen steps: two registers side by side, two independent chains of
// dependent operations for the processor to overlap.
using Lanes16 = kernel_block::Doppelt<Lanes8>;

} // namespace

void KernelBlockAvx512(const KernelBlockDaten& d, const float* t, int n, float* p, float* dp, int spalten)
{
    kernel_block::Rechnen<Lanes16>(d, t, n, p, dp, spalten);
}

void KernelEiAvx512(const double* u, double* ei, int n)
{
    using kernel_ei::Z8;
    for (int i = 0; i + 8 <= n; i += 8) {
        Z8 x;
        std::memcpy(&x, u + i, sizeof x);
        const Z8 e = kernel_ei::EiVektor(x, kernel_ei::K8 { 0xff });
        std::memcpy(ei + i, &e, sizeof e);
    }
}

void KernelQuotientAvx512(const double* a, const double* b, double* q, int n)
{
    using kernel_ei::Z8;
    for (int i = 0; i + 8 <= n; i += 8) {
        Z8 x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        const Z8 e = kernel_block::Quotient<Lanes8>(x, y, Z8(1.0 / y));
        std::memcpy(q + i, &e, sizeof e);
    }
}

#pragma GCC pop_options

#else

void KernelBlockAvx512(const KernelBlockDaten&, const float*, int, float*, float*, int) { }
void KernelEiAvx512(const double*, double*, int) { }
void KernelQuotientAvx512(const double*, const double*, double*, int) { }

#endif
