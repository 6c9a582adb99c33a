#include "fit/ResteBild.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"

dl::DisplayList ResteBild(
    const std::vector<double>& zeit, const std::vector<double>& rest, int breite, int hoehe)
{
    dl::DisplayList d;
    d.units = dl::Units::Pixels;
    d.extent = { breite, hoehe };
    const int rand = 4, schrift = 12;
    const int links = rand, rechts = breite - rand, oben = rand + schrift, unten = hoehe - rand - schrift;
    d.SelectPen({ dl::PenStyle::Solid, 0, { 0, 0, 0 } });
    d.SelectFont({ schrift, 400, false, "" });
    d.Rectangle({ links, oben }, { rechts, unten });
    const size_t n = std::min(zeit.size(), rest.size());
    if (n == 0 || rechts - links < 4 || unten - oben < 4)
        return d;
    const auto [tmin, tmax] = std::minmax_element(zeit.begin(), zeit.begin() + static_cast<long>(n));
    double gross = 0;
    for (size_t i = 0; i < n; ++i)
        gross = std::max(gross, std::fabs(rest[i]));
    if (!(gross > 0))
        gross = 1;
    const double t0 = *tmin, t1 = *tmax > *tmin ? *tmax : *tmin + 1;
    auto x = [&](double t) {
        return links + static_cast<int>(std::lround((t - t0) / (t1 - t0) * (rechts - links)));
    };
    auto y = [&](double r) {
        return (oben + unten) / 2 - static_cast<int>(std::lround(r / gross * (unten - oben) / 2));
    };
    d.SelectPen({ dl::PenStyle::Dot, 0, { 128, 128, 128 } });
    d.Line({ links, y(0) }, { rechts, y(0) });
    d.SelectPen({ dl::PenStyle::Solid, 0, { 0, 0, 192 } });
    for (size_t i = 0; i < n; ++i) {
        const dl::Point p { x(zeit[i]), y(rest[i]) };
        d.Line({ p.x - 2, p.y }, { p.x + 2, p.y });
        d.Line({ p.x, p.y - 2 }, { p.x, p.y + 2 });
    }
    d.Text({ links, rand }, Format("Reste (bar), größter Betrag %.3g", gross));
    d.Text({ links, unten + 1 }, Format("%g", t0));
    d.Text({ rechts, unten + 1 }, Format("%g", t1), dl::Align::Right);
    return d;
}
