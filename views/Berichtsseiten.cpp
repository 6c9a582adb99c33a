/*
 * Places the report's lines as text items, for the screen band by band and for paper page by page.
 * Both layouts take their grid from Zelle, one character's width as margin and its height as line
 * pitch, so the measure passed in decides every position. Coordinates below the top edge are
 * negative.
 */
#include "views/Berichtsseiten.h"

#include <algorithm>
#include <climits>

#include "platform/Format.h"
#include "platform/TextLines.h"

namespace {

constexpr int kMinBreite = 4500; // 450 mm
constexpr int kMinHoehe = 11000; // 1100 mm

dl::Font Schrift(int hoehe)
{
    dl::Font f;
    f.height = hoehe;
    f.weight = 800;
    f.fixedPitch = true;
    return f;
}

// Character cell of "W": its width is the margin, its height the pitch.
dl::Size Zelle(const dl::TextMeasure& mass, const dl::Font& f)
{
    dl::Size z = mass.Extent(f, "W");
    z.cx = std::max(z.cx, 0);
    // The pitch is kept at 1 or more because Bildschirm divides by it.
    z.cy = std::max(z.cy, 1);
    return z;
}

size_t Zeichen(std::string_view s)
{
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

int Begrenzt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

dl::Font Berichtsseiten::BildschirmSchrift()
{
    return Schrift(55);
}
dl::Font Berichtsseiten::DruckSchrift()
{
    return Schrift(44);
}

int Berichtsseiten::ZeilenProSeite(int breite, int hoehe)
{
    return hoehe > breite ? 59 : 40;
}

int Berichtsseiten::Seitenzahl(size_t n, int zeilenProSeite)
{
    const size_t L = static_cast<size_t>(std::max(zeilenProSeite, 1));
    // Rounds up: 59 lines give (59 + 58) / 59 = 1 page, 60 give 2. No lines give 0, which is
    // raised to 1, so an empty report still has a page.
    const size_t seiten = (n + L - 1) / L;
    return static_cast<int>(std::clamp<size_t>(seiten, 1, INT_MAX));
}

dl::Size Berichtsseiten::BildschirmGroesse(const TextLines& zeilen, const dl::TextMeasure& mass)
{
    const dl::Size z = Zelle(mass, BildschirmSchrift());
    size_t laengste = 0;
    for (size_t i = 0; i < zeilen.size(); ++i)
        laengste = std::max(laengste, Zeichen(zeilen[i]));
    const long long breite = (static_cast<long long>(laengste) + 2) * z.cx;
    const long long hoehe = (static_cast<long long>(zeilen.size()) + 1) * z.cy;
    return { std::max(kMinBreite, Begrenzt(breite)), std::max(kMinHoehe, Begrenzt(hoehe)) };
}

dl::DisplayList Berichtsseiten::Bildschirm(
    const TextLines& zeilen, const dl::TextMeasure& mass, long long oben, long long unten)
{
    dl::DisplayList l;
    l.units = dl::Units::Metric;
    l.origin = { 0, 0 };
    const dl::Font f = BildschirmSchrift();
    l.SelectFont(f);
    const dl::Size z = Zelle(mass, f);
    const long long n = static_cast<long long>(zeilen.size());
    const long long erste = std::clamp(oben / z.cy, 0LL, n);
    const long long letzte = std::clamp(unten / z.cy + 1, erste, n);
    l.extent = { kMinBreite, Begrenzt(n * z.cy) };
    for (long long i = erste; i < letzte; ++i)
        l.Text({ z.cx, Begrenzt(-i * z.cy) }, zeilen[static_cast<size_t>(i)]);
    return l;
}

dl::DisplayList Berichtsseiten::Druckseite(const TextLines& zeilen, const std::string& pfad, int seite, int L,
    dl::Size bereich, const dl::TextMeasure& mass)
{
    dl::DisplayList l;
    l.units = dl::Units::Metric;
    l.origin = { 0, 0 };
    l.extent = bereich;
    const dl::Font f = DruckSchrift();
    l.SelectFont(f);
    const dl::Size z = Zelle(mass, f);
    l.Text({ z.cx, -z.cy }, Format("Dokument:%s", pfad.c_str()));
    // Page 2 with L = 59 begins at line index 59; a page past the end gets the header alone.
    const size_t s = static_cast<size_t>(std::max(seite - 1, 0)) * static_cast<size_t>(std::max(L, 0));
    const size_t ende = std::min(zeilen.size(), s + static_cast<size_t>(std::max(L, 0)));
    for (size_t i = s; i < ende; ++i) {
        // The header stands in row 1 and row 2 stays free.
        const int reihe = static_cast<int>(i - s) + 3;
        l.Text({ 3 * z.cx, -reihe * z.cy }, zeilen[i]);
    }
    return l;
}
