#include "messdaten/Ausduennung.h"

#include <algorithm>
#include <cmath>

std::vector<size_t> JeSchluesselNaechster(const std::vector<double>& t, const std::vector<double>& gedruckt)
{
    std::vector<size_t> aus;
    aus.reserve(gedruckt.size());
    auto abstand = [&](size_t i) { return std::fabs(t[i] - gedruckt[i]); };
    for (size_t i = 0; i < gedruckt.size(); ++i) {
        if (aus.empty() || gedruckt[i] != gedruckt[aus.back()])
            aus.push_back(i);
        else if (abstand(i) < abstand(aus.back()))
            aus.back() = i;
    }
    return aus;
}

namespace {

// The greedy pass for one step on x = ln t (positive times only, from index
// `erster`): appends the kept indices to aus when given, returns the count.
size_t Schritte(const std::vector<double>& x, size_t erster, double s, std::vector<size_t>* aus)
{
    size_t n = 0;
    size_t i = erster;
    for (;;) {
        ++n;
        if (aus)
            aus->push_back(i);
        const auto naechster
            = std::lower_bound(x.begin() + static_cast<std::ptrdiff_t>(i) + 1, x.end(), x[i] + s);
        if (naechster == x.end())
            break;
        i = static_cast<size_t>(naechster - x.begin());
    }
    if (i != x.size() - 1) {
        ++n;
        if (aus)
            aus->push_back(x.size() - 1);
    }
    return n;
}

} // namespace

std::vector<size_t> LogarithmischAusduennen(const std::vector<double>& t, size_t anzahl)
{
    std::vector<size_t> aus;
    if (t.size() <= anzahl) {
        for (size_t i = 0; i < t.size(); ++i)
            aus.push_back(i);
        return aus;
    }
    size_t erster = 0;
    while (erster < t.size() && t[erster] <= 0)
        ++erster;
    // Readings at t <= 0 (only the start itself once times have been shifted)
    // are kept as they are.
    for (size_t i = 0; i < erster; ++i)
        aus.push_back(i);
    if (erster == t.size())
        return aus;
    const size_t rest = anzahl > erster ? anzahl - erster : 1;
    std::vector<double> x(t.size());
    for (size_t i = erster; i < t.size(); ++i)
        x[i] = std::log(t[i]);
    // The count falls as the step grows (the k-th kept reading never moves
    // back), so bisection finds the smallest step that keeps no more than
    // `rest`.
    double lo = 0;
    double hi = x.back() - x[erster] + 1;
    if (Schritte(x, erster, lo, nullptr) <= rest)
        hi = lo;
    for (int k = 0; k < 200 && hi - lo > 1e-15 * std::max(1.0, hi); ++k) {
        const double mitte = 0.5 * (lo + hi);
        if (Schritte(x, erster, mitte, nullptr) <= rest)
            hi = mitte;
        else
            lo = mitte;
    }
    Schritte(x, erster, hi, &aus);
    return aus;
}

std::vector<size_t> IntervallAusduennen(const std::vector<double>& t, double intervall)
{
    std::vector<size_t> aus;
    double letztes = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double k = std::floor(t[i] / intervall);
        if (aus.empty() || k != letztes) {
            aus.push_back(i);
            letztes = k;
        }
    }
    return aus;
}

void MittelwertJeIntervall(const std::vector<double>& t, const std::vector<double>& p, double intervall,
    std::vector<double>& tMittel, std::vector<double>& pMittel)
{
    tMittel.clear();
    pMittel.clear();
    size_t i = 0;
    while (i < t.size()) {
        const double k = std::floor(t[i] / intervall);
        double st = 0, sp = 0;
        size_t n = 0;
        for (; i < t.size() && std::floor(t[i] / intervall) == k; ++i, ++n) {
            st += t[i];
            sp += p[i];
        }
        tMittel.push_back(st / static_cast<double>(n));
        pMittel.push_back(sp / static_cast<double>(n));
    }
}
