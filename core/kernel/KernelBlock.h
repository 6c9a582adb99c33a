#pragma once
// The block loop of the kernel for steps in vector lanes, written once for
// every lane type. L gives the type V of W doubles and how W floats are
// loaded into it and W doubles stored as floats. Every lane gets exactly the
// results of the one-value loop of KernelDruck::BlockSkalar, with the same
// order of sums: per group of lanes, per well, per entry. What the entries of
// one until-time share (t - until-time, the denominator of u) is formed once
// per group for all wells.
//
// Uses no library template, so that it can be included, with internal
// linkage, in a file compiled for another instruction set.
#include <cstring>

#include "core/kernel/KernelDaten.h"
#include "core/kernel/KernelEi.h"
#include "core/kernel/Konstanten.h"

namespace kernel_block {

// Lane types without a fused multiply-add divide for u as the one-value loop
// does; those with one (L::kFma) may take the quotient from a reciprocal
// shared by all wells, corrected to the same bits (see Quotient).
template <class L, class = void> struct HatFma {
    static constexpr bool wert = false;
};
template <class L> struct HatFma<L, decltype(void(L::kFma))> {
    static constexpr bool wert = L::kFma;
};

// Two lane groups of L side by side: every operation is issued for both,
// two independent chains of dependent operations for the processor to
// overlap.
template <class L> struct Doppelt {
    using V = kernel_ei::Paar<typename L::V>;
    static constexpr int W = 2 * L::W;
    static constexpr bool kFma = HatFma<L>::wert;
    static KORVELIN_INLINE V Lade(const float* t, float bis)
    {
        return { L::Lade(t, bis), L::Lade(t + L::W, bis) };
    }
    static KORVELIN_INLINE void AlsFloat(V x, float* aus)
    {
        L::AlsFloat(x.a, aus);
        L::AlsFloat(x.b, aus + L::W);
    }
    static KORVELIN_INLINE void AlsFloatDazu(V x, float* summe)
    {
        L::AlsFloatDazu(x.a, summe);
        L::AlsFloatDazu(x.b, summe + L::W);
    }
    static KORVELIN_INLINE V Fma(V a, V b, V c) { return { L::Fma(a.a, b.a, c.a), L::Fma(a.b, b.b, c.b) }; }
};

// a / b rounded to nearest, from y = 1/b rounded to nearest: q0 = a y is
// within an ulp of a / b, the remainder a - b q0 is exact in a fused
// multiply-add, and q0 + (a - b q0) y rounded once is the correctly rounded
// quotient (Markstein's theorem), provided nothing over- or underflows on
// the way: a and b between 2^-500 and 2^500, which the callers check.
template <class L, class V> KORVELIN_INLINE V Quotient(V a, V b, V y)
{
    const V q0 = a * y;
    const V r = L::Fma(-q0, b, a);
    return L::Fma(r, y, q0);
}

// What the entries of one until-time share in a group of lanes.
template <class V, class M> struct Zeitpunkt {
    V nenner; // ((3.6 eta) dt) F, as in u
    V kehrwert; // 1 / nenner, with a fused multiply-add
    M positiv; // dt > 0
    bool irgendein; // in any lane
    bool teilbar; // nenner in range for Quotient in every positive lane
};

// The shared values of every until-time for one group of lane times.
template <class L, bool Tage, class Z>
KORVELIN_INLINE void ZeitpunkteBilden(const KernelBlockDaten& d, const float* zeit, Z* zp, int nZeiten)
{
    using namespace kernel_ei;
    using V = typename L::V;
    for (int z = 0; z < nZeiten; ++z) {
        Z& x = zp[z];
        // t - until-time in single precision
        const V dt = L::Lade(zeit, d.zeiten[z]);
        x.positiv = dt > 0.0;
        // With ascending times the groups before the first positive one add
        // nothing; in any order the lanes stay masked all the same.
        x.irgendein = Irgendein(x.positiv);
        if (!x.irgendein)
            continue;
        // A factor of 1 leaves the product as it is.
        x.nenner = Tage ? V(d.eta36 * dt * d.F) : V(d.eta36 * dt);
        if constexpr (HatFma<L>::wert) {
            x.kehrwert = 1.0 / x.nenner;
            x.teilbar = !Irgendein(Und(x.positiv, Nicht(Und(x.nenner >= 0x1p-500, x.nenner <= 0x1p500))));
        }
    }
}

// The superposition sum of one well over its entries, in table order, in
// every lane.
template <class L, class Z>
KORVELIN_INLINE typename L::V BohrungSumme(const KernelBlockDaten& d, const KernelBohrung& b, const Z* zp)
{
    using namespace kernel_ei;
    using V = typename L::V;
    const bool rrTeilbar = b.rr >= 0x1p-500 && b.rr <= 0x1p500;
    const V rr = Voll<V>(b.rr);
    V s = Voll<V>(0.0);
    for (int32_t j = b.erster; j < b.ende; ++j) {
        const KernelEintrag& e = d.eintraege[j];
        const Z& x = zp[e.zeit];
        if (!x.irgendein)
            continue;
        V q;
        if constexpr (HatFma<L>::wert) {
            if (rrTeilbar && x.teilbar)
                q = Quotient<L>(rr, x.nenner, x.kehrwert);
            else
                q = rr / x.nenner;
        } else {
            q = rr / x.nenner;
        }
        const V u = q * kUFaktor;
        const V ei = EiVektor(u, x.positiv);
        s = Waehle(x.positiv, V(s - ei * e.dq), s);
    }
    return s;
}

// a / T, for lanes with a fused multiply-add from the reciprocal of T
// corrected to the division's bits (see Quotient) where a and T are in its
// range in every lane; zeros divide to zeros of the same sign either way.
template <class L, class V> KORVELIN_INLINE V DurchT(const KernelBlockDaten& d, V a, double kehrT)
{
    using namespace kernel_ei;
    if constexpr (HatFma<L>::wert) {
        constexpr double lo = 0x1p-500, hi = 0x1p500;
        const bool tTeilbar = d.T >= lo && d.T <= hi;
        const auto null = a == 0.0;
        const auto imBereich = Oder(null, Oder(Und(a >= lo, a <= hi), Und(a <= -lo, a >= -hi)));
        if (tTeilbar && !Irgendein(Nicht(imBereich))) {
            const V y = Voll<V>(kehrT);
            return Waehle(null, V(a * kehrT), Quotient<L>(a, Voll<V>(d.T), y));
        }
    }
    return a / d.T;
}

template <class L, bool Tage>
KORVELIN_INLINE void Rechnen(
    const KernelBlockDaten& d, const float* t, int n, float* p, float* dp, int spalten)
{
    using V = typename L::V;
    using M = decltype(V() > 0.0);
    constexpr int W = L::W;
    static_assert(kKernelBlock % W == 0);
    const int gruppen = (n + W - 1) / W;
    // The block padded to whole vectors with its last time; padded lanes are
    // never stored.
    alignas(64) float zeit[kKernelBlock];
    alignas(64) float summe[kKernelBlock];
    alignas(64) float dpk[W];
    std::memcpy(zeit, t, sizeof(float) * static_cast<std::size_t>(n));
    for (int s = n; s < gruppen * W; ++s)
        zeit[s] = t[n - 1];
    std::memset(summe, 0, sizeof(float) * static_cast<std::size_t>(gruppen * W));
    Zeitpunkt<V, M> zp[kKernelMaxZeiten];
    const double kehrT = 1.0 / d.T;
    const int nZeiten = d.nZeiten < kKernelMaxZeiten ? d.nZeiten : kKernelMaxZeiten;

    // Group by group; in each, well by well and entry by entry, so that every
    // lane sums exactly as the one-value loop does.
    for (int g = 0; g < gruppen; ++g) {
        ZeitpunkteBilden<L, Tage>(d, zeit + static_cast<std::size_t>(g) * W, zp, nZeiten);
        for (int k = 0; k < d.nBohrungen; ++k) {
            const V s = BohrungSumme<L>(d, d.bohrungen[k], zp);
            const V x = DurchT<L>(d, V(d.faktor * s), kehrT);
            // Added in single precision straight from the register: a copy
            // through memory would be read back wider than it was stored.
            L::AlsFloatDazu(x, summe + static_cast<std::size_t>(g) * W);
            if (k < spalten) {
                L::AlsFloat(x, dpk);
                const int bis = W < n - g * W ? W : n - g * W;
                for (int i = 0; i < bis; ++i)
                    dp[(g * W + i) * spalten + k] = dpk[i];
            }
        }
    }
    if (spalten > d.nBohrungen)
        for (int s = 0; s < n; ++s)
            for (int k = d.nBohrungen; k < spalten; ++k)
                dp[s * spalten + k] = 0.0f;
    // Left to right in single precision: (t * trend + start) + sum, a
    // whole group at a time (for the compiler's vectors).
    alignas(64) float druck[kKernelBlock];
    for (int g = 0; g < gruppen; ++g)
        for (int i = 0; i < W; ++i) {
            float q = zeit[g * W + i] * d.trend;
            q = q + d.start;
            druck[g * W + i] = q + summe[g * W + i];
        }
    std::memcpy(p, druck, sizeof(float) * static_cast<std::size_t>(n));
}

template <class L>
KORVELIN_INLINE void Rechnen(
    const KernelBlockDaten& d, const float* t, int n, float* p, float* dp, int spalten)
{
    if (d.F == 1.0)
        Rechnen<L, false>(d, t, n, p, dp, spalten);
    else
        Rechnen<L, true>(d, t, n, p, dp, spalten);
}

} // namespace kernel_block
