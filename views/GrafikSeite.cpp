#include "views/GrafikSeite.h"

#include <algorithm>
#include <cmath>

#include "core/KorvelinRecord.h"
#include "platform/Format.h"

namespace {

constexpr int kPunkte = KorvelinRecord::kMaxPunkte;
// No axis has more than a dozen ticks; the bound only guards the loops.
constexpr int kMaxTicks = 1000;

// Rounds toward zero into a page coordinate; a value that is no finite
// number, or far off the page, is kept at a harmless place.
int Seite(double v)
{
    if (!(v == v))
        return 0;
    // The limits keep the cast within int's range, outside which it is undefined, and leave room
    // for offsets added later.
    return static_cast<int>(std::clamp(v, -1.0e8, 1.0e8));
}

// A tick reached by repeated addition can miss zero by a rounding error;
// its label shows zero.
double Beschriftung(double t, double schritt)
{
    // With step 0.2 the bound is 2e-10, so a rest such as 5e-17 becomes 0 instead of showing up as
    // an exponent in the label.
    return std::fabs(t) < std::fabs(schritt) * 1e-9 ? 0.0 : t;
}

dl::Font Schrift(int hoehe, int gewicht)
{
    dl::Font f;
    f.height = hoehe;
    f.weight = gewicht;
    f.fixedPitch = true; // a modern family without a face name: the fixed-pitch face
    return f;
}

dl::Pen Stift(dl::PenStyle s, int breite, dl::Color c)
{
    dl::Pen p;
    p.style = s;
    p.width = breite;
    p.color = c;
    return p;
}

constexpr dl::Color kSchwarz { 0, 0, 0 };
constexpr dl::Color kRot { 255, 0, 0 };
constexpr dl::Color kBlau { 0, 0, 255 };
constexpr dl::Color kGruen { 0, 255, 0 };

std::vector<dl::Point> Erste(const std::vector<dl::Point>& pts, int n)
{
    return std::vector<dl::Point>(pts.begin(), pts.begin() + std::clamp(n, 0, static_cast<int>(pts.size())));
}

// Room kept between the document line and the page's right edge.
constexpr int kRandRechts = 20;

// "Dokument PATH", its path shortened from the left with "…" until the
// line is no wider than `breite`; cut only between whole UTF-8 characters.
std::string Dokumentzeile(
    const std::string& pfad, const dl::TextMeasure& mass, const dl::Font& font, int breite)
{
    std::string ganz = "Dokument " + pfad;
    if (mass.Extent(font, ganz).cx <= breite)
        return ganz;
    std::vector<size_t> anfaenge; // where each character of the path starts
    for (size_t i = 0; i < pfad.size(); ++i)
        if ((static_cast<unsigned char>(pfad[i]) & 0xC0) != 0x80)
            anfaenge.push_back(i);
    auto gekuerzt = [&](size_t k) {
        return "Dokument \u2026" + (k < anfaenge.size() ? pfad.substr(anfaenge[k]) : std::string());
    };
    // The fewest characters dropped that make it fit (fewer kept is
    // narrower).
    size_t lo = 1, hi = anfaenge.size();
    while (lo < hi) {
        const size_t mitte = lo + (hi - lo) / 2;
        if (mass.Extent(font, gekuerzt(mitte)).cx <= breite)
            hi = mitte;
        else
            lo = mitte + 1;
    }
    return gekuerzt(lo);
}

} // namespace

// The buffers are sized once for kPunkte points; worldtrans writes into them by index and does not
// resize them.
GrafikSeite::GrafikSeite()
    : m_ptDruck(kPunkte)
    , m_ptRate1(kPunkte)
    , m_ptRate2(kPunkte)
    , m_ptMess(kPunkte)
{
}

dl::Font GrafikSeite::TitelSchrift()
{
    return Schrift(80, 600);
}
dl::Font GrafikSeite::AchsenSchrift()
{
    return Schrift(60, 700);
}
dl::Font GrafikSeite::BeschriftungsSchrift()
{
    return Schrift(45, 700);
}
dl::Pen GrafikSeite::RahmenStift()
{
    return Stift(dl::PenStyle::Solid, 4, kSchwarz);
}
dl::Pen GrafikSeite::GitterStift()
{
    return Stift(dl::PenStyle::Dot, 1, kSchwarz);
}
dl::Pen GrafikSeite::DruckStift()
{
    return Stift(dl::PenStyle::Solid, 3, kRot);
}
dl::Pen GrafikSeite::MarkenStift()
{
    return Stift(dl::PenStyle::Dash, 4, kRot);
}
dl::Pen GrafikSeite::MesswertLegendenStift()
{
    return Stift(dl::PenStyle::Dot, 1, kRot);
}
dl::Pen GrafikSeite::Rate1Stift()
{
    return Stift(dl::PenStyle::Solid, 3, kBlau);
}
dl::Pen GrafikSeite::Rate2Stift()
{
    return Stift(dl::PenStyle::Solid, 3, kGruen);
}

void GrafikSeite::OnGraf(const KorvelinRecord& doc)
{
    // extreme must come first, since scale rounds the ranges it found, and worldtrans divides by
    // the widths scale leaves.
    skala.extreme(doc);
    skala.scale();
    worldtrans(doc);
}

void GrafikSeite::worldtrans(const KorvelinRecord& doc)
{
    if (m_bHochformat == 1) {
        breite = 1300;
        hoehe = m_bPrint == 1 ? 2100 : 750;
    } else {
        breite = 2200;
        hoehe = 1300;
    }
    // The magnifier's smaller size replaces either format, but only on screen.
    if (m_bPrint == 0 && m_bGrafiklupe == 1) {
        breite = 1950;
        hoehe = 1125;
    }

    const GrafikSkala& s = skala;
    const int n = std::clamp(doc.m_MaxWerte, 0, kPunkte);
    for (int i = 0; i < n; ++i) {
        // On an axis 0..50 that is 2200 wide, t = 25 lands at x = 1100. Pressure and first rate
        // share the times in m_fX; the second rate has its own in m_fX2.
        const int x = Seite(breite * ((doc.m_fX[i] - s.xmin) / (s.xmax - s.xmin)));
        m_ptDruck[i].x = x;
        m_ptRate1[i].x = x;
        m_ptRate2[i].x = Seite(breite * ((doc.m_fX2[i] - s.xmin) / (s.xmax - s.xmin)));
        // Subtracting hoehe puts ymin at the frame's bottom, -hoehe, and ymax at 0: with 99..105
        // and a height of 1300, a pressure of 100 lands at -1083. Both rates use the y1 range
        // instead.
        m_ptDruck[i].y = Seite(hoehe * ((doc.m_fY[i] - s.ymin) / (s.ymax - s.ymin)) - hoehe);
        m_ptRate1[i].y = Seite(hoehe * ((doc.m_fY1[i] - s.y1min) / (s.y1max - s.y1min)) - hoehe);
        m_ptRate2[i].y = Seite(hoehe * ((doc.m_fY2[i] - s.y1min) / (s.y1max - s.y1min)) - hoehe);
    }

    // Clears what a longer measured series left behind.
    std::fill(m_ptMess.begin(), m_ptMess.end(), dl::Point { 0, 0 });
    const int nMess = std::clamp(doc.m_Max3Werte, 0, kPunkte);
    for (int i = 0; i < nMess; ++i) {
        m_ptMess[i].x = Seite(breite * ((doc.m_fXMess[i] - s.xmin) / (s.xmax - s.xmin)));
        m_ptMess[i].y = Seite(hoehe * ((doc.m_fYMess[i] - s.ymin) / (s.ymax - s.ymin)) - hoehe);
    }
}

std::string GrafikSeite::ZeitText(double t) const
{
    t = Beschriftung(t, skala.deltax);
    // The format follows the axis range, not the tick, so the labels of one axis look alike: on
    // 0..50 the tick 10 prints as 10 padded to five places, on 0..1 the tick 0.2 prints as 0.200.
    if (skala.xmax > 1000 || skala.xmin < -500)
        return Format("%4.0f", t);
    if (skala.xmax > 1 || skala.xmin < -1)
        return Format("%5g", t);
    return Format("%5.3f", t);
}

std::string GrafikSeite::DruckText(double t) const
{
    t = Beschriftung(t, skala.deltay);
    if (skala.ymax > 1000000 || skala.ymin < -100000)
        return Format("%6.2e", t);
    return Format("%6g", t);
}

std::string GrafikSeite::RateText(double t) const
{
    t = Beschriftung(t, skala.deltay1);
    if (skala.y1max > 1000000 || skala.y1min < -100000)
        return Format("%6.1e", t);
    return Format("%6.1f", t);
}

void GrafikSeite::xaxis(dl::DisplayList& l) const
{
    const GrafikSkala& s = skala;
    const int H = hoehe;
    int k = 0;
    for (double t = s.xmin; t <= s.xmax && k < kMaxTicks; t += s.deltax, ++k) {
        const int p = Seite(breite * (t - s.xmin) / (s.xmax - s.xmin));
        l.Line({ p, -H }, { p, -H - 20 });
        l.Text({ p, -H - 30 }, ZeitText(t), dl::Align::Center);
    }
}

void GrafikSeite::yaxis(dl::DisplayList& l) const
{
    const GrafikSkala& s = skala;
    const int H = hoehe;
    int k = 0;
    // Ticks start at ystart, which may lie above ymin: with 99..105 the first is at 100. The small
    // addition keeps the last tick when repeated adding overshoots ymax by a rounding error.
    for (double t = s.ystart; t <= s.ymax + 0.000001 && k < kMaxTicks; t += s.deltay, ++k) {
        const int p = Seite(hoehe * (t - s.ymin) / (s.ymax - s.ymin));
        l.Line({ 0, p - H }, { -10, p - H });
        l.Text({ -130, p - H + 20 }, DruckText(t), dl::Align::Center);
    }
}

void GrafikSeite::y1axis(dl::DisplayList& l) const
{
    const GrafikSkala& s = skala;
    const int W = breite, H = hoehe;
    int k = 0;
    for (double t = s.y1start; t <= 1.0001 * s.y1max && k < kMaxTicks; t += s.deltay1, ++k) {
        const int p = Seite(hoehe * (t - s.y1min) / (s.y1max - s.y1min));
        l.Line({ W, p - H }, { W + 10, p - H });
        l.Text({ W + 150, p - H + 20 }, RateText(t), dl::Align::Right);
    }
}

void GrafikSeite::grid(dl::DisplayList& l) const
{
    const GrafikSkala& s = skala;
    const int W = breite, H = hoehe;
    int k = 0;
    for (double t = s.ystart + s.deltay; t < s.ymax && k < kMaxTicks; t += s.deltay, ++k) {
        const int p = Seite(hoehe * (t - s.ymin) / (s.ymax - s.ymin));
        l.Line({ 0, p - H }, { W, p - H });
    }
    k = 0;
    // Starts one step in and stops short of xmax, as the frame already draws both edges: 0..50
    // with step 10 gets lines at 10, 20, 30 and 40.
    for (double t = s.xmin + s.deltax; t < s.xmax && k < kMaxTicks; t += s.deltax, ++k) {
        const int p = Seite(breite * (t - s.xmin) / (s.xmax - s.xmin));
        l.Line({ p, -H }, { p, 0 });
    }
}

void GrafikSeite::markers(dl::DisplayList& l, const std::vector<dl::Point>& pts, int n, int max3Werte) const
{
    n = std::clamp(n, 0, static_cast<int>(pts.size()));
    for (int i = 0; i < n; ++i) {
        const int x = pts[i].x, y = pts[i].y;
        // From 71 points on, each gets an upright cross 2 units wide; up to 70 it is a star of
        // four strokes, 4 units wide.
        if (max3Werte > 70) {
            l.Line({ x, y - 1 }, { x, y + 1 });
            l.Line({ x - 1, y }, { x + 1, y });
        } else {
            l.Line({ x - 2, y - 2 }, { x + 2, y + 2 });
            l.Line({ x - 2, y + 2 }, { x + 2, y - 2 });
            l.Line({ x - 2, y }, { x + 2, y });
            l.Line({ x, y - 2 }, { x, y + 2 });
        }
    }
}

std::string GrafikSeite::TitelEinpassen(
    const std::string& titel, const dl::TextMeasure& mass, int platz, dl::Font& schrift)
{
    // A title wider than the surface is set smaller, down to the labels'
    // size, and only then shortened with "…".
    std::string text = titel;
    while (schrift.height > BeschriftungsSchrift().height && mass.Extent(schrift, text).cx > platz)
        schrift.height -= 5;
    m_bTitelGekuerzt = 0;
    std::string basis = text;
    while (!basis.empty() && mass.Extent(schrift, text).cx > platz) {
        // One character (of UTF-8) less, then the ellipsis.
        while (!basis.empty() && (static_cast<unsigned char>(basis.back()) & 0xc0) == 0x80)
            basis.pop_back();
        if (!basis.empty())
            basis.pop_back();
        text = basis + "…";
        m_bTitelGekuerzt = 1;
    }
    return text;
}

dl::DisplayList GrafikSeite::draw(
    const KorvelinRecord& doc, const std::string& pfad, const dl::TextMeasure& mass, dl::Size flaeche)
{
    if (m_bHochformat == 0)
        worldtrans(doc);

    dl::DisplayList l;
    l.units = dl::Units::Metric;
    l.origin = kSeitenursprung;
    l.extent = flaeche;

    const int W = breite, H = hoehe, W2 = breite / 2;
    const int n = std::clamp(doc.m_MaxWerte, 0, kPunkte);

    l.SelectPen(RahmenStift());
    l.Rectangle({ 0, 0 }, { W, -H });

    const int platz = 2 * std::min(W2 - kSeitenursprung.x, flaeche.cx + kSeitenursprung.x - W2) - 40;
    dl::Font titel = TitelSchrift();
    const std::string text = TitelEinpassen(doc.m_strTitel, mass, platz, titel);
    l.SelectFont(titel);
    l.Text({ W2, 200 }, text, dl::Align::Center);

    l.SelectFont(AchsenSchrift());
    l.Text({ W2, 120 }, "Injektion/Produktion: -/+", dl::Align::Center);
    l.Text({ -50, 100 }, doc.m_strAchseY, dl::Align::Center);
    l.Text({ W + 60, 100 }, doc.m_strAchseY1, dl::Align::Center);
    l.Text({ W2, -H - 70 }, doc.m_strAchseX, dl::Align::Center);

    const dl::Font beschriftung = BeschriftungsSchrift();
    l.SelectFont(beschriftung);
    xaxis(l);
    yaxis(l);
    y1axis(l);

    // The document line is a row of its own below the last legend row, from
    // the frame's left edge; a path too long for the page loses its
    // beginning. It keeps a whole text height from that row: the legend rows
    // stand closer than that, and a path's slashes and ascenders would touch
    // the descenders above.
    const bool rate2 = doc.m_nSpiegelModus == 2 || doc.m_nBohrungen > 1;
    const int dokumentY = -H - (rate2 ? 210 : 170) - beschriftung.height;
    const int rechterRand = flaeche.cx + kSeitenursprung.x - kRandRechts;
    l.Text({ 0, dokumentY }, Dokumentzeile(pfad, mass, beschriftung, rechterRand), dl::Align::Left);

    l.SelectPen(GitterStift());
    grid(l);

    l.SelectPen(DruckStift());
    l.Text({ W2, -H - 130 }, doc.m_strLegendeY, dl::Align::Center);
    int w = mass.Extent(beschriftung, doc.m_strLegendeY).cx;
    l.Line({ W2 + w + 110, -H - 150 }, { W2 + w + 310, -H - 150 });
    l.Polyline(Erste(m_ptDruck, n));

    if (doc.m_bMesswerte == 1) {
        l.SelectPen(MarkenStift());
        markers(l, m_ptMess, doc.m_Max3Werte, doc.m_Max3Werte);
        l.SelectPen(MesswertLegendenStift());
        l.Text({ 100, -H - 130 }, "Messwerte", dl::Align::Center);
        for (int k = 0; k <= 4; ++k)
            l.Line({ 250, -H - 150 + k }, { 350, -H - 150 + k });
    }

    l.SelectPen(Rate1Stift());
    l.Polyline(Erste(m_ptRate1, n));
    l.Text({ W2, -H - 170 }, doc.m_strLegendeY1, dl::Align::Center);
    w = mass.Extent(beschriftung, doc.m_strLegendeY1).cx;
    l.Line({ W2 + w - 180, -H - 190 }, { W2 + w + 20, -H - 190 });

    l.SelectPen(Rate2Stift());
    if (rate2) {
        l.Polyline(Erste(m_ptRate2, n));
        l.Text({ W2, -H - 210 }, doc.m_strLegendeY2, dl::Align::Center);
        w = mass.Extent(beschriftung, doc.m_strLegendeY2).cx;
        l.Line({ W2 + w - 180, -H - 230 }, { W2 + w + 30, -H - 230 });
    }
    return l;
}
