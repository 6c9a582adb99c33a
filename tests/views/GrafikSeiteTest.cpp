#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "FesteSchrift.h"
#include "core/KorvelinRecord.h"
#include "support/Anzeigeliste.h"
#include "views/GrafikSeite.h"

namespace {

std::unique_ptr<KorvelinRecord> Record(int punkte = 3)
{
    auto r = std::make_unique<KorvelinRecord>();
    for (int i = 0; i < punkte; ++i) {
        r->m_fX[i] = r->m_fX1[i] = r->m_fX2[i] = 10.0f * i;
        r->m_fY[i] = 100.0f - i;
        r->m_fY1[i] = 50;
        r->m_fY2[i] = 20;
    }
    r->m_MaxWerte = r->m_Max2Werte = punkte;
    r->m_nBohrungen = 1;
    r->m_strTitel = "Test";
    r->m_strAchseX = "Zeit in Stunden";
    r->m_strAchseY = "Druck(Bar)";
    r->m_strAchseY1 = "Rate(m3/Tag)";
    r->m_strLegendeY = "Druck (Bar)";
    r->m_strLegendeY1 = "Rate 1.Bohrung (m3/Tag)";
    r->m_strLegendeY2 = "Rate 2.Bohrung (m3/Tag)";
    return r;
}

// A scale set by hand: time 0..50 step 10, pressure 99..105 step 1, rate
// 0..60 step 10.
void Skala(GrafikSeite& s)
{
    GrafikSkala& k = s.skala;
    k.xmin = k.xstart = 0;
    k.xmax = 50;
    k.deltax = 10;
    k.ymin = k.ystart = 99;
    k.ymax = 105;
    k.deltay = 1;
    k.y1min = k.y1start = 0;
    k.y1max = 60;
    k.deltay1 = 10;
}

bool IstLinie(const dl::Item& it, dl::Point a, dl::Point b)
{
    return it.kind == dl::Kind::Line && it.pts.size() == 2 && it.pts[0] == a && it.pts[1] == b;
}

const dl::Item* Linie(const dl::DisplayList& l, dl::Point a, dl::Point b)
{
    for (const dl::Item& it : l.items)
        if (IstLinie(it, a, b))
            return &it;
    return nullptr;
}

const dl::Item* Text(const dl::DisplayList& l, const std::string& text)
{
    for (const dl::Item& it : l.items)
        if (it.kind == dl::Kind::Text && it.text == text)
            return &it;
    return nullptr;
}

int Linien(const dl::DisplayList& l, const dl::Pen& pen)
{
    int n = 0;
    for (const dl::Item& it : l.items)
        if (it.kind == dl::Kind::Line && l.PenOf(it) && *l.PenOf(it) == pen)
            ++n;
    return n;
}

bool HatStift(const dl::DisplayList& l, const dl::Pen& pen)
{
    return std::find(l.pens.begin(), l.pens.end(), pen) != l.pens.end();
}

dl::DisplayList Zeichnen(GrafikSeite& s, const KorvelinRecord& r, const std::string& pfad = "")
{
    return s.draw(r, pfad, FesteSchrift(), { 2500, 2200 });
}

// The page of r on the test's scale.
dl::DisplayList Gezeichnet(const KorvelinRecord& r, const std::string& pfad = "")
{
    GrafikSeite s;
    Skala(s);
    s.worldtrans(r);
    return Zeichnen(s, r, pfad);
}

} // namespace

TEST(GrafikSeite, FrameSizeFollowsTheFlags)
{
    struct Fall {
        int print, hoch, lupe, breite, hoehe;
    };
    const Fall faelle[] = {
        { 0, 1, 0, 1300, 750 },
        { 0, 1, 1, 1950, 1125 },
        { 1, 1, 0, 1300, 2100 },
        { 1, 0, 0, 2200, 1300 },
        { 1, 1, 1, 1300, 2100 },
        { 1, 0, 1, 2200, 1300 },
    };
    auto r = Record();
    for (const Fall& f : faelle) {
        GrafikSeite s;
        Skala(s);
        s.m_bPrint = f.print;
        s.m_bHochformat = f.hoch;
        s.m_bGrafiklupe = f.lupe;
        s.worldtrans(*r);
        EXPECT_EQ(s.breite, f.breite) << f.print << f.hoch << f.lupe;
        EXPECT_EQ(s.hoehe, f.hoehe) << f.print << f.hoch << f.lupe;
    }
}

TEST(GrafikSeite, WorldtransMapsAndTruncatesTowardZero)
{
    auto r = Record(0);
    r->m_MaxWerte = 2;
    r->m_fX[0] = 25;
    r->m_fY[0] = 102;
    r->m_fY1[0] = 30;
    r->m_fX2[0] = 5;
    r->m_fY2[0] = 15;
    r->m_fX[1] = 49.99f;
    r->m_fY[1] = 99.01f;
    r->m_fY1[1] = 0;
    r->m_fXMess[0] = 50;
    r->m_fYMess[0] = 105;
    r->m_Max3Werte = 1;
    GrafikSeite s;
    Skala(s);
    s.m_ptMess[3] = { 7, 7 };
    s.worldtrans(*r);
    EXPECT_EQ(s.m_ptDruck[0], (dl::Point { 650, -375 }));
    EXPECT_EQ(s.m_ptRate1[0], (dl::Point { 650, -375 }));
    EXPECT_EQ(s.m_ptRate2[0], (dl::Point { 130, -562 })); // -562.5 toward zero
    EXPECT_EQ(s.m_ptDruck[1].x, 1299);
    EXPECT_EQ(s.m_ptDruck[1].y, -748); // -748.75
    EXPECT_EQ(s.m_ptMess[0], (dl::Point { 1300, 0 }));
    EXPECT_EQ(s.m_ptMess[3], (dl::Point { 0, 0 })); // all measured points cleared first
}

TEST(GrafikSeite, FrameTitlesAndOrigin)
{
    auto r = Record();
    const dl::DisplayList l = Gezeichnet(*r, "/tmp/probe.kor");
    EXPECT_EQ(l.units, dl::Units::Metric);
    EXPECT_EQ(l.origin, (dl::Point { -400, 300 }));
    ASSERT_FALSE(l.items.empty());
    const dl::Item& rahmen = l.items[0];
    EXPECT_EQ(rahmen.kind, dl::Kind::Rectangle);
    EXPECT_EQ(rahmen.pts[0], (dl::Point { 0, 0 }));
    EXPECT_EQ(rahmen.pts[1], (dl::Point { 1300, -750 }));
    EXPECT_EQ(*l.PenOf(rahmen), GrafikSeite::RahmenStift());

    struct Erwartet {
        std::string text;
        dl::Point at;
        dl::Align align;
        dl::Font font;
    };
    const Erwartet texte[] = {
        { "Test", { 650, 200 }, dl::Align::Center, { 80, 600, true, {} } },
        { "Injektion/Produktion: -/+", { 650, 120 }, dl::Align::Center, { 60, 700, true, {} } },
        { "Druck(Bar)", { -50, 100 }, dl::Align::Center, { 60, 700, true, {} } },
        { "Rate(m3/Tag)", { 1360, 100 }, dl::Align::Center, { 60, 700, true, {} } },
        { "Zeit in Stunden", { 650, -820 }, dl::Align::Center, { 60, 700, true, {} } },
        { "Dokument /tmp/probe.kor", { 0, -965 }, dl::Align::Left, { 45, 700, true, {} } },
        { "Druck (Bar)", { 650, -880 }, dl::Align::Center, { 45, 700, true, {} } },
        { "Rate 1.Bohrung (m3/Tag)", { 650, -920 }, dl::Align::Center, { 45, 700, true, {} } },
    };
    for (const Erwartet& e : texte) {
        const dl::Item* it = Text(l, e.text);
        ASSERT_NE(it, nullptr) << e.text;
        EXPECT_EQ(it->pts[0], e.at) << e.text;
        EXPECT_EQ(it->align, e.align) << e.text;
        ASSERT_NE(l.FontOf(*it), nullptr);
        EXPECT_EQ(*l.FontOf(*it), e.font) << e.text;
    }
}

TEST(GrafikSeite, PressureAxis99To105TicksLabelsAndGrid)
{
    auto r = Record();
    const dl::DisplayList l = Gezeichnet(*r);
    const int H = 750;
    for (int t = 99; t <= 105; ++t) {
        const int p = H * (t - 99) / 6;
        const dl::Item* tick = Linie(l, { 0, p - H }, { -10, p - H });
        ASSERT_NE(tick, nullptr) << t;
        EXPECT_EQ(*l.PenOf(*tick), GrafikSeite::RahmenStift());
        char label[16];
        std::snprintf(label, sizeof label, "%6d", t);
        const dl::Item* text = Text(l, label);
        ASSERT_NE(text, nullptr) << label;
        EXPECT_EQ(text->pts[0], (dl::Point { -130, p - H + 20 }));
        EXPECT_EQ(text->align, dl::Align::Center);
        const dl::Item* gitter = Linie(l, { 0, p - H }, { 1300, p - H });
        if (t >= 100 && t <= 104) {
            ASSERT_NE(gitter, nullptr) << t;
            EXPECT_EQ(*l.PenOf(*gitter), GrafikSeite::GitterStift());
        } else {
            EXPECT_EQ(gitter, nullptr) << t; // the frame edges get none
        }
    }
    EXPECT_EQ(Linien(l, GrafikSeite::GitterStift()), 5 + 4);
}

TEST(GrafikSeite, TimeAndRateTicks)
{
    auto r = Record();
    const dl::DisplayList l = Gezeichnet(*r);
    for (int k = 0; k <= 5; ++k) {
        const int p = 1300 * k / 5;
        EXPECT_NE(Linie(l, { p, -750 }, { p, -770 }), nullptr) << k;
        char label[16];
        std::snprintf(label, sizeof label, "%5g", 10.0 * k);
        const dl::Item* text = Text(l, label);
        ASSERT_NE(text, nullptr) << label;
        EXPECT_EQ(text->pts[0], (dl::Point { p, -780 }));
        if (k > 0 && k < 5) {
            EXPECT_NE(Linie(l, { p, -750 }, { p, 0 }), nullptr) << k;
        }
    }
    for (int k = 0; k <= 6; ++k) {
        const int p = 750 * k / 6;
        EXPECT_NE(Linie(l, { 1300, p - 750 }, { 1310, p - 750 }), nullptr) << k;
        char label[16];
        std::snprintf(label, sizeof label, "%6.1f", 10.0 * k);
        const dl::Item* text = Text(l, label);
        ASSERT_NE(text, nullptr) << label;
        EXPECT_EQ(text->pts[0], (dl::Point { 1450, p - 750 + 20 }));
        EXPECT_EQ(text->align, dl::Align::Right);
    }
}

TEST(GrafikSeite, LabelFormatsFollowTheRange)
{
    struct Fall {
        double min, max, t;
        const char* zeit;
    };
    const Fall zeit[] = {
        { 0, 50, 10, "   10" },
        { 0, 1, 0.2, "0.200" },
        { 0, 2000, 500, " 500" },
        { -600, 0, -200, "-200" },
        { -2, 0, -0.5, " -0.5" },
    };
    for (const Fall& f : zeit) {
        GrafikSeite s;
        s.skala.xmin = f.min;
        s.skala.xmax = f.max;
        EXPECT_EQ(s.ZeitText(f.t), f.zeit) << f.min << ".." << f.max;
    }
    GrafikSeite s;
    s.skala.ymin = 0;
    s.skala.ymax = 2000000;
    EXPECT_EQ(s.DruckText(500000), "5.00e+05");
    s.skala.ymax = 1000;
    EXPECT_EQ(s.DruckText(99.5), "  99.5");
    s.skala.y1min = -200000;
    s.skala.y1max = 0;
    EXPECT_EQ(s.RateText(-100000), "-1.0e+05");
    s.skala.y1min = -100;
    EXPECT_EQ(s.RateText(-12.25), " -12.2");
}

TEST(GrafikSeite, TickReachedByAdditionThatMissesZeroIsLabelledZero)
{
    auto r = Record();
    GrafikSeite s;
    Skala(s);
    GrafikSkala& k = s.skala;
    k.ymin = k.ystart = -0.3;
    k.ymax = 0.3;
    k.deltay = 0.1;
    s.worldtrans(*r);
    const dl::DisplayList l = Zeichnen(s, *r);
    EXPECT_NE(Text(l, "     0"), nullptr);
    EXPECT_NE(Text(l, "  -0.3"), nullptr);
    EXPECT_NE(Text(l, "   0.3"), nullptr);
}

TEST(GrafikSeite, LegendLinesSitBehindTheirTexts)
{
    auto r = Record();
    r->m_nBohrungen = 2;
    const dl::DisplayList l = Gezeichnet(*r);
    const int cw = FesteSchrift::Breite(GrafikSeite::BeschriftungsSchrift()); // 27
    const int H = 750, W2 = 650;
    const int w0 = 11 * cw, w1 = 23 * cw, w2 = 23 * cw;
    const dl::Item* druck = Linie(l, { W2 + w0 + 110, -H - 150 }, { W2 + w0 + 310, -H - 150 });
    const dl::Item* rate1 = Linie(l, { W2 + w1 - 180, -H - 190 }, { W2 + w1 + 20, -H - 190 });
    const dl::Item* rate2 = Linie(l, { W2 + w2 - 180, -H - 230 }, { W2 + w2 + 30, -H - 230 });
    ASSERT_NE(druck, nullptr);
    ASSERT_NE(rate1, nullptr);
    ASSERT_NE(rate2, nullptr);
    EXPECT_EQ(*l.PenOf(*druck), GrafikSeite::DruckStift());
    EXPECT_EQ(*l.PenOf(*rate1), GrafikSeite::Rate1Stift());
    EXPECT_EQ(*l.PenOf(*rate2), GrafikSeite::Rate2Stift());
    const dl::Item* t2 = Text(l, "Rate 2.Bohrung (m3/Tag)");
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->pts[0], (dl::Point { W2, -H - 210 }));
}

TEST(GrafikSeite, PensAndColours)
{
    EXPECT_EQ(GrafikSeite::RahmenStift(), (dl::Pen { dl::PenStyle::Solid, 4, { 0, 0, 0 } }));
    EXPECT_EQ(GrafikSeite::GitterStift(), (dl::Pen { dl::PenStyle::Dot, 1, { 0, 0, 0 } }));
    EXPECT_EQ(GrafikSeite::DruckStift(), (dl::Pen { dl::PenStyle::Solid, 3, { 255, 0, 0 } }));
    EXPECT_EQ(GrafikSeite::MarkenStift(), (dl::Pen { dl::PenStyle::Dash, 4, { 255, 0, 0 } }));
    EXPECT_EQ(GrafikSeite::MesswertLegendenStift(), (dl::Pen { dl::PenStyle::Dot, 1, { 255, 0, 0 } }));
    EXPECT_EQ(GrafikSeite::Rate1Stift(), (dl::Pen { dl::PenStyle::Solid, 3, { 0, 0, 255 } }));
    EXPECT_EQ(GrafikSeite::Rate2Stift(), (dl::Pen { dl::PenStyle::Solid, 3, { 0, 255, 0 } }));
}

TEST(GrafikSeite, CurvesInOrderWithTheirPens)
{
    auto r = Record();
    r->m_nBohrungen = 2;
    GrafikSeite s;
    Skala(s);
    s.worldtrans(*r);
    const dl::DisplayList l = Zeichnen(s, *r);
    const auto kurven = Elemente(l, dl::Kind::Polyline);
    ASSERT_EQ(kurven.size(), 3u);
    EXPECT_EQ(*l.PenOf(*kurven[0]), GrafikSeite::DruckStift());
    EXPECT_EQ(*l.PenOf(*kurven[1]), GrafikSeite::Rate1Stift());
    EXPECT_EQ(*l.PenOf(*kurven[2]), GrafikSeite::Rate2Stift());
    EXPECT_EQ(kurven[0]->pts, std::vector<dl::Point>(s.m_ptDruck.begin(), s.m_ptDruck.begin() + 3));
    EXPECT_EQ(kurven[1]->pts, std::vector<dl::Point>(s.m_ptRate1.begin(), s.m_ptRate1.begin() + 3));
    EXPECT_EQ(kurven[2]->pts, std::vector<dl::Point>(s.m_ptRate2.begin(), s.m_ptRate2.begin() + 3));
}

TEST(GrafikSeite, SecondRateCurveOnlyWithTwoWellsOrTwoWellFaultMode)
{
    struct Fall {
        int bohrungen, modus;
        bool kurve;
    };
    const Fall faelle[]
        = { { 1, 0, false }, { 1, 1, false }, { 2, 0, true }, { 1, 2, true }, { 11, 0, true } };
    for (const Fall& f : faelle) {
        auto r = Record();
        r->m_nBohrungen = f.bohrungen;
        r->m_nSpiegelModus = f.modus;
        const dl::DisplayList l = Gezeichnet(*r);
        EXPECT_EQ(Elemente(l, dl::Kind::Polyline).size(), f.kurve ? 3u : 2u) << f.bohrungen << "/" << f.modus;
        EXPECT_EQ(Text(l, "Rate 2.Bohrung (m3/Tag)") != nullptr, f.kurve);
        EXPECT_TRUE(HatStift(l, GrafikSeite::Rate2Stift())); // selected all the same
        // The document line is a row of its own, a text height below the
        // last legend row, from the frame's left edge.
        const dl::Item* dokument = Text(l, "Dokument ");
        ASSERT_NE(dokument, nullptr);
        EXPECT_EQ(dokument->align, dl::Align::Left);
        EXPECT_EQ(dokument->pts[0], (dl::Point { 0, f.kurve ? -1005 : -965 }));
    }
}

TEST(GrafikSeite, LongDocumentPathLosesItsBeginningToThePageWidth)
{
    auto r = Record();
    GrafikSeite s;
    Skala(s);
    s.worldtrans(*r);
    // 2500 wide with the page's left edge at -400: the line may reach 2080;
    // 27 units a character in the test's font.
    const int zeichen = 2080 / 27;
    const std::string ende = "/Mess\u00fcng/pulstest.kor"; // an umlaut in the kept part
    struct Fall {
        std::string pfad;
        std::string text;
    };
    const std::string genau = std::string(zeichen - 9 - ende.size() + 1, 'a') + ende;
    const std::string lang = "/\u00e4" + std::string(200, 'b') + ende;
    const std::string gekuerzt
        = "Dokument \u2026" + std::string(zeichen - 10 - (ende.size() - 1), 'b') + ende;
    const Fall faelle[] = {
        { "/tmp/probe.kor", "Dokument /tmp/probe.kor" },
        { genau, "Dokument " + genau }, // fills the width exactly
        { lang, gekuerzt },
        { "\u00e4\u00e4", "Dokument \u00e4\u00e4" },
    };
    for (const Fall& f : faelle) {
        const dl::DisplayList l = Zeichnen(s, *r, f.pfad);
        const dl::Item* dokument = nullptr;
        for (const dl::Item& it : l.items)
            if (it.kind == dl::Kind::Text && it.text.rfind("Dokument ", 0) == 0)
                dokument = &it;
        ASSERT_NE(dokument, nullptr);
        EXPECT_EQ(dokument->text, f.text);
        EXPECT_LE(FesteSchrift().Extent(GrafikSeite::BeschriftungsSchrift(), dokument->text).cx, 2080);
    }
}

TEST(GrafikSeite, MeasuredMarkersStarsUpTo70CrossesAbove)
{
    for (int n : { 3, 70, 71, 500 }) {
        auto r = Record();
        for (int i = 0; i < n; ++i) {
            r->m_fXMess[i] = 0.1f * i;
            r->m_fYMess[i] = 100;
        }
        r->m_Max3Werte = n;
        r->m_bMesswerte = 1;
        GrafikSeite s;
        Skala(s);
        s.worldtrans(*r);
        const dl::DisplayList l = Zeichnen(s, *r);
        const int linien = Linien(l, GrafikSeite::MarkenStift());
        EXPECT_EQ(linien, n > 70 ? 2 * n : 4 * n) << n;
        const dl::Point p = s.m_ptMess[1];
        if (n > 70) {
            EXPECT_NE(Linie(l, { p.x, p.y - 1 }, { p.x, p.y + 1 }), nullptr);
            EXPECT_NE(Linie(l, { p.x - 1, p.y }, { p.x + 1, p.y }), nullptr);
        } else {
            EXPECT_NE(Linie(l, { p.x - 2, p.y - 2 }, { p.x + 2, p.y + 2 }), nullptr);
            EXPECT_NE(Linie(l, { p.x - 2, p.y + 2 }, { p.x + 2, p.y - 2 }), nullptr);
            EXPECT_NE(Linie(l, { p.x - 2, p.y }, { p.x + 2, p.y }), nullptr);
            EXPECT_NE(Linie(l, { p.x, p.y - 2 }, { p.x, p.y + 2 }), nullptr);
        }
        const dl::Item* legende = Text(l, "Messwerte");
        ASSERT_NE(legende, nullptr);
        EXPECT_EQ(legende->pts[0], (dl::Point { 100, -880 }));
        EXPECT_EQ(legende->align, dl::Align::Center);
        for (int k = 0; k <= 4; ++k) {
            const dl::Item* strich = Linie(l, { 250, -900 + k }, { 350, -900 + k });
            ASSERT_NE(strich, nullptr) << k;
            EXPECT_EQ(*l.PenOf(*strich), GrafikSeite::MesswertLegendenStift());
        }
    }
}

TEST(GrafikSeite, NoMeasuredValuesNoMarkersNoLegendRow)
{
    auto r = Record();
    r->m_fXMess[0] = 1;
    r->m_fYMess[0] = 100;
    r->m_Max3Werte = 1;
    r->m_bMesswerte = 0;
    const dl::DisplayList l = Gezeichnet(*r);
    EXPECT_EQ(Text(l, "Messwerte"), nullptr);
    EXPECT_FALSE(HatStift(l, GrafikSeite::MarkenStift()));
}

TEST(GrafikSeite, NoPointsStillFrameAxesGridAndLegend)
{
    auto r = Record(0);
    const dl::DisplayList l = Gezeichnet(*r);
    const auto kurven = Elemente(l, dl::Kind::Polyline);
    ASSERT_EQ(kurven.size(), 2u);
    for (const dl::Item* k : kurven)
        EXPECT_TRUE(k->pts.empty());
    EXPECT_EQ(l.items[0].kind, dl::Kind::Rectangle);
    EXPECT_NE(Text(l, "Druck (Bar)"), nullptr);
    EXPECT_NE(Text(l, "Rate 1.Bohrung (m3/Tag)"), nullptr);
    EXPECT_GT(Linien(l, GrafikSeite::GitterStift()), 0);
}

TEST(GrafikSeite, LandscapeDrawMapsFirst)
{
    auto r = Record();
    GrafikSeite s;
    Skala(s);
    s.m_bPrint = 1;
    s.m_bHochformat = 0;
    const dl::DisplayList l = Zeichnen(s, *r);
    EXPECT_EQ(s.breite, 2200);
    EXPECT_EQ(s.hoehe, 1300);
    EXPECT_EQ(l.items[0].pts[1], (dl::Point { 2200, -1300 }));
    EXPECT_EQ(Elemente(l, dl::Kind::Polyline)[0]->pts[2],
        (dl::Point { 880, -1516 })); // 20 h, 98 bar: below the axis
}

TEST(GrafikSeite, ScaledFromTheRecordEndToEnd)
{
    // One well at 100 bar with rates 0: pressure axis 99..105 with the first
    // tick at 100, rate axis 0..1.
    auto r = Record(0);
    for (int i = 0; i <= 48; ++i) {
        r->m_fX[i] = r->m_fX1[i] = static_cast<float>(i);
        r->m_fY[i] = 100;
    }
    r->m_MaxWerte = 49;
    GrafikSeite s;
    s.OnGraf(*r);
    const dl::DisplayList l = Zeichnen(s, *r);
    EXPECT_EQ(s.skala.xmax, 50);
    EXPECT_EQ(s.skala.ymin, 99);
    EXPECT_EQ(s.skala.ymax, 105);
    EXPECT_EQ(Text(l, "    99"), nullptr); // ticks start at the first tick
    EXPECT_NE(Text(l, "   100"), nullptr);
    EXPECT_NE(Text(l, "   105"), nullptr);
    EXPECT_NE(Text(l, "   1.0"), nullptr);
    EXPECT_EQ(Elemente(l, dl::Kind::Polyline)[0]->pts[48], (dl::Point { 1248, -625 }));
}

// A title wider than the surface is set smaller and, only when that is not
// enough, shortened with "…"; a title that fits stays as it was.
TEST(GrafikSeite, LongTitleFitsTheSurface)
{
    struct Fall {
        std::string titel;
        bool verkleinert, gekuerzt;
    };
    const Fall faelle[] = {
        { "Test", false, false },
        { "Pulstest in einem Rechteck aus vier Störungen (1000 m × 1000 m)", true, false },
        { std::string(200, 'x'), true, true },
    };
    for (const Fall& f : faelle) {
        auto r = Record();
        r->m_strTitel = f.titel;
        GrafikSeite s;
        Skala(s);
        s.worldtrans(*r);
        const dl::DisplayList l = Zeichnen(s, *r);
        const dl::Item* titel = nullptr;
        for (const dl::Item& it : l.items)
            if (it.kind == dl::Kind::Text && it.pts[0].y == 200)
                titel = &it;
        ASSERT_NE(titel, nullptr) << f.titel;
        const dl::Font& font = *l.FontOf(*titel);
        EXPECT_EQ(font.height < GrafikSeite::TitelSchrift().height, f.verkleinert) << f.titel;
        EXPECT_EQ(s.m_bTitelGekuerzt == 1, f.gekuerzt) << f.titel;
        EXPECT_EQ(titel->text == f.titel, !f.gekuerzt) << f.titel;
        // Centred on the frame, within the surface of 2500 from x = -400.
        const int breite = FesteSchrift().Extent(font, titel->text).cx;
        EXPECT_GE(titel->pts[0].x - breite / 2, -400) << f.titel;
        EXPECT_LE(titel->pts[0].x + breite / 2, 2100) << f.titel;
        EXPECT_EQ(titel->text.substr(titel->text.size() - 3) == "…", f.gekuerzt) << f.titel;
    }
}
