#pragma once
// The model's block loop, written once for every lane type: W neighbouring
// times in the lanes of V (double for one). Every lane does the operations
// of the one-value loop, so the results do not depend on the lane type.
//
// Uses no library template, so that it can be included, with internal
// linkage, in a function compiled for another instruction set.
#include <cstring>

#include "fit/EiAbleitung.h"
#include "fit/ModellDaten.h"

namespace modell_block {

template <class V> KORVELIN_INLINE V Laden(const double* x)
{
    V v;
    std::memcpy(&v, x, sizeof v);
    return v;
}
template <class V> KORVELIN_INLINE void Ablegen(V v, double* x)
{
    std::memcpy(x, &v, sizeof v);
}

template <class V> KORVELIN_INLINE void Rechnen(const ModellBlockDaten& d, const double* t, int n)
{
    using namespace kernel_ei;
    using M = decltype(V() > 0.0);
    // Lanes of doubles in V (V may be double itself, one lane).
    constexpr int W = sizeof(V) / sizeof(double); // NOLINT(bugprone-sizeof-expression)
    static_assert(kModellBlock % W == 0);
    const int gruppen = (n + W - 1) / W;
    // The block padded to whole vectors with its last time; padded lanes are
    // never stored.
    alignas(64) double zeit[kModellBlock];
    for (int s = 0; s < gruppen * W; ++s)
        zeit[s] = t[s < n ? s : n - 1];

    // What the entries of one until-time share in a group of lanes.
    struct Zeitpunkt {
        V kehrwert; // 1 / (t - t_j), 0 where not positive
        M positiv; // t - t_j > 0
        bool irgendein; // in any lane
    };
    Zeitpunkt zp[kModellMaxZeiten];
    const int nZeiten = d.nZeiten < kModellMaxZeiten ? d.nZeiten : kModellMaxZeiten;
    const ModellBlockAusgabe& a = d.aus;

    for (int g = 0; g < gruppen; ++g) {
        const V tv = Laden<V>(zeit + static_cast<std::size_t>(g) * W);
        for (int z = 0; z < nZeiten; ++z) {
            Zeitpunkt& x = zp[z];
            const V dt = tv - d.zeiten[z];
            x.positiv = dt > 0.0;
            x.irgendein = Irgendein(x.positiv);
            if (x.irgendein)
                x.kehrwert = Waehle(x.positiv, V(1.0 / Waehle(x.positiv, dt, Voll<V>(1.0))), Voll<V>(0.0));
        }
        V se = Voll<V>(0.0); // sum of dq Ei
        V sue = Voll<V>(0.0); // sum of dq u Ei'
        V suet = Voll<V>(0.0); // sum of dq u Ei' / (t - t_j)
        V gruppe[kModellMaxPuls];
        for (int i = 0; i < kModellMaxPuls; ++i)
            gruppe[i] = Voll<V>(0.0);
        for (int k = 0; k < d.nBohrungen; ++k) {
            const ModellBlockBohrung& b = d.bohrungen[k];
            const double grr = d.g * b.rr;
            V seK = Voll<V>(0.0);
            V sueK = Voll<V>(0.0);
            for (int32_t j = b.erster; j < b.ende; ++j) {
                const ModellBlockEintrag& e = d.eintraege[j];
                const Zeitpunkt& x = zp[e.zeit];
                if (!x.irgendein)
                    continue;
                const V u = grr * x.kehrwert;
                V ei, uei;
                EiMitAbleitungVektor(u, x.positiv, ei, uei);
                seK = Waehle(x.positiv, V(seK + e.dq * ei), seK);
                const V dUei = e.dq * uei;
                sueK = Waehle(x.positiv, V(sueK + dUei), sueK);
                if (a.dZeit)
                    suet = Waehle(x.positiv, V(suet + dUei * x.kehrwert), suet);
            }
            se = se + seK;
            sue = sue + sueK;
            if (b.gruppe >= 0 && b.gruppe < kModellMaxPuls && d.gruppeGefragt[b.gruppe])
                gruppe[b.gruppe] = gruppe[b.gruppe] + sueK * (1.0 / b.rr);
            if (a.beitraege) {
                alignas(64) double w[W];
                Ablegen(V(-d.A * seK), w);
                for (int i = 0; i < W && g * W + i < n; ++i)
                    a.beitraege[static_cast<long>(g * W + i) * d.nBohrungen + k] = w[i];
            }
        }
        alignas(64) double w[W];
        const int bis = W < n - g * W ? W : n - g * W;
        auto aus = [&](V v, double* ziel) {
            if (!ziel)
                return;
            Ablegen(v, w);
            for (int i = 0; i < bis; ++i)
                ziel[g * W + i] = w[i];
        };
        aus(V((d.p0 + d.trend * tv) - d.A * se), a.p);
        aus(V(d.A * (se + sue)), a.dLnK);
        aus(V(-d.A * sue), a.dLnPhiC);
        aus(V(d.trend + d.A * suet), a.dZeit);
        for (int i = 0; i < a.nAbstand; ++i) {
            const int gi = a.abstandGruppe[i];
            aus(V((-2.0 * d.A * d.abstand[gi]) * gruppe[gi]), a.dAbstand[i]);
        }
    }
}

} // namespace modell_block
