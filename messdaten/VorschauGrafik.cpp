#include "messdaten/VorschauGrafik.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"
#include "platform/Zeichenmittel.h"

namespace {

using namespace zeichnung;

struct Vorschaurahmen {
    int links = 160, oben = -40, b = kVorschauBreite - 200, h = kVorschauHoehe - 130;
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    dl::Point P(double x, double y) const
    {
        const double fx = (x - x0) / (x1 - x0), fy = (y - y0) / (y1 - y0);
        return { links + static_cast<int>(std::lround(std::clamp(fx, 0.0, 1.0) * b)),
            oben - h + static_cast<int>(std::lround(std::clamp(fy, 0.0, 1.0) * h)) };
    }
};

// At most two points (lowest and highest) per 1/800 of the width.
void Zug(dl::DisplayList& l, const Vorschaurahmen& r, const std::vector<double>& t,
    const std::vector<double>& p, double f)
{
    std::vector<dl::Point> pts;
    const double breite = (r.x1 - r.x0) / 800;
    size_t i = 0;
    while (i < t.size()) {
        const double k = std::floor((t[i] * f - r.x0) / breite);
        size_t lo = i, hi = i, j = i;
        for (; j < t.size() && std::floor((t[j] * f - r.x0) / breite) == k; ++j) {
            if (p[j] < p[lo])
                lo = j;
            if (p[j] > p[hi])
                hi = j;
        }
        for (size_t m : { std::min(lo, hi), std::max(lo, hi) })
            pts.push_back(r.P(t[m] * f, p[m]));
        i = j;
    }
    if (pts.size() >= 2)
        l.Polyline(pts);
}

} // namespace

dl::DisplayList VorschauGrafik(const ImportErgebnis& r, bool tage)
{
    dl::DisplayList l;
    l.origin = { 0, 0 };
    l.extent = { kVorschauBreite, kVorschauHoehe };
    dl::Font schrift;
    schrift.height = 28;
    l.SelectFont(schrift);
    if (r.roh.t.empty()) {
        l.Text({ 40, -60 }, r.fehler.empty() ? "Keine Meßwerte" : r.fehler);
        return l;
    }
    const double f = 1 / (tage ? 86400.0 : 3600.0);
    Vorschaurahmen g;
    g.x0 = r.roh.t.front() * f;
    g.x1 = r.roh.t.back() * f;
    if (!(g.x1 > g.x0))
        g.x1 = g.x0 + 1;
    double lo = INFINITY, hi = -INFINITY;
    for (const auto* v : { &r.roh.p, &r.korrigiert.p })
        for (double p : *v) {
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
    if (!(hi > lo)) {
        lo -= 0.5;
        hi += 0.5;
    }
    const double rand = 0.05 * (hi - lo);
    g.y0 = lo - rand;
    g.y1 = hi + rand;

    l.SelectPen(Stift(kSchwarz));
    l.Rectangle({ g.links, g.oben }, { g.links + g.b, g.oben - g.h });
    const double sx = Teilung(g.x1 - g.x0, 8), sy = Teilung(g.y1 - g.y0, 5);
    for (double x = std::ceil(g.x0 / sx) * sx; x <= g.x1; x += sx) {
        const dl::Point p = g.P(x, g.y0);
        l.SelectPen(Stift({ 200, 200, 200 }, 0, dl::PenStyle::Dot));
        l.Line(p, { p.x, g.oben });
        l.Text({ p.x, p.y - 8 }, Format("%g", std::fabs(x) < 1e-12 * sx ? 0.0 : x), dl::Align::Center);
    }
    for (double y = std::ceil(g.y0 / sy) * sy; y <= g.y1; y += sy) {
        const dl::Point p = g.P(g.x0, y);
        l.SelectPen(Stift({ 200, 200, 200 }, 0, dl::PenStyle::Dot));
        l.Line(p, { g.links + g.b, p.y });
        l.Text({ p.x - 8, p.y + 14 }, Format("%g", y), dl::Align::Right);
    }
    l.Text({ g.links + g.b / 2, g.oben - g.h - 50 },
        tage ? "Zeit seit dem Teststart (d)" : "Zeit seit dem Teststart (h)", dl::Align::Center);
    if (g.x0 < 0 && g.x1 > 0) {
        l.SelectPen(Stift(kSchwarz, 2, dl::PenStyle::Dash));
        l.Line(g.P(0, g.y0), g.P(0, g.y1));
    }
    l.SelectPen(Stift({ 150, 150, 150 }, 2));
    Zug(l, g, r.roh.t, r.roh.p, f);
    l.SelectPen(Stift(kBlau, 3));
    Zug(l, g, r.korrigiert.t, r.korrigiert.p, f);
    for (size_t i = 0; i < r.tAus.size(); ++i) {
        const dl::Point p = g.P(r.tAus[i], r.pAus[i]);
        l.Rectangle({ p.x - 4, p.y + 4 }, { p.x + 4, p.y - 4 });
    }
    if (r.grundlinie) {
        l.SelectPen(Stift(kRot, 3, dl::PenStyle::Dash));
        const Grundlinie& gl = *r.grundlinie;
        l.Line(g.P(g.x0, gl.achsenabschnitt + gl.steigung * g.x0),
            g.P(g.x1, gl.achsenabschnitt + gl.steigung * g.x1));
    }
    return l;
}
