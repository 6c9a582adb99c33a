#pragma once
// The exponential integral of the kernel, written once for one value and for
// a vector of values. Every function here is a fixed sequence of IEEE double
// operations (no fused multiply-add, no library call), so that a lane of a
// vector gives the same bits as the scalar function for the same argument:
// the kernel may then compute neighbouring time steps in vector lanes, on any
// processor, and still get the report of a plain one-value loop.
//
// A value type V is double, a GCC vector of doubles (vector_size), a Paar of
// such vectors, or a lane type of its own with the same operators (the
// AVX-512 registers of core/kernel/KernelVektor512.cpp); its mask type is bool, the
// vector of signed 64-bit integers that a comparison of two vectors gives, or
// the lane type's own. Lanes never influence each other: where a branch asks
// whether any lane needs a step, the other lanes compute it too and drop it,
// so every lane keeps the value of the scalar function for its argument.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__GNUC__)
#define KORVELIN_INLINE inline __attribute__((always_inline))
#else
#define KORVELIN_INLINE inline
#endif

// The vector functions are always inlined into the callers that are compiled
// for the vector width; their by-value ABI never matters.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace kernel_ei {

// --- what differs between one value and a vector ----------------------------

// Bit patterns of 2, 4 or 8 doubles (a typedef, since vector_size does not
// take a template-dependent size).
template <int N> struct BitVektor;
template <> struct BitVektor<4> {
    typedef uint64_t T __attribute__((vector_size(32)));
};
template <> struct BitVektor<8> {
    typedef uint64_t T __attribute__((vector_size(64)));
};

// Two vectors side by side: every operation is issued for both halves next
// to each other, so that the processor works on two independent chains of
// dependent operations at once (a wider generic vector would be split less
// well by the compiler).
template <class V> struct Paar {
    V a, b;
};
template <class T> struct IstPaar : std::false_type {
};
template <class V> struct IstPaar<Paar<V>> : std::true_type {
};

#define KORVELIN_PAAR_OP(op)                                                                                 \
    template <class V> KORVELIN_INLINE auto operator op(Paar<V> x, Paar<V> y)                                \
    {                                                                                                        \
        return Paar<decltype(x.a op y.a)> { x.a op y.a, x.b op y.b };                                        \
    }                                                                                                        \
    template <class V, class S, class = std::enable_if_t<std::is_arithmetic_v<S>>>                           \
    KORVELIN_INLINE auto operator op(Paar<V> x, S y)                                                         \
    {                                                                                                        \
        return Paar<decltype(x.a op y)> { x.a op y, x.b op y };                                              \
    }                                                                                                        \
    template <class V, class S, class = std::enable_if_t<std::is_arithmetic_v<S>>>                           \
    KORVELIN_INLINE auto operator op(S x, Paar<V> y)                                                         \
    {                                                                                                        \
        return Paar<decltype(x op y.a)> { x op y.a, x op y.b };                                              \
    }
KORVELIN_PAAR_OP(+)
KORVELIN_PAAR_OP(-)
KORVELIN_PAAR_OP(*)
KORVELIN_PAAR_OP(/)
KORVELIN_PAAR_OP(<)
KORVELIN_PAAR_OP(>)
KORVELIN_PAAR_OP(<=)
KORVELIN_PAAR_OP(>=)
KORVELIN_PAAR_OP(==)
KORVELIN_PAAR_OP(&)
KORVELIN_PAAR_OP(|)
KORVELIN_PAAR_OP(<<)
KORVELIN_PAAR_OP(>>)
#undef KORVELIN_PAAR_OP
template <class V> KORVELIN_INLINE Paar<V> operator-(Paar<V> x)
{
    return { -x.a, -x.b };
}
template <class V> KORVELIN_INLINE Paar<V> operator~(Paar<V> x)
{
    return { ~x.a, ~x.b };
}

template <class V> struct Art {
    static_assert(!std::is_arithmetic_v<V>, "one value: double only");
    using B = typename BitVektor<sizeof(V) / sizeof(double)>::T;
    static KORVELIN_INLINE B Bits(V x) { return (B)x; }
    static KORVELIN_INLINE V AusBits(B b) { return (V)b; }
};
template <class V> struct Art<Paar<V>> {
    using B = Paar<typename Art<V>::B>;
    static KORVELIN_INLINE B Bits(Paar<V> x) { return { Art<V>::Bits(x.a), Art<V>::Bits(x.b) }; }
    static KORVELIN_INLINE Paar<V> AusBits(B b) { return { Art<V>::AusBits(b.a), Art<V>::AusBits(b.b) }; }
};
template <> struct Art<double> {
    using B = uint64_t;
    static KORVELIN_INLINE uint64_t Bits(double x)
    {
        uint64_t b;
        std::memcpy(&b, &x, sizeof b);
        return b;
    }
    static KORVELIN_INLINE double AusBits(uint64_t b)
    {
        double x;
        std::memcpy(&x, &b, sizeof x);
        return x;
    }
};

// The same number in every lane; VollVon may be specialised for a lane type
// of its own.
template <class T> struct VollVon {
    template <class S> static KORVELIN_INLINE T Wert(S c)
    {
        T v = {};
        for (unsigned i = 0; i < sizeof(T) / sizeof(v[0]); ++i)
            v[i] = c;
        return v;
    }
};
template <class T, class S> KORVELIN_INLINE T Voll(S c)
{
    if constexpr (std::is_arithmetic_v<T>) {
        return T(c);
    } else if constexpr (IstPaar<T>::value) {
        using H = decltype(T::a);
        return T { Voll<H>(c), Voll<H>(c) };
    } else {
        return VollVon<T>::Wert(c);
    }
}

KORVELIN_INLINE double Waehle(bool m, double a, double b)
{
    return m ? a : b;
}
KORVELIN_INLINE bool Und(bool a, bool b)
{
    return a && b;
}
KORVELIN_INLINE bool Oder(bool a, bool b)
{
    return a || b;
}
KORVELIN_INLINE bool Nicht(bool a)
{
    return !a;
}
KORVELIN_INLINE bool Irgendein(bool a)
{
    return a;
}

template <class M, class V> KORVELIN_INLINE V Waehle(M m, V a, V b)
{
    return m ? a : b;
}
template <class M, class V> KORVELIN_INLINE Paar<V> Waehle(Paar<M> m, Paar<V> x, Paar<V> y)
{
    return { Waehle(m.a, x.a, y.a), Waehle(m.b, x.b, y.b) };
}
template <class M> KORVELIN_INLINE M Und(M a, M b)
{
    return a & b;
}
template <class M> KORVELIN_INLINE M Oder(M a, M b)
{
    return a | b;
}
template <class M> KORVELIN_INLINE M Nicht(M a)
{
    return ~a;
}
template <class M> KORVELIN_INLINE bool Irgendein(M a)
{
    // Halving the vector keeps this a few instructions.
    constexpr unsigned n = sizeof(M) / sizeof(a[0]);
    if constexpr (n == 8) {
        a = a | __builtin_shufflevector(a, a, 4, 5, 6, 7, 0, 1, 2, 3);
        a = a | __builtin_shufflevector(a, a, 2, 3, 0, 1, 6, 7, 4, 5);
        return (a[0] | a[1]) != 0;
    } else if constexpr (n == 4) {
        a = a | __builtin_shufflevector(a, a, 2, 3, 0, 1);
        return (a[0] | a[1]) != 0;
    } else {
        int64_t oder = 0;
        for (unsigned i = 0; i < n; ++i)
            oder |= a[i];
        return oder != 0;
    }
}
template <class M> KORVELIN_INLINE bool Irgendein(Paar<M> m)
{
    return Irgendein(M(m.a | m.b));
}

// --- exp and log ------------------------------------------------------------

constexpr double kLn2Hi = 0x1.62e42fefa0000p-1; // 36 bits: k * kLn2Hi is exact
constexpr double kLn2Lo = 0x1.cf79abc9e3b3ap-40; // ln 2 - kLn2Hi
constexpr double kSchieber = 0x1.8p52; // adding it rounds to an integer

// e^x for -708 <= x <= 709 (the kernel needs -155 <= x <= -0.26); the
// argument is clamped to that range. Reduction x = k ln2 + r with |r| <=
// ln2/2, k ln2 split so that x - k ln2_hi is exact; e^r = 1 + r + r^2 Q(r)
// with Q a near-minimax polynomial of degree 9 (Chebyshev fit, relative error
// 2.4e-16 of Q, below 0.03 ulp of e^r), evaluated by Estrin's scheme for a
// short dependency chain; 1 + r is summed with its rounding error; then the
// scaling by 2^k. Error below 1 ulp (tests/core/EiTest.cpp compares it with
// the C library).
// ExpImBereich is that core without the clamping, for -708 <= x <= 709
// only (outside it a lane's value is unspecified): the same bits there.
template <class V> KORVELIN_INLINE V ExpImBereich(V x)
{
    using A = Art<V>;
    using B = typename A::B;
    const V z = x * 1.4426950408889634074 + kSchieber;
    const V kd = z - kSchieber;
    const B k = A::Bits(z) - Voll<B>(Art<double>::Bits(kSchieber)); // k in two's complement
    const V rHi = x - kd * kLn2Hi; // exact
    const V r = rHi - kd * kLn2Lo;
    const V rLo = (rHi - r) - kd * kLn2Lo;
    const V r2 = r * r;
    const V r4 = r2 * r2;
    const V r8 = r4 * r4;
    const V p01 = 0x1.0000000000001p-1 + r * 0x1.5555555555556p-3;
    const V p23 = 0x1.5555555553d37p-5 + r * 0x1.11111111109a6p-7;
    const V p45 = 0x1.6c16c1789d1d7p-10 + r * 0x1.a01a01a7cebcdp-13;
    const V p67 = 0x1.a019b8ca26fcfp-16 + r * 0x1.71de0d85293b8p-19;
    const V p89 = 0x1.2891d4ffbb0f9p-22 + r * 0x1.af390ba7e6f47p-26;
    const V q = ((p01 + r2 * p23) + r4 * (p45 + r2 * p67)) + r8 * p89;
    const V p = r2 * q;
    const V sHi = 1.0 + r;
    const V sLo = (1.0 - sHi) + r; // exact, as |r| < 1
    const V e = sHi + (sLo + (rLo + p));
    return e * A::AusBits((k + 1023) << 52);
}

template <class V> KORVELIN_INLINE V Exp(V x)
{
    x = Waehle(x < -708.0, Voll<V>(-708.0), x);
    x = Waehle(x > 709.0, Voll<V>(709.0), x);
    return ExpImBereich(x);
}

// ln x. x = 2^e m with sqrt(1/2) <= m < sqrt(2) (a subnormal x is scaled by
// 2^54 first), f = m - 1 exact, s = f / (2 + f) and ln m = 2 atanh s =
// f - s (f - z P(z)), z = s^2 <= 0.0295, P a near-minimax polynomial of
// degree 6 for (2 atanh s - 2 s) / s^3 (Chebyshev fit, relative error 5e-16
// of P, far below an ulp of ln m), evaluated by Estrin's scheme; ln x =
// e ln2 + ln m. x = 0 gives -infinity, x < 0 and NaN give NaN, +infinity
// gives +infinity. Error below 1 ulp (compared with the C library in
// tests/core/EiTest.cpp).
// The core of Log for 2^-1022 <= x < infinity; with Korrektur, ekorr is
// subtracted from the exponent (0 leaves it as it is).
template <bool Korrektur, class V> KORVELIN_INLINE V LogNormal(V x, V ekorr)
{
    using A = Art<V>;
    using B = typename A::B;
    // Moves the boundary of the binade to sqrt(1/2).
    const B t = A::Bits(x) + Voll<B>(0x3ff0000000000000ULL - 0x3fe6a09e667f3bcdULL);
    // The biased exponent e as kSchieber + e, minus kSchieber + 1023: e - 1023, exact.
    V dk = A::AusBits((t >> 52) + Voll<B>(Art<double>::Bits(kSchieber))) - (kSchieber + 1023.0);
    if constexpr (Korrektur)
        dk = dk - ekorr;
    const V m = A::AusBits((t & Voll<B>(0x000fffffffffffffULL)) + Voll<B>(0x3fe6a09e667f3bcdULL));
    const V f = m - 1.0; // exact
    const V s = f / (2.0 + f);
    const V z = s * s;
    const V z2 = z * z;
    const V z4 = z2 * z2;
    const V p01 = 0x1.5555555555558p-1 + z * 0x1.99999999952d7p-2;
    const V p23 = 0x1.2492492df281ap-2 + z * 0x1.c71c62e3f11e6p-3;
    const V p45 = 0x1.7462b51cb66b1p-3 + z * 0x1.39fe51a7c18f9p-3;
    const V P = (p01 + z2 * p23) + z4 * (p45 + z2 * 0x1.2b5900de53b32p-3);
    const V R = z * P;
    return (dk * kLn2Hi + f) + (dk * kLn2Lo - s * (f - R));
}

template <class V> KORVELIN_INLINE V Log(V x)
{
    const auto normal = Und(x >= 0x1p-1022, x < __builtin_inf());
    if (!Irgendein(Nicht(normal)))
        return LogNormal<false>(x, x);
    const auto klein = x < 0x1p-1022; // subnormal, zero or negative
    const V xs = Waehle(klein, V(x * 0x1p54), x);
    const V ekorr = Waehle(klein, Voll<V>(54.0), Voll<V>(0.0));
    V ergebnis = LogNormal<true>(xs, ekorr);
    ergebnis = Waehle(x == 0.0, Voll<V>(-__builtin_inf()), ergebnis);
    ergebnis = Waehle(Nicht(x >= 0.0), Voll<V>(__builtin_nan("")), ergebnis); // x < 0 or NaN
    ergebnis = Waehle(x == __builtin_inf(), x, ergebnis);
    return ergebnis;
}

// --- the exponential integral E1 --------------------------------------------

// Coefficients of the rational approximation, held in single precision.
constexpr float kA1 = 8.5733287401f;
constexpr float kA2 = 18.0590169730f;
constexpr float kA3 = 8.6347608925f;
constexpr float kA4 = 0.2677737343f;
constexpr float kB1 = 9.5733223454f;
constexpr float kB2 = 25.6329561486f;
constexpr float kB3 = 21.0996530827f;
constexpr float kB4 = 3.9584969228f;
constexpr float kReiheBis = 0.26f;
constexpr float kRationalAb = 0.35f;
constexpr float kUebergang = 0.09f;
constexpr float kGenauigkeit = 1e-8f;
constexpr double kEuler = 0.577215665;
constexpr double kNull = 155.0; // above it E1 is returned as 0

// (-1)^(m+1) / (m m!), m = 1 .. 14, rounded once from the exact fraction.
constexpr double kGlied[15] = { 0.0, 1.0 / 1.0, -1.0 / 4.0, 1.0 / 18.0, -1.0 / 96.0, 1.0 / 600.0,
    -1.0 / 4320.0, 1.0 / 35280.0, -1.0 / 322560.0, 1.0 / 3265920.0, -1.0 / 36288000.0, 1.0 / 439084800.0,
    -1.0 / 5748019200.0, 1.0 / 80951270400.0, -1.0 / 1220496076800.0 };

// The rational value e^-u (u^4 + a1 u^3 + a2 u^2 + a3 u + a4) /
// (u (u^4 + b1 u^3 + b2 u^2 + b3 u + b4)) for 0.26 <= u <= 155, where e^-u
// needs no clamping (lanes outside that range give an unspecified value and
// are dropped by every caller; the one-value Ei never asks for them).
template <class V> KORVELIN_INLINE V EiRational(V u)
{
    const V u2 = u * u;
    const V u3 = u2 * u;
    const V u4 = u3 * u;
    const V zaehler = u4 + double(kA1) * u3 + double(kA2) * u2 + double(kA3) * u + double(kA4);
    const V nenner = u4 + double(kB1) * u3 + double(kB2) * u2 + double(kB3) * u + double(kB4);
    return ExpImBereich(-u) * zaehler / (u * nenner);
}

// Where the series stops. The term ratio |g_m| / S_m (S_m the sum up to
// and including g_m) grows with u, so the sum stops after term m exactly for
// u below the root of |g_m| = 1e-8 S_m (1e-8 as the single-precision value);
// kStopp[m] is that root rounded up to the next double (computed once with
// 60 digits), so u < kStopp[m] says "stopped at m or before" for every double
// u. Up to 0.35 the sum never needs more than 8 terms.
constexpr double kStopp[9] = { 0.0, 0.0, 0x1.5798edc65a9afp-25, 0x1.bcd97ab5b014bp-12, 0x1.42fc7734c4453p-7,
    0x1.9432dc451b876p-5, 0x1.10a131171dd5cp-3, 0x1.0d4eb61a9522bp-2, 0x1.bc8ef88292fd7p-2 };

// The coefficient of term m, or 0 where the sum stopped before it.
template <class V> KORVELIN_INLINE V Glied(V u, int m)
{
    return Waehle(u >= kStopp[m - 1], Voll<V>(kGlied[m]), Voll<V>(0.0));
}

// The series value -ln u - gamma + sum of (-1)^(m+1) u^m / (m m!) for
// 0 <= u <= 0.35: the sum stops after the first term whose magnitude is below
// 1e-8 of the running sum (the term included), decided exactly by kStopp;
// the terms it takes are summed as a polynomial in u by Estrin's scheme:
// u (a + u^2 b + u^4 (c + u^2 d)) with a, b, c, d the pairs of terms 1-2,
// 3-4, 5-6, 7-8.
//
// Where no lane of aktiv reaches term 7 (or 5), d (and c) are +0 in every
// lane that counts, and the shorter sum gives the same bits: u^2 * +0 is +0,
// and adding +0 leaves a value that is not -0 unchanged (none of these
// partial sums is -0 for u >= 0).
template <class V, class M> KORVELIN_INLINE V EiReihe(V u, M aktiv)
{
    const V u2 = u * u;
    const V a = 1.0 + u * kGlied[2];
    const V b = Glied(u, 3) + u * Glied(u, 4);
    V summe;
    if (!Irgendein(Und(aktiv, u >= kStopp[4]))) {
        summe = u * (a + u2 * b);
    } else {
        const V u4 = u2 * u2;
        const V c = Glied(u, 5) + u * Glied(u, 6);
        if (!Irgendein(Und(aktiv, u >= kStopp[6]))) {
            summe = u * ((a + u2 * b) + u4 * c);
        } else {
            const V d = Glied(u, 7) + u * Glied(u, 8);
            summe = u * ((a + u2 * b) + u4 * (c + u2 * d));
        }
    }
    return -Log(u) - kEuler + summe;
}

// Between 0.26 and 0.35: the series value blended linearly into the
// rational one.
template <class V> KORVELIN_INLINE V EiUebergang(V u, V reihe, V rational)
{
    return reihe + (rational - reihe) * (u - double(kReiheBis)) / double(kUebergang);
}

// E1 of every lane in aktiv (other lanes give an unspecified value); each
// lane gets the bits of the scalar Ei for its u.
template <class V, class M> KORVELIN_INLINE V EiVektor(V u, M aktiv)
{
    const auto unten = u < double(kReiheBis);
    const auto oben = u > double(kRationalAb);
    const auto gross = u > kNull;
    const V null = Voll<V>(0.0);
    // Neighbouring steps mostly share one method.
    if (!Irgendein(Und(aktiv, Nicht(unten))))
        return EiReihe(u, aktiv);
    if (!Irgendein(Und(aktiv, Nicht(oben))))
        return Waehle(gross, null, EiRational(u));
    const auto rational = Und(aktiv, Und(u >= double(kReiheBis), Nicht(gross)));
    const auto reihe = Und(aktiv, u <= double(kRationalAb));
    V r = null;
    if (Irgendein(rational))
        r = Waehle(rational, EiRational(u), null);
    V p = null;
    if (Irgendein(reihe))
        p = Waehle(reihe, EiReihe(u, reihe), null);
    V e = Waehle(oben, r, p);
    // The blend, also for NaN (neither below nor above).
    const auto mitte = Und(aktiv, Nicht(Oder(unten, oben)));
    if (Irgendein(mitte))
        e = Waehle(mitte, EiUebergang(u, p, r), e);
    return Waehle(gross, null, e);
}

} // namespace kernel_ei
