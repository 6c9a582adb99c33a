#include "diagnose/DiagnoseSeite.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"
#include "platform/Zeichenmittel.h"

namespace {

using namespace zeichnung;

// Decades [xa, xb] x [ya, yb] onto the square whose top left corner is
// (links, oben), side s.
struct LogRahmen {
    int links, oben, b, h;
    int xa, xb, ya, yb;
    bool Innen(double x, double y) const
    {
        return x > 0 && y > 0 && std::log10(x) >= xa - 1e-9 && std::log10(x) <= xb + 1e-9
            && std::log10(y) >= ya - 1e-9 && std::log10(y) <= yb + 1e-9;
    }
    dl::Point P(double x, double y) const
    {
        const double fx = (std::log10(x) - xa) / (xb - xa), fy = (std::log10(y) - ya) / (yb - ya);
        return { links + static_cast<int>(std::lround(fx * b)),
            oben - h + static_cast<int>(std::lround(fy * h)) };
    }
};

std::string Zehnerpotenz(int e)
{
    if (e >= -3 && e <= 4)
        return Format("%g", std::pow(10.0, e));
    return Format("1e%d", e);
}

void Achsen(dl::DisplayList& l, const LogRahmen& r, const std::string& xText, const std::string& yText)
{
    for (int e = r.xa; e <= r.xb; ++e)
        for (int k = 1; k <= 9 && (e < r.xb || k == 1); ++k) {
            const dl::Point p = r.P(k * std::pow(10.0, e), std::pow(10.0, r.ya));
            l.SelectPen(Stift(kGrau, 0, k == 1 ? dl::PenStyle::Solid : dl::PenStyle::Dot));
            l.Line(p, { p.x, r.oben });
            if (k == 1) {
                l.SelectFont(Schrift(32));
                l.Text({ p.x, p.y - 12 }, Zehnerpotenz(e), dl::Align::Center);
            }
        }
    for (int e = r.ya; e <= r.yb; ++e)
        for (int k = 1; k <= 9 && (e < r.yb || k == 1); ++k) {
            const dl::Point p = r.P(std::pow(10.0, r.xa), k * std::pow(10.0, e));
            l.SelectPen(Stift(kGrau, 0, k == 1 ? dl::PenStyle::Solid : dl::PenStyle::Dot));
            l.Line(p, { r.links + r.b, p.y });
            if (k == 1) {
                l.SelectFont(Schrift(32));
                l.Text({ p.x - 12, p.y + 16 }, Zehnerpotenz(e), dl::Align::Right);
            }
        }
    l.SelectPen(Stift(kSchwarz, 3));
    l.Rectangle({ r.links, r.oben }, { r.links + r.b, r.oben - r.h });
    l.SelectFont(Schrift(36));
    l.Text({ r.links + r.b / 2, r.oben - r.h - 70 }, xText, dl::Align::Center);
    l.Text({ r.links, r.oben + 55 }, yText, dl::Align::Left);
}

// The line through the points inside the frame; broken where a point is
// missing.
void Linie(dl::DisplayList& l, const LogRahmen& r, const std::vector<double>& x, const std::vector<double>& y)
{
    std::vector<dl::Point> pts;
    auto aus = [&] {
        if (pts.size() >= 2)
            l.Polyline(pts);
        pts.clear();
    };
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (std::isfinite(y[i]) && r.Innen(x[i], y[i]))
            pts.push_back(r.P(x[i], y[i]));
        else
            aus();
    }
    aus();
}

void Marken(dl::DisplayList& l, const LogRahmen& r, const std::vector<double>& x,
    const std::vector<double>& y, bool kreuz)
{
    constexpr int m = 9;
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (!std::isfinite(y[i]) || !r.Innen(x[i], y[i]))
            continue;
        const dl::Point p = r.P(x[i], y[i]);
        if (kreuz) {
            l.Line({ p.x - m, p.y - m }, { p.x + m, p.y + m });
            l.Line({ p.x - m, p.y + m }, { p.x + m, p.y - m });
        } else
            l.Rectangle({ p.x - m, p.y + m }, { p.x + m, p.y - m });
    }
}

// The legend from y down (y follows it); the readings' entries only when
// there are readings.
void Legende(dl::DisplayList& l, int& y, bool gemessen)
{
    l.SelectFont(Schrift(34));
    const struct {
        dl::Color farbe;
        bool linie, kreuz;
        const char* text;
    } eintraege[] = {
        { kBlau, true, false, "|Δp| des Modells" },
        { kRot, true, false, "Ableitung des Modells (analytisch)" },
        { kBlau, false, false, "|Δp| gemessen" },
        { kRot, false, true, "Ableitung gemessen (Bourdet)" },
    };
    for (const auto& e : eintraege) {
        // No measured entries without readings.
        if (!e.linie && !gemessen)
            continue;
        l.SelectPen(Stift(e.farbe, e.linie ? 4 : 2));
        if (e.linie)
            l.Line({ 320, y - 18 }, { 420, y - 18 });
        else {
            constexpr int m = 9;
            if (e.kreuz) {
                l.Line({ 370 - m, y - 18 - m }, { 370 + m, y - 18 + m });
                l.Line({ 370 - m, y - 18 + m }, { 370 + m, y - 18 - m });
            } else
                l.Rectangle({ 370 - m, y - 18 + m }, { 370 + m, y - 18 - m });
        }
        l.Text({ 460, y }, e.text);
        y -= 55;
    }
}

} // namespace

void diagnose::Dekaden(const std::vector<const std::vector<double>*>& werte, int hoechstens, int& a, int& b)
{
    double lo = INFINITY, hi = 0;
    for (const auto* v : werte)
        for (double x : *v)
            if (std::isfinite(x) && x > 0) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    if (!(hi > 0)) {
        a = 0;
        b = 1;
        return;
    }
    b = static_cast<int>(std::ceil(std::log10(hi) - 1e-9));
    a = static_cast<int>(std::floor(std::log10(lo) + 1e-9));
    a = std::max(a, b - hoechstens);
    if (a >= b)
        a = b - 1;
}

dl::DisplayList diagnose::Seite(const Diagnose& d, const std::string& titel)
{
    dl::DisplayList l = Seitenkopf({ kSeitenBreite, kSeitenHoehe }, "DIAGNOSE", titel);
    if (!d.ok) {
        Grundzeile(l, d.grund);
        return l;
    }
    const char* einheit = d.tage ? "d" : "h";
    LogRahmen r { 300, -250, 1650, 1650, 0, 1, 0, 1 };
    Dekaden({ &d.simuliert.dt, &d.gemessen.dt }, 6, r.xa, r.xb);
    Dekaden(
        { &d.simuliert.dp, &d.simuliert.ableitung, &d.gemessen.dp, &d.gemessen.ableitung }, 5, r.ya, r.yb);
    Achsen(l, r, Format("Zeit seit dem Ratenwechsel bei %g %s, Δt (%s)", d.beginn, einheit, einheit),
        "|Δp| und Ableitung (bar)");

    l.SelectPen(Stift(kBlau, 4));
    Linie(l, r, d.simuliert.dt, d.simuliert.dp);
    l.SelectPen(Stift(kRot, 4));
    Linie(l, r, d.simuliert.dt, d.simuliert.ableitung);
    l.SelectPen(Stift(kBlau, 2));
    Marken(l, r, d.gemessen.dt, d.gemessen.dp, false);
    l.SelectPen(Stift(kRot, 2));
    Marken(l, r, d.gemessen.dt, d.gemessen.ableitung, true);

    // Legend and what was plotted.
    int y = r.oben - r.h - 180;
    const bool gemessen = !d.gemessen.dt.empty();
    Legende(l, y, gemessen);
    y -= 30;
    const std::string ableitung = d.aenderungen == 1
        ? std::string("Ableitung nach ln Δt (konstante Rate ab dem Ratenwechsel)")
        : Format("Ableitung nach der Superpositionszeit der %d Ratenwechsel bis %g %s",
            static_cast<int>(d.aenderungen), d.beginn, einheit);
    std::vector<std::string> zeilen = {
        Format("Periode %d von %d: von %g bis %g %s", d.periode, d.perioden, d.beginn, d.ende, einheit),
        ableitung,
        Format("Glättungsfenster L = %g auf der Achse der Ableitung; %d Meßwerte nach dem Ratenwechsel", d.L,
            static_cast<int>(d.gemessen.dt.size())),
        "Δp: Druck ohne den linearen Trend, vom Wert beim Ratenwechsel an",
    };
    for (const std::string& z : FliessbereicheText(d.simuliert.bereiche, einheit))
        for (const std::string& teil : Umbrechen("Modell: " + z, 90))
            zeilen.push_back(teil);
    if (gemessen)
        for (const std::string& z : FliessbereicheText(d.gemessen.bereiche, einheit))
            for (const std::string& teil : Umbrechen("Gemessen: " + z, 90))
                zeilen.push_back(teil);
    for (const std::string& z : zeilen) {
        l.Text({ 320, y }, z);
        y -= 50;
    }
    return l;
}
