#pragma once
// The block loop of the kernel for steps in vector lanes, written once for
// every lane type. L gives the type V of W doubles and how W floats are
// loaded into it and W doubles stored as floats. Every lane does exactly the
// operations of the one-value loop of KernelDruck::BlockSkalar: per well,
// per entry, per group of lanes, with the same order of sums.
//
// Uses no library template, so that it can be included, with internal
// linkage, in a file compiled for another instruction set.
#include <cstring>

#include "core/KernelDaten.h"
#include "core/KernelEi.h"

namespace kernel_block {

template <class L, bool Tage>
KORVELIN_INLINE void Rechnen(
    const KernelBlockDaten& d, const float* t, int n, float* p, float* dp, int spalten)
{
    using namespace kernel_ei;
    using V = typename L::V;
    constexpr int W = L::W;
    static_assert(kKernelBlock % W == 0);
    const int gruppen = (n + W - 1) / W;
    // The block padded to whole vectors with its last time; padded lanes are
    // never stored.
    alignas(64) float zeit[kKernelBlock];
    alignas(64) double S[kKernelBlock];
    alignas(64) float summe[kKernelBlock];
    alignas(64) float dpk[W];
    for (int s = 0; s < gruppen * W; ++s) {
        zeit[s] = t[s < n ? s : n - 1];
        summe[s] = 0.0f;
    }

    for (int k = 0; k < d.nBohrungen; ++k) {
        const KernelBohrung& b = d.bohrungen[k];
        for (int s = 0; s < gruppen * W; ++s)
            S[s] = 0.0;
        for (int32_t j = b.erster; j < b.ende; ++j) {
            const KernelEintrag& e = d.eintraege[j];
            // Groups before the first one with a positive time since the
            // entry's change are skipped: with ascending times they add
            // nothing; in any order the lanes stay masked all the same.
            int g = 0;
            while (g < gruppen && !Irgendein(V(L::Lade(zeit + g * W, e.bisVorher)) > 0.0))
                ++g;
            for (; g < gruppen; ++g) {
                const V dt = L::Lade(zeit + g * W, e.bisVorher); // t - until-time in single precision
                const auto positiv = dt > 0.0;
                // A factor of 1 leaves the product as it is.
                const V nenner = Tage ? V(d.eta36 * dt * d.F) : V(d.eta36 * dt);
                const V u = b.rr / nenner * 2500.0;
                const V ei = EiVektor(u, positiv);
                V s;
                std::memcpy(&s, S + g * W, sizeof s);
                s = Waehle(positiv, V(s - ei * e.dq), s);
                std::memcpy(S + g * W, &s, sizeof s);
            }
        }
        for (int g = 0; g < gruppen; ++g) {
            V s;
            std::memcpy(&s, S + g * W, sizeof s);
            L::AlsFloat(V(d.faktor * s / d.T), dpk);
            const int bis = W < n - g * W ? W : n - g * W;
            for (int i = 0; i < W; ++i)
                summe[g * W + i] += dpk[i];
            if (k < spalten)
                for (int i = 0; i < bis; ++i)
                    dp[(g * W + i) * spalten + k] = dpk[i];
        }
    }
    for (int s = 0; s < n; ++s) {
        for (int k = d.nBohrungen; k < spalten; ++k)
            dp[s * spalten + k] = 0.0f;
        // Left to right in single precision: (t * trend + start) + sum.
        float q = t[s] * d.trend;
        q = q + d.start;
        p[s] = q + summe[s];
    }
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
