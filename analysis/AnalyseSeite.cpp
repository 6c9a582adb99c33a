#include "analysis/AnalyseSeite.h"

#include <algorithm>
#include <cmath>

#include "analysis/AnalyseBericht.h"
#include "platform/Format.h"
#include "platform/Zeichenmittel.h"

namespace {

using namespace analyse;
using namespace zeichnung;

// A plot frame: world [x0, x1] x [y0, y1] onto the page rectangle whose top
// left corner is (links, oben), width b, height h.
struct Diagrammrahmen {
    int links, oben, b, h;
    double x0, x1, y0, y1;
    dl::Point P(double x, double y) const
    {
        const double fx = x1 > x0 ? (x - x0) / (x1 - x0) : 0.5;
        const double fy = y1 > y0 ? (y - y0) / (y1 - y0) : 0.5;
        return { links + static_cast<int>(std::lround(std::clamp(fx, -0.01, 1.01) * b)),
            oben - h + static_cast<int>(std::lround(std::clamp(fy, -0.01, 1.01) * h)) };
    }
};

std::string Achsenzahl(double v, double schritt)
{
    const int stellen = std::clamp(static_cast<int>(std::ceil(-std::log10(schritt))), 0, 8);
    return Format("%.*f", stellen, std::fabs(v) < 1e-12 * schritt ? 0.0 : v);
}

void Achsen(dl::DisplayList& l, const Diagrammrahmen& r, const std::string& xText, const std::string& yText)
{
    l.SelectPen(Stift(kSchwarz));
    l.Rectangle({ r.links, r.oben }, { r.links + r.b, r.oben - r.h });
    l.SelectFont(Schrift(30));
    const double sx = Teilung(r.x1 - r.x0, 8), sy = Teilung(r.y1 - r.y0, 6);
    for (double x = std::ceil(r.x0 / sx) * sx; x <= r.x1 + 1e-9 * sx; x += sx) {
        const dl::Point p = r.P(x, r.y0);
        l.SelectPen(Stift(kGrau, 0, dl::PenStyle::Dot));
        l.Line(p, { p.x, r.oben });
        l.Text({ p.x, p.y - 10 }, Achsenzahl(x, sx), dl::Align::Center);
    }
    for (double y = std::ceil(r.y0 / sy) * sy; y <= r.y1 + 1e-9 * sy; y += sy) {
        const dl::Point p = r.P(r.x0, y);
        l.SelectPen(Stift(kGrau, 0, dl::PenStyle::Dot));
        l.Line(p, { r.links + r.b, p.y });
        l.Text({ p.x - 10, p.y + 15 }, Achsenzahl(y, sy), dl::Align::Right);
    }
    l.Text({ r.links + r.b / 2, r.oben - r.h - 55 }, xText, dl::Align::Center);
    l.Text({ r.links, r.oben + 45 }, yText, dl::Align::Left);
}

// The polyline of a curve, at most about 2000 points (the extremes of each
// stretch kept, so that no swing gets lost).
void Kurvenzug(
    dl::DisplayList& l, const Diagrammrahmen& r, const std::vector<double>& t, const std::vector<double>& p)
{
    std::vector<dl::Point> pts;
    const size_t n = std::min(t.size(), p.size());
    const size_t schritt = std::max<size_t>(1, n / 1000);
    for (size_t i = 0; i < n; i += schritt) {
        const size_t bis = std::min(n, i + schritt);
        size_t lo = i, hi = i;
        for (size_t j = i; j < bis; ++j) {
            if (p[j] < p[lo])
                lo = j;
            if (p[j] > p[hi])
                hi = j;
        }
        for (size_t j : { std::min(lo, hi), std::max(lo, hi) })
            pts.push_back(r.P(t[j], p[j]));
    }
    if (pts.size() >= 2)
        l.Polyline(pts);
}

void Bereich(const std::vector<double>& v, double& lo, double& hi)
{
    for (double x : v)
        if (std::isfinite(x)) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
}

// One entry of a legend: a stroke of the pen, its text beside it.
void Legende(dl::DisplayList& l, const dl::Pen& stift, int x, int y, const std::string& text)
{
    l.SelectPen(stift);
    l.Line({ x, y - 15 }, { x + 80, y - 15 });
    l.Text({ x + 95, y }, text);
}

// The measured values as small crosses, at most about 1500 of them.
void Messkreuze(dl::DisplayList& l, const Diagrammrahmen& a, const Kurve& km)
{
    l.SelectPen(Stift(kOrange));
    const size_t schritt = std::max<size_t>(1, km.size() / 1500);
    for (size_t i = 0; i < km.size(); i += schritt) {
        const dl::Point p = a.P(km.t[i], km.p[i]);
        l.Line({ p.x - 5, p.y }, { p.x + 5, p.y });
        l.Line({ p.x, p.y - 5 }, { p.x, p.y + 5 });
    }
}

// The tangent (or pre-pulse line) of each pulse with numbers, and its t*.
void Konstruktionen(dl::DisplayList& l, const Diagrammrahmen& a, const std::vector<PulsKennwerte>& pulse,
    dl::Color linie, dl::Color stern)
{
    for (const PulsKennwerte& w : pulse) {
        if (!w.Ok())
            continue;
        const Tangente& L = w.tangente;
        l.SelectPen(Stift(linie, 0, dl::PenStyle::Dash));
        l.Line(a.P(L.t1, L.p1), a.P(L.t2, L.L(L.t2)));
        l.SelectPen(Stift(stern, 4));
        l.Line(a.P(L.tStern, L.lStern), a.P(L.tStern, L.pStern));
    }
}

// The 95 % ranges of the measured pulses: the amplitude's as a bar beside
// t* from the line, the lag's as a bar at the turn's pressure, each with
// end ticks.
void Bereiche(dl::DisplayList& l, const Diagrammrahmen& a, const std::vector<PulsKennwerte>& pulse)
{
    l.SelectPen(Stift(kOrange, 2));
    for (const PulsKennwerte& w : pulse) {
        if (!w.Ok() || !w.bereich)
            continue;
        const Tangente& L = w.tangente;
        const double v = L.pStern < L.lStern ? -1.0 : 1.0;
        const dl::Point von = a.P(L.tStern, L.lStern + v * w.amplitudeVon);
        const dl::Point bis = a.P(L.tStern, L.lStern + v * w.amplitudeBis);
        l.Line({ von.x + 12, von.y }, { bis.x + 12, bis.y });
        l.Line({ von.x + 4, von.y }, { von.x + 20, von.y });
        l.Line({ bis.x + 4, bis.y }, { bis.x + 20, bis.y });
        const dl::Point links = a.P(w.puls.ende + w.zeitverzugVon, L.pStern);
        const dl::Point rechts = a.P(w.puls.ende + w.zeitverzugBis, L.pStern);
        l.Line(links, rechts);
        l.Line({ links.x, links.y - 8 }, { links.x, links.y + 8 });
        l.Line({ rechts.x, rechts.y - 8 }, { rechts.x, rechts.y + 8 });
    }
}

// The upper plot: pressure, the tangent of each pulse and its t*.
void DruckBild(dl::DisplayList& l, const PulsanalyseErgebnis& e, const std::string& zeitText)
{
    const Kurve& ks = e.simuliert.kurve;
    double p0 = ks.p.front(), p1 = ks.p.front();
    Bereich(ks.p, p0, p1);
    if (e.gemessen.vorhanden)
        Bereich(e.gemessen.kurve.p, p0, p1);
    const double rand = std::max(1e-6, 0.05 * (p1 - p0));
    const Diagrammrahmen a { 250, -250, 1750, 1050, ks.t.front(), ks.t.back(), p0 - rand, p1 + rand };
    Achsen(l, a, zeitText, "Druck (Bar)");
    if (e.gemessen.vorhanden)
        Messkreuze(l, a, e.gemessen.kurve);
    l.SelectPen(Stift(kBlau, 4));
    Kurvenzug(l, a, ks.t, ks.p);
    Konstruktionen(l, a, e.simuliert.pulse, kGruen, kRot);
    if (e.gemessen.vorhanden) {
        l.SelectPen(Stift(kOrange, 2));
        Kurvenzug(l, a, e.gemessen.glatt.t, e.gemessen.glatt.p);
        Konstruktionen(l, a, e.gemessen.pulse, kOrange, kOrange);
        Bereiche(l, a, e.gemessen.pulse);
    }
    l.SelectFont(Schrift(30));
    const int ly = -250 - 1050 - 110;
    Legende(l, Stift(kBlau, 4), 250, ly, "Druck, simuliert");
    Legende(l, Stift(kGruen, 0, dl::PenStyle::Dash), 700, ly, "Tangente je Puls");
    Legende(l, Stift(kRot, 4), 1150, ly, "t* und Amplitude");
    if (e.gemessen.vorhanden) {
        Legende(l, Stift(kOrange), 1600, ly, "gemessen");
        Legende(l, Stift(kOrange, 2), 250, ly - 45, "gemessen, geglättet");
        Legende(l, Stift(kOrange, 0, dl::PenStyle::Dash), 700, ly - 45, "Tangente, gemessen");
        Legende(l, Stift(kOrange, 4), 1150, ly - 45, "t*, Amplitude mit 95-%-Bereich");
    }
}

// The lower plot: dp/d ln k and dp/d ln(phi*c) over the same times.
void EmpfindlichkeitsBild(dl::DisplayList& l, const PulsanalyseErgebnis& e, const std::string& zeitText)
{
    const double t0 = e.simuliert.kurve.t.front(), t1 = e.simuliert.kurve.t.back();
    const Empfindlichkeit& s = e.empfindlichkeit;
    double s0 = 0, s1 = 0;
    Bereich(s.dLnK, s0, s1);
    Bereich(s.dLnPhiC, s0, s1);
    const double srand = std::max(1e-9, 0.05 * (s1 - s0));
    const Diagrammrahmen b { 250, -1600, 1750, 950, t0, t1, s0 - srand, s1 + srand };
    Achsen(l, b, zeitText, "Empfindlichkeit (Bar)");
    l.SelectPen(Stift(kGrau));
    l.Line(b.P(t0, 0), b.P(t1, 0));
    l.SelectPen(Stift(kBlau, 4));
    Kurvenzug(l, b, s.t, s.dLnK);
    l.SelectPen(Stift(kRot, 4));
    Kurvenzug(l, b, s.t, s.dLnPhiC);
    const int sy = -1600 - 950 - 110;
    l.SelectFont(Schrift(30));
    Legende(
        l, Stift(kBlau, 4), 250, sy, Format("dp/d ln k (größter Wert %.6f bei %.4f)", s.maxLnK, s.tMaxLnK));
    Legende(l, Stift(kRot, 4), 250, sy - 45,
        Format("dp/d ln(phi*c) (größter Wert %.6f bei %.4f)", s.maxLnPhiC, s.tMaxLnPhiC));
    l.Text({ 345, sy - 90 }, Format("Korrelation der beiden: %.6f", s.korrelation));
}

} // namespace

dl::DisplayList analyse::GrafikSeite(const PulsanalyseErgebnis& e, const std::string& titel)
{
    dl::DisplayList l = Seitenkopf({ kSeitenBreite, kSeitenHoehe }, "PULSANALYSE", titel);
    if (!e.ok) {
        Grundzeile(l, e.grund);
        return l;
    }
    const std::string zeitText = std::string("Zeit in ") + (e.tage ? "Tagen" : "Stunden");
    DruckBild(l, e, zeitText);
    EmpfindlichkeitsBild(l, e, zeitText);
    return l;
}

std::vector<dl::DisplayList> analyse::Textseiten(
    const std::vector<std::string>& zeilen, const dl::TextMeasure& mass)
{
    std::vector<dl::DisplayList> seiten;
    const int breite = kSeitenBreite - 300;
    dl::Font f = Schrift(30, 400, true);
    int breitest = 1;
    for (const std::string& z : zeilen)
        breitest = std::max(breitest, mass.Extent(f, z).cx);
    if (breitest > breite)
        f.height = std::max(10, f.height * breite / breitest);
    const int zeile = std::max(1, mass.Extent(f, "X").cy);
    const int proSeite = std::max(1, (kSeitenHoehe - 300) / zeile);
    for (size_t i = 0; i < zeilen.size(); i += static_cast<size_t>(proSeite)) {
        dl::DisplayList l;
        l.origin = { 0, 0 };
        l.extent = { kSeitenBreite, kSeitenHoehe };
        l.SelectFont(f);
        for (size_t j = i; j < zeilen.size() && j < i + static_cast<size_t>(proSeite); ++j)
            l.Text({ 150, -150 - static_cast<int>(j - i) * zeile }, zeilen[j]);
        seiten.push_back(std::move(l));
    }
    return seiten;
}

std::vector<dl::DisplayList> analyse::AnalyseSeiten(
    const PulsanalyseErgebnis& e, const std::string& titel, const dl::TextMeasure& mass)
{
    std::vector<dl::DisplayList> seiten { GrafikSeite(e, titel) };
    if (!e.ok)
        return seiten;
    // The pulses on pages of their own, narrow enough for the full-size face.
    for (dl::DisplayList& l : Textseiten(PulsUebersicht(e, titel), mass))
        seiten.push_back(std::move(l));
    for (dl::DisplayList& l : Textseiten(AnalyseBericht(e, titel), mass))
        seiten.push_back(std::move(l));
    return seiten;
}
