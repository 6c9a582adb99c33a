#pragma once
// The model's block loop, written once for every lane type: W neighbouring
// times in the lanes of V (double for one). Every lane does the operations
// of the one-value loop, so the results do not depend on the lane type.
//
// Uses no library template, so that it can be included, with internal
// linkage, in a function compiled for another instruction set.
#include <cstring>

#include "core/kernel/EiAbleitung.h"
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

// Lanes of doubles in V (V may be double itself, one lane).
template <class V> constexpr int kSpuren = sizeof(V) / sizeof(double); // NOLINT(bugprone-sizeof-expression)

// What the entries of one until-time share in a group of lanes.
template <class V> struct Zeitpunkt {
    using M = decltype(V() > 0.0);
    V kehrwert; // 1 / (t - t_j), 0 where not positive
    M positiv; // t - t_j > 0
    bool irgendein; // in any lane
};

// The until-times seen from the lanes' times tv; computed once per group, as
// many entries share an until-time.
template <class V>
KORVELIN_INLINE void ZeitpunkteRechnen(const ModellBlockDaten& d, V tv, int nZeiten, Zeitpunkt<V>* zp)
{
    using namespace kernel_ei;
    for (int z = 0; z < nZeiten; ++z) {
        Zeitpunkt<V>& x = zp[z];
        const V dt = tv - d.zeiten[z];
        x.positiv = dt > 0.0;
        x.irgendein = Irgendein(x.positiv);
        if (x.irgendein)
            x.kehrwert = Waehle(x.positiv, V(1.0 / Waehle(x.positiv, dt, Voll<V>(1.0))), Voll<V>(0.0));
    }
}

// One well over its rate changes: seK = sum of dq Ei, sueK = sum of dq u Ei';
// suet gathers dq u Ei' / (t - t_j) over all wells when the time derivative
// is asked for. Lanes before an until-time add nothing.
template <class V>
KORVELIN_INLINE void BohrungSummieren(
    const ModellBlockDaten& d, const ModellBlockBohrung& b, const Zeitpunkt<V>* zp, V& seK, V& sueK, V& suet)
{
    using namespace kernel_ei;
    const double grr = d.g * b.rr;
    seK = Voll<V>(0.0);
    sueK = Voll<V>(0.0);
    for (int32_t j = b.erster; j < b.ende; ++j) {
        const ModellBlockEintrag& e = d.eintraege[j];
        const Zeitpunkt<V>& x = zp[e.zeit];
        if (!x.irgendein)
            continue;
        const V u = grr * x.kehrwert;
        V ei, uei;
        EiMitAbleitungVektor(u, x.positiv, ei, uei);
        seK = Waehle(x.positiv, V(seK + e.dq * ei), seK);
        const V dUei = e.dq * uei;
        sueK = Waehle(x.positiv, V(sueK + dUei), sueK);
        if (d.aus.dZeit)
            suet = Waehle(x.positiv, V(suet + dUei * x.kehrwert), suet);
    }
}

// Stores the first `bis` lanes of v at ziel[ab ..]; nothing when ziel is not
// asked for. Padded lanes are never stored.
template <class V> KORVELIN_INLINE void Ausgeben(V v, double* ziel, int ab, int bis)
{
    if (!ziel)
        return;
    alignas(64) double w[kSpuren<V>];
    Ablegen(v, w);
    for (int i = 0; i < bis; ++i)
        ziel[ab + i] = w[i];
}

// The sums of one group of lanes at the times tv (group g of the block, bis
// lanes of it real), and from them the columns that are asked for.
template <class V>
KORVELIN_INLINE void GruppeRechnen(const ModellBlockDaten& d, V tv, const Zeitpunkt<V>* zp, int g, int bis)
{
    using namespace kernel_ei;
    constexpr int W = kSpuren<V>;
    const ModellBlockAusgabe& a = d.aus;
    V se = Voll<V>(0.0); // sum of dq Ei
    V sue = Voll<V>(0.0); // sum of dq u Ei'
    V suet = Voll<V>(0.0); // sum of dq u Ei' / (t - t_j)
    V gruppe[kModellMaxPuls];
    for (int i = 0; i < kModellMaxPuls; ++i)
        gruppe[i] = Voll<V>(0.0);
    for (int k = 0; k < d.nBohrungen; ++k) {
        const ModellBlockBohrung& b = d.bohrungen[k];
        V seK, sueK;
        BohrungSummieren(d, b, zp, seK, sueK, suet);
        se = se + seK;
        sue = sue + sueK;
        if (b.gruppe >= 0 && b.gruppe < kModellMaxPuls && d.gruppeGefragt[b.gruppe])
            gruppe[b.gruppe] = gruppe[b.gruppe] + sueK * (1.0 / b.rr);
        if (a.beitraege) {
            alignas(64) double w[W];
            Ablegen(V(-d.A * seK), w);
            for (int i = 0; i < bis; ++i)
                a.beitraege[static_cast<long>(g * W + i) * d.nBohrungen + k] = w[i];
        }
    }
    const int ab = g * W;
    Ausgeben(V((d.p0 + d.trend * tv) - d.A * se), a.p, ab, bis);
    Ausgeben(V(d.A * (se + sue)), a.dLnK, ab, bis);
    Ausgeben(V(-d.A * sue), a.dLnPhiC, ab, bis);
    Ausgeben(V(d.trend + d.A * suet), a.dZeit, ab, bis);
    for (int i = 0; i < a.nAbstand; ++i) {
        const int gi = a.abstandGruppe[i];
        Ausgeben(V((-2.0 * d.A * d.abstand[gi]) * gruppe[gi]), a.dAbstand[i], ab, bis);
    }
}

// The block of n <= kModellBlock times t in groups of W neighbouring times.
template <class V> KORVELIN_INLINE void Rechnen(const ModellBlockDaten& d, const double* t, int n)
{
    constexpr int W = kSpuren<V>;
    static_assert(kModellBlock % W == 0);
    const int gruppen = (n + W - 1) / W;
    // The block padded to whole vectors with its last time; padded lanes are
    // never stored.
    alignas(64) double zeit[kModellBlock];
    for (int s = 0; s < gruppen * W; ++s)
        zeit[s] = t[s < n ? s : n - 1];

    Zeitpunkt<V> zp[kModellMaxZeiten];
    const int nZeiten = d.nZeiten < kModellMaxZeiten ? d.nZeiten : kModellMaxZeiten;
    for (int g = 0; g < gruppen; ++g) {
        const V tv = Laden<V>(zeit + static_cast<std::size_t>(g) * W);
        ZeitpunkteRechnen(d, tv, nZeiten, zp);
        GruppeRechnen(d, tv, zp, g, W < n - g * W ? W : n - g * W);
    }
}

} // namespace modell_block
