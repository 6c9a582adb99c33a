#pragma once
// The kernel's exponential integral together with its derivative, for one
// value and for a vector of values (the value types of core/kernel/KernelEi.h).
//
// The derivative is that of the function the kernel actually computes, piece
// by piece, not the -e^-u / u of the exact E1 (the two differ by up to 6e-4
// between 0.26 and 1, where the rational form is used outside its range):
// - series  P = -ln u - gamma + sum g_m u^m (the terms the stopping rule
//   takes at u):  u P' = -1 + sum m g_m u^m;
// - rational R = e^-u N(u) / (u D(u)):  u R' = R (u N'/N - u D'/D - u - 1);
// - blend  E = P + (R - P) w, w = (u - 0.26) / 0.09:
//   u E' = u P' + (u R' - u P') w + u (R - P) / 0.09;
// - above 155 both are 0.
// What is returned is u E'(u) rather than E'(u): every derivative of the
// model is a multiple of it, and it needs no division by u.
//
// At the points where the series takes one more term (and at 0.26 and 0.35)
// the function itself has steps of below 1e-8 of its value (kinks at 0.26
// and 0.35); the derivative is that of the piece the point belongs to.
//
// Like KernelEi.h: plain IEEE operations only, so that a lane gives the bits
// of the one-value function.
#include "core/kernel/KernelEi.h"

namespace kernel_ei {

// u P'(u) of the series, the sum stopping where EiReihe's does.
template <class V, class M> KORVELIN_INLINE V EiReiheAbleitung(V u, M aktiv)
{
    // m g_m as the coefficient, 0 where the sum stopped before term m.
    auto glied = [&](int m) { return Waehle(u >= kStopp[m - 1], Voll<V>(m * kGlied[m]), Voll<V>(0.0)); };
    const V u2 = u * u;
    const V a = 1.0 + u * (2 * kGlied[2]);
    const V b = glied(3) + u * glied(4);
    V summe;
    if (!Irgendein(Und(aktiv, u >= kStopp[4]))) {
        summe = u * (a + u2 * b);
    } else {
        const V u4 = u2 * u2;
        const V c = glied(5) + u * glied(6);
        if (!Irgendein(Und(aktiv, u >= kStopp[6]))) {
            summe = u * ((a + u2 * b) + u4 * c);
        } else {
            const V d = glied(7) + u * glied(8);
            summe = u * ((a + u2 * b) + u4 * (c + u2 * d));
        }
    }
    return summe - 1.0;
}

// The rational value (the bits of EiRational) and u R'(u).
template <class V> KORVELIN_INLINE void EiRationalAbleitung(V u, V& r, V& ur)
{
    const V u2 = u * u;
    const V u3 = u2 * u;
    const V u4 = u3 * u;
    const V zaehler = u4 + double(kA1) * u3 + double(kA2) * u2 + double(kA3) * u + double(kA4);
    const V nenner = u4 + double(kB1) * u3 + double(kB2) * u2 + double(kB3) * u + double(kB4);
    r = Exp(-u) * zaehler / (u * nenner);
    // u N'(u) and u D'(u).
    const V uz = 4.0 * u4 + (3.0 * double(kA1)) * u3 + (2.0 * double(kA2)) * u2 + double(kA3) * u;
    const V un = 4.0 * u4 + (3.0 * double(kB1)) * u3 + (2.0 * double(kB2)) * u2 + double(kB3) * u;
    ur = r * (((uz / zaehler - un / nenner) - u) - 1.0);
}

// E(u) and u E'(u) of every lane in aktiv (other lanes give unspecified
// values); e has the bits of EiVektor (and of the one-value Ei).
template <class V, class M> KORVELIN_INLINE void EiMitAbleitungVektor(V u, M aktiv, V& e, V& ue)
{
    const auto unten = u < double(kReiheBis);
    const auto oben = u > double(kRationalAb);
    const auto gross = u > kNull;
    const V null = Voll<V>(0.0);
    if (!Irgendein(Und(aktiv, Nicht(unten)))) {
        e = EiReihe(u, aktiv);
        ue = EiReiheAbleitung(u, aktiv);
        return;
    }
    if (!Irgendein(Und(aktiv, Nicht(oben)))) {
        V r, ur;
        EiRationalAbleitung(u, r, ur);
        e = Waehle(gross, null, r);
        ue = Waehle(gross, null, ur);
        return;
    }
    const auto rational = Und(aktiv, Und(u >= double(kReiheBis), Nicht(gross)));
    const auto reihe = Und(aktiv, u <= double(kRationalAb));
    V r = null, ur = null;
    if (Irgendein(rational)) {
        V rr, urr;
        EiRationalAbleitung(u, rr, urr);
        r = Waehle(rational, rr, null);
        ur = Waehle(rational, urr, null);
    }
    V p = null, up = null;
    if (Irgendein(reihe)) {
        p = Waehle(reihe, EiReihe(u, reihe), null);
        up = Waehle(reihe, EiReiheAbleitung(u, reihe), null);
    }
    e = Waehle(oben, r, p);
    ue = Waehle(oben, ur, up);
    const auto mitte = Und(aktiv, Nicht(Oder(unten, oben)));
    if (Irgendein(mitte)) {
        const V w = (u - double(kReiheBis)) / double(kUebergang);
        e = Waehle(mitte, EiUebergang(u, p, r), e);
        ue = Waehle(mitte, V((up + (ur - up) * w) + u * (r - p) / double(kUebergang)), ue);
    }
    e = Waehle(gross, null, e);
    ue = Waehle(gross, null, ue);
}

} // namespace kernel_ei
