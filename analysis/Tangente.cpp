#include "analysis/Tangente.h"

#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>

namespace {

struct Stuetze {
    double t, p;
};

// Where the line of slope s lies highest for the side [a, b]: the point that
// maximises v (p - s t), v = +1 above the curve, -1 below.
Stuetze Beruehrpunkt(const analyse::Kurve& k, double a, double b, double s, double v)
{
    const double t0 = 0.5 * (a + b);
    const double t
        = analyse::GroesstesBei(k, a, b, [&](double z, double p) { return v * (p - s * (z - t0)); });
    return { t, k.Wert(t) };
}

} // namespace

analyse::Tangente analyse::TangenteBilden(const Kurve& k, double lo, double tn, double hi, bool oben)
{
    Tangente aus;
    if (!(lo < tn && tn < hi) || k.size() < 3)
        return aus;
    const double v = oben ? 1.0 : -1.0;
    // g(s): how much higher the left side's line of slope s lies than the
    // right side's; rises with s, zero at the common tangent.
    auto g = [&](double s) {
        const Stuetze l = Beruehrpunkt(k, lo, tn, s, v);
        const Stuetze r = Beruehrpunkt(k, tn, hi, s, v);
        return v * ((l.p - s * (l.t - tn)) - (r.p - s * (r.t - tn)));
    };
    // A bracket: the chords from the pulse's point to the ends bound the
    // slope from both sides, widened until g changes sign.
    const double pn = k.Wert(tn);
    double sa = (pn - k.Wert(lo)) / (tn - lo), sb = (k.Wert(hi) - pn) / (hi - tn);
    if (sa > sb)
        std::swap(sa, sb);
    double breite = std::max(1e-12, sb - sa);
    sa -= breite;
    sb += breite;
    double ga = g(sa), gb = g(sb);
    for (int i = 0; i < 60 && v * ga > 0; ++i) {
        breite *= 2;
        sa -= breite;
        ga = g(sa);
    }
    for (int i = 0; i < 60 && v * gb < 0; ++i) {
        breite *= 2;
        sb += breite;
        gb = g(sb);
    }
    if (v * ga > 0 || v * gb < 0)
        return aus;
    double s = sa;
    if (ga != 0 && gb != 0) {
        std::uintmax_t schritte = 200;
        auto gv = [&](double x) { return v * g(x); };
        const auto r = boost::math::tools::toms748_solve(
            gv, sa, sb, v * ga, v * gb, boost::math::tools::eps_tolerance<double>(50), schritte);
        s = 0.5 * (r.first + r.second);
    } else if (gb == 0) {
        s = sb;
    }
    const Stuetze l = Beruehrpunkt(k, lo, tn, s, v);
    const Stuetze r = Beruehrpunkt(k, tn, hi, s, v);
    aus.t1 = l.t;
    aus.p1 = l.p;
    aus.t2 = r.t;
    aus.p2 = r.p;
    // The line through both touching points; it has the slope s to the
    // accuracy of the root.
    aus.steigung = r.t > l.t ? (r.p - l.p) / (r.t - l.t) : s;
    if (!(aus.t2 > aus.t1))
        return aus;
    FernsterPunkt(k, oben, aus);
    return aus;
}

void analyse::FernsterPunkt(const Kurve& k, bool oben, Tangente& L)
{
    const double v = oben ? 1.0 : -1.0;
    L.tStern = GroesstesBei(k, L.t1, L.t2, [&](double z, double p) { return v * (L.L(z) - p); });
    L.pStern = k.Wert(L.tStern);
    L.lStern = L.L(L.tStern);
    L.amplitude = std::fabs(L.pStern - L.lStern);
    L.ok = true;
}
