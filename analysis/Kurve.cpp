#include "analysis/Kurve.h"

#include <algorithm>
#include <boost/math/tools/minima.hpp>
#include <cmath>
#include <limits>

namespace {

// Brent's method on [a, b] in the variable s of [-1, 1], so that its
// tolerance (a relative one) is one of the bracket, not of the time.
double BrentMaximum(double a, double b, const std::function<double(double)>& wert)
{
    const double mitte = 0.5 * (a + b), halb = 0.5 * (b - a);
    if (!(halb > 0))
        return mitte;
    auto negativ = [&](double s) { return -wert(mitte + halb * s); };
    const auto r = boost::math::tools::brent_find_minima(negativ, -1.0, 1.0, 40);
    return mitte + halb * r.first;
}

} // namespace

double analyse::Kurve::Wert(double zeit) const
{
    if (f)
        return f(zeit);
    if (t.empty())
        return std::numeric_limits<double>::quiet_NaN();
    if (zeit <= t.front())
        return p.front();
    if (zeit >= t.back())
        return p.back();
    const size_t i = static_cast<size_t>(std::upper_bound(t.begin(), t.end(), zeit) - t.begin());
    const double w = (zeit - t[i - 1]) / (t[i] - t[i - 1]);
    return p[i - 1] + w * (p[i] - p[i - 1]);
}

std::vector<analyse::Extremum> analyse::Extrema(const Kurve& k, double schwelle)
{
    std::vector<Extremum> aus;
    const size_t n = k.size();
    if (n < 3)
        return aus;
    // Zig-zag with hysteresis: the highest and lowest point since the last
    // turning point; one becomes a turning point when the curve has left it
    // by more than the threshold.
    size_t hoch = 0, tief = 0;
    int richtung = 0; // +1 rising (looking for a maximum), -1 falling
    std::vector<std::pair<size_t, bool>> stellen;
    for (size_t i = 1; i < n; ++i) {
        if (k.p[i] > k.p[hoch])
            hoch = i;
        if (k.p[i] < k.p[tief])
            tief = i;
        if (richtung >= 0 && k.p[hoch] - k.p[i] > schwelle) {
            if (richtung > 0)
                stellen.push_back({ hoch, true });
            richtung = -1;
            tief = i;
        } else if (richtung <= 0 && k.p[i] - k.p[tief] > schwelle) {
            if (richtung < 0)
                stellen.push_back({ tief, false });
            richtung = 1;
            hoch = i;
        }
    }
    for (const auto& [i, maximum] : stellen) {
        Extremum e { k.t[i], k.p[i], maximum };
        if (k.Stetig() && i > 0 && i + 1 < n) {
            const double vz = maximum ? 1.0 : -1.0;
            e.t = BrentMaximum(k.t[i - 1], k.t[i + 1], [&](double z) { return vz * k.f(z); });
            e.p = k.f(e.t);
        }
        aus.push_back(e);
    }
    return aus;
}

double analyse::GroesstesBei(
    const Kurve& k, double a, double b, const std::function<double(double, double)>& g)
{
    std::vector<double> zeiten { a };
    const auto von = std::upper_bound(k.t.begin(), k.t.end(), a);
    const auto bis = std::lower_bound(k.t.begin(), k.t.end(), b);
    for (auto it = von; it < bis; ++it)
        zeiten.push_back(*it);
    zeiten.push_back(b);
    size_t best = 0;
    double bestWert = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < zeiten.size(); ++i) {
        const double z = zeiten[i];
        double p;
        if (i == 0 || i + 1 == zeiten.size())
            p = k.Wert(z);
        else
            p = k.p[static_cast<size_t>(von - k.t.begin()) + i - 1];
        const double w = g(z, p);
        if (w > bestWert) {
            bestWert = w;
            best = i;
        }
    }
    if (!k.Stetig())
        return zeiten[best];
    const double l = zeiten[best == 0 ? 0 : best - 1];
    const double r = zeiten[best + 1 == zeiten.size() ? best : best + 1];
    const double z = BrentMaximum(l, r, [&](double s) { return g(s, k.f(s)); });
    // Brent only looks inside; an end that is better stays the answer.
    return g(z, k.f(z)) >= g(zeiten[best], k.f(zeiten[best])) ? z : zeiten[best];
}
