#pragma once
// What the analysis tests build again and again: the example record of
// pulses at one well, and the farthest point from a line found by brute
// force (an independent check of t*).
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "analysis/Tangente.h"
#include "core/KorvelinRecord.h"
#include "support/Testdaten.h"

// The schedule lines of the first well: the rate q for an, then qAus for
// aus, zyklen times from time 0.
inline std::vector<std::string> Pulsplan(int zyklen, double an, double aus, double q = 100, double qAus = 0)
{
    std::vector<std::string> plan;
    char zeile[80];
    for (int m = 0; m < zyklen; ++m) {
        std::snprintf(zeile, sizeof zeile, "%5d    %10g   %12g", 1, q, m * (an + aus) + an);
        plan.push_back(zeile);
        std::snprintf(zeile, sizeof zeile, "%5d    %10g   %12g", 1, qAus, (m + 1) * (an + aus));
        plan.push_back(zeile);
    }
    return plan;
}

// The tests' valid input (one well at 100 m, k = 100 mD, h = 10 m,
// phi = 0.2, c = 1, mu = 1 cp, B = 1, p0 = 100 bar) with a step of 0.1 h,
// every step reported, to ende; the rate q for an, qAus for aus, zyklen
// times from 0.
inline KorvelinRecord Beispiel(
    int zyklen, double an, double aus, double ende, double q = 100, double qAus = 0)
{
    DlgInputDaten eingabe;
    GueltigeEingabe(eingabe);
    KorvelinRecord r;
    static_cast<KorvelinEingabe&>(r) = eingabe;
    r.m_fEndzeit = static_cast<float>(ende);
    r.m_fZeitschritt = 0.1f;
    r.m_fRechenschritt = 0.1f;
    r.m_nAusgabe = 1;
    r.m_arrRatenZeit = Pulsplan(zyklen, an, aus, q, qAus);
    return r;
}

// The farthest point from a given line, by brute force: a grid of 1e-4 h,
// then golden sections to 1e-10 h around the best grid point.
inline double FernsterPunkt(const analyse::Tangente& L, const std::function<double(double)>& p, bool oben)
{
    const double v = oben ? 1 : -1;
    auto abstand = [&](double t) { return v * (L.L(t) - p(t)); };
    double best = L.t1;
    for (double t = L.t1; t <= L.t2; t += 1e-4)
        if (abstand(t) > abstand(best))
            best = t;
    double a = best - 1e-4, b = best + 1e-4;
    const double g = (std::sqrt(5.0) - 1) / 2;
    while (b - a > 1e-10) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (abstand(c) > abstand(d))
            b = d;
        else
            a = c;
    }
    return 0.5 * (a + b);
}
