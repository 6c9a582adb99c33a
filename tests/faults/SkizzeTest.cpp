// The fault sketch as a display list in client pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "faults/Skizze.h"

namespace {

struct Strich {
    dl::Point a, b;
    bool operator==(const Strich& o) const { return a == o.a && b == o.b; }
};

struct Schrift {
    dl::Point at;
    std::string text;
    bool operator==(const Schrift& o) const { return at == o.at && text == o.text; }
};

std::ostream& operator<<(std::ostream& os, const Strich& s)
{
    return os << "(" << s.a.x << "," << s.a.y << ")-(" << s.b.x << "," << s.b.y << ")";
}
std::ostream& operator<<(std::ostream& os, const Schrift& s)
{
    return os << s.text << "@(" << s.at.x << "," << s.at.y << ")";
}

StoerungDaten Daten(int n, float p1, float p2, float m1, float m2)
{
    StoerungDaten d;
    d.m_nStoerungen = n;
    d.m_fAbstandPuls[0] = p1;
    d.m_fAbstandPuls[1] = p2;
    d.m_fAbstandMess[0] = m1;
    d.m_fAbstandMess[1] = m2;
    return d;
}

std::vector<Strich> Striche(const dl::DisplayList& l)
{
    std::vector<Strich> r;
    for (const dl::Item& it : l.items)
        if (it.kind == dl::Kind::Line)
            r.push_back({ it.pts[0], it.pts[1] });
    return r;
}

std::vector<Schrift> Schriften(const dl::DisplayList& l)
{
    std::vector<Schrift> r;
    for (const dl::Item& it : l.items)
        if (it.kind == dl::Kind::Text)
            r.push_back({ it.pts[0], it.text });
    return r;
}

// A client area of 401 × 301 pixels.
constexpr int B = 401, H = 301;
const Strich kStoerung1 { { 32, 210 }, { 368, 210 } };
const Strich kUnten { { 32, 270 }, { 368, 270 } };
const Strich kRechts { { 360, 204 }, { 360, 276 } };
const Strich kLinks { { 40, 204 }, { 40, 276 } };
const Strich kPulsFerner { { 320, 225 }, { 80, 255 } }; // W3 to W2
const Strich kPulsNaeher { { 80, 225 }, { 320, 255 } }; // W1 to W4

TEST(Skizze, PixelListWithOnePixelBlackPenAndDefaultFont)
{
    const dl::DisplayList l = Skizze(Daten(4, 10, 20, 5, 30), B, H);
    EXPECT_EQ(l.units, dl::Units::Pixels);
    EXPECT_EQ(l.extent.cx, B);
    EXPECT_EQ(l.extent.cy, H);
    ASSERT_EQ(l.pens.size(), 1u);
    EXPECT_EQ(l.pens[0], (dl::Pen { dl::PenStyle::Solid, 0, dl::Color { 0, 0, 0 } }));
    EXPECT_TRUE(l.fonts.empty());
    for (const dl::Item& it : l.items) {
        EXPECT_EQ(it.pen, 0);
        EXPECT_EQ(it.font, -1);
        EXPECT_EQ(it.align, dl::Align::Left);
    }
}

TEST(Skizze, NoOrOneFaultLegendFaultOneAndWells)
{
    for (int n : { 0, 1 }) {
        const dl::DisplayList l = Skizze(Daten(n, 30, 0, 10, 0), B, H);
        EXPECT_EQ(Striche(l), (std::vector<Strich> { kStoerung1, kPulsFerner }));
        const std::vector<Schrift> erwartet = { { { 80, 180 }, "P" }, { { 190, 180 }, "M" },
            { { 160, 195 }, "1.Störung" }, { { 80, 250 }, "P" }, { { 320, 220 }, "M" } };
        EXPECT_EQ(Schriften(l), erwartet);
    }
}

TEST(Skizze, WellNearerToFaultOne)
{
    const dl::DisplayList l = Skizze(Daten(1, 10, 0, 30, 0), B, H);
    EXPECT_EQ(Striche(l), (std::vector<Strich> { kStoerung1, kPulsNaeher }));
    const std::vector<Schrift> s = Schriften(l);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[3], (Schrift { { 80, 220 }, "P" }));
    EXPECT_EQ(s[4], (Schrift { { 320, 250 }, "M" }));
    // Equal distances: the pulse well is the farther one.
    EXPECT_EQ(Striche(Skizze(Daten(1, 10, 0, 10, 0), B, H))[1], kPulsFerner);
}

TEST(Skizze, Arrangements)
{
    struct Fall {
        const char* name;
        StoerungDaten d;
        std::vector<Strich> striche;
        std::vector<Schrift> weitere; // texts after the legend, fault 1 and wells
    };
    const Schrift zweiUnten { { 160, 270 }, "2.Störung" }, dreiUnten { { 160, 270 }, "3.Störung" };
    const Schrift zweiRechts { { 324, 234 }, "2.Störung" }, zweiLinks { { 4, 234 }, "2.Störung" };
    const Schrift vierRechts { { 324, 234 }, "4.Störung" }, vierLinks { { 4, 234 }, "4.Störung" };
    const Fall faelle[] = {
        { "parallel", Daten(2, 30, 70, 50, 50), { kStoerung1, kPulsNaeher, kUnten }, { zweiUnten } },
        { "keil rechts", Daten(2, 30, 80, 10, 20), { kStoerung1, kPulsFerner, kRechts }, { zweiRechts } },
        { "keil links", Daten(2, 30, 10, 10, 20), { kStoerung1, kPulsFerner, kLinks }, { zweiLinks } },
        { "keil gleich", Daten(2, 30, 20, 10, 20), { kStoerung1, kPulsFerner, kRechts }, { zweiRechts } },
        { "drei rechts", Daten(3, 30, 80, 10, 20), { kStoerung1, kPulsFerner, kUnten, kRechts },
            { dreiUnten, zweiRechts } },
        { "drei links", Daten(3, 30, 10, 10, 20), { kStoerung1, kPulsFerner, kUnten, kLinks },
            { dreiUnten, zweiLinks } },
        { "vier rechts", Daten(4, 30, 80, 10, 20), { kStoerung1, kPulsFerner, kUnten, kRechts, kLinks },
            { dreiUnten, zweiRechts, vierLinks } },
        { "vier links", Daten(4, 30, 10, 10, 20), { kStoerung1, kPulsFerner, kUnten, kLinks, kRechts },
            { dreiUnten, zweiLinks, vierRechts } },
    };
    for (const Fall& f : faelle) {
        const dl::DisplayList l = Skizze(f.d, B, H);
        EXPECT_EQ(Striche(l), f.striche) << f.name;
        const std::vector<Schrift> s = Schriften(l);
        ASSERT_GE(s.size(), 5u) << f.name;
        EXPECT_EQ(std::vector<Schrift>(s.begin() + 5, s.end()), f.weitere) << f.name;
    }
}

TEST(Skizze, FractionsAreCutToWholePixels)
{
    // 0.7 · 10 is 7 as a decimal product; 0.08 · 99 = 7.92 is cut to 7.
    const dl::DisplayList l = Skizze(Daten(0, 0, 0, 0, 0), 99, 10);
    EXPECT_EQ(Striche(l)[0], (Strich { { 7, 7 }, { 91, 7 } }));
    EXPECT_EQ(Schriften(l)[0], (Schrift { { 80, 6 }, "P" }));
}

} // namespace
