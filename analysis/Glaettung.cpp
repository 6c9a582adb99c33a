#include "analysis/Glaettung.h"

#include <Eigen/Dense>
#include <algorithm>
#include <boost/math/interpolators/cubic_hermite.hpp>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The sample ranges [von, bis) between the rate changes (a sample at a
// change belongs to the range before it), with the change that opens each
// (NaN for the first).
struct Abschnitt {
    int von, bis;
    double wechsel;
};
std::vector<Abschnitt> Abschnitte(const std::vector<double>& t, const std::vector<double>& grenzen)
{
    std::vector<Abschnitt> aus;
    const int n = static_cast<int>(t.size());
    int von = 0;
    double wechsel = std::numeric_limits<double>::quiet_NaN();
    size_t g = 0;
    for (int i = 0; i < n; ++i) {
        double neu = std::numeric_limits<double>::quiet_NaN();
        while (g < grenzen.size() && grenzen[g] < t[static_cast<size_t>(i)]) {
            if (i > 0 && grenzen[g] >= t[static_cast<size_t>(i - 1)])
                neu = grenzen[g];
            ++g;
        }
        if (!std::isnan(neu) && i > von) {
            aus.push_back({ von, i, wechsel });
            von = i;
            wechsel = neu;
        }
    }
    aus.push_back({ von, n, wechsel });
    return aus;
}

// A short stretch is kept as it is, with the slopes of its chords.
void Behalten(
    analyse::Glaettung& g, const std::vector<double>& t, const std::vector<double>& p, int von, int bis)
{
    for (int i = von; i < bis; ++i) {
        const size_t s = static_cast<size_t>(i);
        const size_t l = static_cast<size_t>(std::max(von, i - 1)),
                     r = static_cast<size_t>(std::min(bis - 1, i + 1));
        g.p[s] = p[s];
        g.steigung[s] = r > l ? (p[r] - p[l]) / (t[r] - t[l]) : 0;
        g.hut[s] = 1;
    }
}

// The weights of sample i's local cubic over [a, a + m), in the variable z:
// ln(t - wechsel) after a rate change, where the pressure moves as the line
// source's log of the time since it, else t. Its value and its slope are
// w0 . p and w1 . p for any series p on these times (the fit is linear in
// p), so several series share one decomposition.
struct Gewichte {
    Eigen::VectorXd wert, steigung;
    double hut = 0;
};
Gewichte LokaleGewichte(const std::vector<double>& t, int i, int a, int m, double wechsel)
{
    const bool logarithmisch = !std::isnan(wechsel);
    auto z = [&](int j) {
        const double x = t[static_cast<size_t>(j)];
        return logarithmisch ? std::log(x - wechsel) : x;
    };
    Eigen::MatrixXd V(m, 4);
    const double h = std::max(z(a + m - 1) - z(a), 1e-300);
    for (int j = 0; j < m; ++j) {
        const double x = (z(a + j) - z(i)) / h;
        V(j, 0) = 1;
        V(j, 1) = x;
        V(j, 2) = x * x;
        V(j, 3) = x * x * x;
    }
    const Eigen::HouseholderQR<Eigen::MatrixXd> qr(V);
    const Eigen::MatrixXd Q = qr.householderQ() * Eigen::MatrixXd::Identity(m, 4);
    // The coefficients are R^-1 Q^T p: the rows of R^-1 Q^T are the weights.
    const Eigen::MatrixXd W
        = qr.matrixQR().topLeftCorner(4, 4).triangularView<Eigen::Upper>().solve(Q.transpose());
    const size_t s = static_cast<size_t>(i);
    Gewichte g;
    g.wert = W.row(0).transpose();
    g.steigung = W.row(1).transpose() / h / (logarithmisch ? t[s] - wechsel : 1.0);
    g.hut = Q.row(i - a).squaredNorm();
    return g;
}

// The noise and GCV of a smooth from its residuals and the hat's trace.
void Guete(analyse::Glaettung& g, const std::vector<double>& p)
{
    const size_t n = p.size();
    double rss = 0, spur = 0;
    for (size_t s = 0; s < n; ++s) {
        rss += (p[s] - g.p[s]) * (p[s] - g.p[s]);
        spur += g.hut[s];
    }
    const double frei = std::max(1.0, static_cast<double>(n) - spur);
    g.rauschen = std::sqrt(rss / frei);
    g.gcv = static_cast<double>(n) * rss / (frei * frei);
}

} // namespace

std::vector<analyse::Glaettung> analyse::GlaettenMitVielen(const std::vector<double>& t,
    const std::vector<std::vector<double>>& reihen, int k, const std::vector<double>& grenzen)
{
    k = std::max(2, k);
    std::vector<Glaettung> aus(reihen.size());
    for (Glaettung& g : aus) {
        g.halbbreite = k;
        g.t = t;
        g.p.resize(t.size());
        g.steigung.resize(t.size());
        g.hut.resize(t.size());
    }
    for (const Abschnitt& ab : Abschnitte(t, grenzen)) {
        const int m = std::min(2 * k + 1, ab.bis - ab.von);
        if (m < 5) {
            for (size_t r = 0; r < reihen.size(); ++r)
                Behalten(aus[r], t, reihen[r], ab.von, ab.bis);
            continue;
        }
        for (int i = ab.von; i < ab.bis; ++i) {
            const int a = std::clamp(i - k, ab.von, ab.bis - m);
            const Gewichte w = LokaleGewichte(t, i, a, m, ab.wechsel);
            const size_t s = static_cast<size_t>(i);
            for (size_t r = 0; r < reihen.size(); ++r) {
                const Eigen::Map<const Eigen::VectorXd> y(reihen[r].data() + a, m);
                aus[r].p[s] = w.wert.dot(y);
                aus[r].steigung[s] = w.steigung.dot(y);
                aus[r].hut[s] = w.hut;
            }
        }
    }
    for (size_t r = 0; r < reihen.size(); ++r)
        Guete(aus[r], reihen[r]);
    return aus;
}

analyse::Glaettung analyse::GlaettenMit(
    const std::vector<double>& t, const std::vector<double>& p, int k, const std::vector<double>& grenzen)
{
    return std::move(GlaettenMitVielen(t, { p }, k, grenzen).front());
}

analyse::Glaettung analyse::Glaetten(const std::vector<double>& t, const std::vector<double>& p,
    double maxBreite, const std::vector<double>& grenzen)
{
    const int n = static_cast<int>(t.size());
    Glaettung best;
    bool gefunden = false;
    for (int k : { 2, 3, 4, 6, 8, 11, 16, 23, 32, 45, 64, 90, 128 }) {
        if (2 * k + 1 > n)
            break;
        // The window's width in time, taken where the samples lie widest.
        double breite = 0;
        for (int i = 0; i + 2 * k < n; ++i)
            breite = std::max(
                breite, t[static_cast<size_t>(i) + 2 * static_cast<size_t>(k)] - t[static_cast<size_t>(i)]);
        if (gefunden && breite > maxBreite)
            break;
        Glaettung g = GlaettenMit(t, p, k, grenzen);
        if (!gefunden || g.gcv < best.gcv)
            best = std::move(g);
        gefunden = true;
    }
    if (!gefunden)
        best = GlaettenMit(t, p, 2, grenzen);
    return best;
}

std::function<double(double)> analyse::GlattFunktion(const Glaettung& g)
{
    if (g.t.size() < 2) {
        const double wert = g.p.empty() ? std::numeric_limits<double>::quiet_NaN() : g.p.front();
        return [wert](double) { return wert; };
    }
    using Hermite = boost::math::interpolators::cubic_hermite<std::vector<double>>;
    auto h = std::make_shared<Hermite>(
        std::vector<double>(g.t), std::vector<double>(g.p), std::vector<double>(g.steigung));
    const double a = g.t.front(), b = g.t.back(), pa = g.p.front(), pb = g.p.back();
    return [h, a, b, pa, pb](double z) { return z <= a ? pa : z >= b ? pb : (*h)(z); };
}
