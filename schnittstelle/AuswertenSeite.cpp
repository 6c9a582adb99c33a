#include "schnittstelle/AuswertenSeite.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"

namespace auswerten {

namespace {

constexpr int kLinks = 250, kOben = 400, kSeite = 1150; // the square plot

dl::Font Schrift(int hoehe)
{
    dl::Font f;
    f.height = hoehe;
    return f;
}

} // namespace

dl::DisplayList AnpassungsSeite(
    const std::vector<double>& gemessen, const std::vector<double>& simuliert, const std::string& titel)
{
    dl::DisplayList l;
    l.units = dl::Units::Metric;
    l.extent = { 2100, 2970 };
    l.SelectPen({ dl::PenStyle::Solid, 0, { 0, 0, 0 } });
    l.SelectFont(Schrift(45));
    l.Text({ 1050, -150 }, titel, dl::Align::Center);
    l.SelectFont(Schrift(36));
    l.Text({ 1050, -250 }, "Anpassung: simulierter gegen gemessenen Druck (BAR)", dl::Align::Center);

    double lo = INFINITY, hi = -INFINITY;
    const size_t n = std::min(gemessen.size(), simuliert.size());
    for (size_t i = 0; i < n; ++i)
        if (std::isfinite(gemessen[i]) && std::isfinite(simuliert[i])) {
            lo = std::min({ lo, gemessen[i], simuliert[i] });
            hi = std::max({ hi, gemessen[i], simuliert[i] });
        }
    const dl::Point a { kLinks, -kOben }, b { kLinks + kSeite, -kOben - kSeite };
    l.Rectangle(a, b);
    if (!(hi > lo)) {
        hi = std::isfinite(lo) ? lo + 1 : 1;
        lo = hi - 2;
    }
    const double rand = (hi - lo) * 0.05;
    lo -= rand;
    hi += rand;
    const auto abb = [&](double x, double y) {
        return dl::Point { kLinks + static_cast<int>(std::lround((x - lo) / (hi - lo) * kSeite)),
            -kOben - kSeite + static_cast<int>(std::lround((y - lo) / (hi - lo) * kSeite)) };
    };
    l.SelectPen({ dl::PenStyle::Dash, 0, { 128, 128, 128 } });
    l.Line(abb(lo, lo), abb(hi, hi));
    l.SelectPen({ dl::PenStyle::Solid, 0, { 0, 0, 200 } });
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(gemessen[i]) || !std::isfinite(simuliert[i]))
            continue;
        const dl::Point p = abb(gemessen[i], simuliert[i]);
        l.Line({ p.x - 8, p.y }, { p.x + 8, p.y });
        l.Line({ p.x, p.y - 8 }, { p.x, p.y + 8 });
    }
    l.SelectPen({ dl::PenStyle::Solid, 0, { 0, 0, 0 } });
    l.SelectFont(Schrift(32));
    l.Text({ kLinks, b.y - 20 }, Format("%.6g", lo));
    l.Text({ kLinks + kSeite, b.y - 20 }, Format("%.6g", hi), dl::Align::Right);
    l.Text({ kLinks + kSeite / 2, b.y - 20 }, "gemessen (BAR)", dl::Align::Center);
    l.Text({ kLinks - 20, b.y + 40 }, Format("%.6g", lo), dl::Align::Right);
    l.Text({ kLinks - 20, a.y }, Format("%.6g", hi), dl::Align::Right);
    l.Text({ kLinks, a.y + 50 }, "simuliert (BAR)");
    l.SelectFont(Schrift(36));
    l.Text({ 1050, -kResteBereich.oben + 90 }, "Reste (gemessen - simuliert, BAR) über der Zeit",
        dl::Align::Center);
    return l;
}

} // namespace auswerten
