#include "diagnose/Fliessbereiche.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/kernel/Konstanten.h"
#include "platform/Format.h"

namespace {

constexpr double kFlach = 1.1; // largest over smallest of a flat stretch
constexpr int kJeDekade = 20;

struct Fach {
    double dt, wert;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The medians of |derivative| and dt in each bin of a twentieth of a decade.
std::vector<Fach> Faecher(const std::vector<double>& dt, const std::vector<double>& ableitung)
{
    std::map<long, std::pair<std::vector<double>, std::vector<double>>> fach;
    for (size_t i = 0; i < dt.size() && i < ableitung.size(); ++i)
        if (dt[i] > 0 && std::isfinite(ableitung[i]) && ableitung[i] > 0) {
            const long k = std::lround(std::floor(std::log10(dt[i]) * kJeDekade));
            fach[k].first.push_back(dt[i]);
            fach[k].second.push_back(ableitung[i]);
        }
    std::vector<Fach> aus;
    aus.reserve(fach.size());
    for (const auto& [k, werte] : fach)
        aus.push_back({ Median(werte.first), Median(werte.second) });
    return aus;
}

// The last bin of the flat run that starts at a.
size_t StreckenEnde(const std::vector<Fach>& b, size_t a)
{
    double lo = b[a].wert, hi = b[a].wert;
    size_t e = a;
    while (e + 1 < b.size()) {
        lo = std::min(lo, b[e + 1].wert);
        hi = std::max(hi, b[e + 1].wert);
        if (hi > kFlach * lo)
            break;
        ++e;
    }
    return e;
}

} // namespace

Fliessbereiche FliessbereicheFinden(
    const std::vector<double>& dt, const std::vector<double>& ableitung, double dq, double volumenfaktor)
{
    Fliessbereiche f;
    const std::vector<Fach> b = Faecher(dt, ableitung);
    // The earliest flat stretch: the first start whose stretch is half a
    // decade long, then, among the starts inside that stretch, the one that
    // reaches farthest (the derivative still creeps up into the plateau at
    // its start). A later plateau (half-radial, after a fault) is not the
    // reservoir's.
    const size_t n = b.size();
    size_t bestA = n, bestE = 0;
    for (size_t a = 0; a < n && bestA == n; ++a) {
        const size_t e = StreckenEnde(b, a);
        if (std::log10(b[e].dt / b[a].dt) >= 0.5) {
            bestA = a;
            bestE = e;
        }
    }
    if (bestA == n)
        return f;
    for (size_t a = bestA + 1; a <= bestE; ++a) {
        const size_t e = StreckenEnde(b, a);
        if (e > bestE && std::log10(b[e].dt / b[a].dt) >= 0.5) {
            bestA = a;
            bestE = e;
        }
    }
    const double bestLaenge = std::log10(b[bestE].dt / b[bestA].dt);
    if (bestLaenge < 0.5)
        return f;
    f.radial = true;
    f.von = b[bestA].dt;
    f.bis = b[bestE].dt;
    std::vector<double> werte;
    for (size_t i = bestA; i <= bestE; ++i)
        werte.push_back(b[i].wert);
    f.niveau = Median(werte);
    f.khMu = kDruckFaktor * volumenfaktor * std::fabs(dq) / f.niveau;
    // The first bin after the stretch from which the rest stays above (or
    // below) the level by more than the flat band.
    for (size_t a = bestE + 1; a < b.size() && f.spaeter == 0; ++a)
        for (const int richtung : { 1, -1 }) {
            size_t drin = 0;
            for (size_t i = a; i < b.size(); ++i)
                drin += richtung > 0 ? b[i].wert > kFlach * f.niveau : b[i].wert * kFlach < f.niveau;
            const size_t rest = b.size() - a;
            const bool erster = richtung > 0 ? b[a].wert > kFlach * f.niveau : b[a].wert * kFlach < f.niveau;
            if (erster && rest >= 2 && 10 * drin >= 9 * rest) {
                f.spaeter = richtung;
                f.ab = b[a].dt;
                break;
            }
        }
    return f;
}

std::vector<std::string> FliessbereicheText(const Fliessbereiche& f, const char* einheit)
{
    std::vector<std::string> z;
    if (!f.radial) {
        z.push_back(
            "Die Ableitung hat keinen flachen Abschnitt von einer halben Dekade: kein radiales Fließen "
            "erkennbar.");
        return z;
    }
    z.push_back(Format("Flacher Abschnitt (radiales Fließen, unendlich wirkend) von Δt = %.6g bis %.6g %s, "
                       "Niveau %.6g bar: k·h/µ = %.6g mD·m/cP.",
        f.von, f.bis, einheit, f.niveau, f.khMu));
    if (f.spaeter > 0)
        z.push_back(Format("Anstieg ab Δt = %.6g %s: eine dichte Grenze (Störung).", f.ab, einheit));
    else if (f.spaeter < 0)
        z.push_back(
            Format("Abfall ab Δt = %.6g %s: ein Rand konstanten Drucks oder Leckage.", f.ab, einheit));
    return z;
}
