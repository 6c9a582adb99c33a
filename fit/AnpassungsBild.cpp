#include "fit/AnpassungsBild.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"

std::vector<double> Teilstriche(double lo, double hi, int anzahl)
{
    std::vector<double> t;
    if (!(hi > lo) || anzahl < 1)
        return t;
    const double roh = (hi - lo) / anzahl;
    const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
    double schritt = zehner;
    for (double f : { 1.0, 2.0, 5.0, 10.0 })
        if (f * zehner >= roh) {
            schritt = f * zehner;
            break;
        }
    // Each tick as an integer times the step, so that no sum drifts (0.6, not
    // 0.6000000000000001).
    const double erster = std::ceil(lo / schritt - 1e-9);
    for (double k = erster; k * schritt <= hi + 1e-9 * schritt; ++k) {
        const double v
            = zehner >= 1 ? k * (schritt / zehner) * zehner : k * (schritt / zehner) / (1 / zehner);
        t.push_back(v == 0 ? 0.0 : v);
    }
    return t;
}

namespace {

struct Rahmen {
    int links, rechts, oben, unten;
    double x0, x1, y0, y1;
    int X(double x) const
    {
        return links + static_cast<int>(std::lround((x - x0) / (x1 - x0) * (rechts - links)));
    }
    int Y(double y) const
    {
        return unten - static_cast<int>(std::lround((y - y0) / (y1 - y0) * (unten - oben)));
    }
};

// Frame, ticks with their numbers and the axis titles.
Rahmen Achsen(dl::DisplayList& d, int breite, int hoehe, double x0, double x1, double y0, double y1,
    const std::string& xTitel, const std::string& yTitel)
{
    const int schrift = 11;
    Rahmen r { 52, breite - 8, schrift + 8, hoehe - 2 * schrift - 8, x0, x1 > x0 ? x1 : x0 + 1, y0,
        y1 > y0 ? y1 : y0 + 1 };
    d.units = dl::Units::Pixels;
    d.extent = { breite, hoehe };
    d.SelectPen({ dl::PenStyle::Solid, 0, { 0, 0, 0 } });
    d.SelectFont({ schrift, 400, false, "" });
    d.Rectangle({ r.links, r.oben }, { r.rechts, r.unten });
    for (double t : Teilstriche(r.x0, r.x1, std::max(3, (r.rechts - r.links) / 45))) {
        d.Line({ r.X(t), r.unten }, { r.X(t), r.unten + 4 });
        d.Text({ r.X(t), r.unten + 5 }, Format("%g", t), dl::Align::Center);
    }
    for (double t : Teilstriche(r.y0, r.y1, std::max(2, (r.unten - r.oben) / 30))) {
        d.Line({ r.links - 4, r.Y(t) }, { r.links, r.Y(t) });
        d.Text({ r.links - 6, r.Y(t) - schrift / 2 }, Format("%.4g", t), dl::Align::Right);
    }
    d.Text({ (r.links + r.rechts) / 2, hoehe - schrift - 2 }, xTitel, dl::Align::Center);
    d.Text({ r.links, 2 }, yTitel);
    return r;
}

void Kreuze(dl::DisplayList& d, const Rahmen& r, const std::vector<double>& x, const std::vector<double>& y)
{
    for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        const dl::Point p { r.X(x[i]), r.Y(y[i]) };
        d.Line({ p.x - 3, p.y }, { p.x + 3, p.y });
        d.Line({ p.x, p.y - 3 }, { p.x, p.y + 3 });
    }
}

void Bereich(const std::vector<double>& v, double& lo, double& hi)
{
    for (double x : v)
        if (std::isfinite(x)) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
}

std::string ZeitTitel(bool tage)
{
    return tage ? "Zeit (d)" : "Zeit (h)";
}

} // namespace

dl::DisplayList AnpassungsBild(const std::vector<double>& zeit, const std::vector<double>& gemessen,
    const std::vector<double>& simuliert, bool tage, int breite, int hoehe)
{
    dl::DisplayList d;
    double t0 = 1e300, t1 = -1e300, p0 = 1e300, p1 = -1e300;
    Bereich(zeit, t0, t1);
    Bereich(gemessen, p0, p1);
    Bereich(simuliert, p0, p1);
    if (!(t1 >= t0))
        t0 = 0, t1 = 1;
    if (!(p1 >= p0))
        p0 = 0, p1 = 1;
    const double rand = 0.05 * (p1 - p0);
    const Rahmen r = Achsen(d, breite, hoehe, t0, t1, p0 - rand, p1 + rand, ZeitTitel(tage),
        "Druck (bar): + gemessen, Linie angepaßt");
    d.SelectPen({ dl::PenStyle::Solid, 0, { 0, 0, 192 } });
    Kreuze(d, r, zeit, gemessen);
    d.SelectPen({ dl::PenStyle::Solid, 2, { 192, 0, 0 } });
    std::vector<dl::Point> linie;
    for (size_t i = 0; i < std::min(zeit.size(), simuliert.size()); ++i)
        linie.push_back({ r.X(zeit[i]), r.Y(simuliert[i]) });
    if (linie.size() > 1)
        d.Polyline(linie);
    return d;
}

dl::DisplayList ResteBildMitAchsen(
    const std::vector<double>& zeit, const std::vector<double>& rest, bool tage, int breite, int hoehe)
{
    dl::DisplayList d;
    double t0 = 1e300, t1 = -1e300, gross = 0;
    Bereich(zeit, t0, t1);
    for (double x : rest)
        if (std::isfinite(x))
            gross = std::max(gross, std::fabs(x));
    if (!(t1 >= t0))
        t0 = 0, t1 = 1;
    if (!(gross > 0))
        gross = 1;
    const Rahmen r
        = Achsen(d, breite, hoehe, t0, t1, -1.1 * gross, 1.1 * gross, ZeitTitel(tage), "Reste (bar)");
    d.SelectPen({ dl::PenStyle::Dot, 0, { 128, 128, 128 } });
    d.Line({ r.links, r.Y(0) }, { r.rechts, r.Y(0) });
    d.SelectPen({ dl::PenStyle::Solid, 0, { 0, 0, 192 } });
    Kreuze(d, r, zeit, rest);
    return d;
}
