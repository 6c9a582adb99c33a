#include <gtest/gtest.h>

#include <string>

#include "FesteSchrift.h"
#include "platform/Format.h"
#include "platform/TextLines.h"
#include "support/Anzeigeliste.h"
#include "views/Berichtsseiten.h"

namespace {

TextLines Zeilen(int n)
{
    TextLines z;
    for (int i = 1; i <= n; ++i)
        z.push_back(Format("Zeile %d", i));
    return z;
}

const dl::Size kHoch { 1900, 2770 };
const dl::Size kQuer { 2770, 1900 };

} // namespace

TEST(Berichtsseiten, Fonts)
{
    EXPECT_EQ(Berichtsseiten::BildschirmSchrift(), (dl::Font { 55, 800, true, {} }));
    EXPECT_EQ(Berichtsseiten::DruckSchrift(), (dl::Font { 44, 800, true, {} }));
}

TEST(Berichtsseiten, LinesPerPageByOrientation)
{
    EXPECT_EQ(Berichtsseiten::ZeilenProSeite(kHoch.cx, kHoch.cy), 59);
    EXPECT_EQ(Berichtsseiten::ZeilenProSeite(kQuer.cx, kQuer.cy), 40);
    EXPECT_EQ(Berichtsseiten::ZeilenProSeite(2000, 2000), 40);
}

TEST(Berichtsseiten, PageCount)
{
    struct Fall {
        size_t n;
        int L, seiten;
    };
    const Fall faelle[] = { { 0, 59, 1 }, { 1, 59, 1 }, { 59, 59, 1 }, { 60, 59, 2 }, { 118, 59, 2 },
        { 119, 59, 3 }, { 40, 40, 1 }, { 41, 40, 2 }, { 1000000, 40, 25000 } };
    for (const Fall& f : faelle)
        EXPECT_EQ(Berichtsseiten::Seitenzahl(f.n, f.L), f.seiten) << f.n << "/" << f.L;
}

TEST(Berichtsseiten, PrintedPageHeaderAndRows)
{
    const FesteSchrift mass;
    const dl::Font f = Berichtsseiten::DruckSchrift();
    const int w = FesteSchrift::Breite(f), h = f.height;
    const TextLines z = Zeilen(60);

    const dl::DisplayList erste = Berichtsseiten::Druckseite(z, "/home/a/test.kor", 1, 59, kHoch, mass);
    auto t = Elemente(erste, dl::Kind::Text);
    ASSERT_EQ(t.size(), 60u);
    EXPECT_EQ(t[0]->text, "Dokument:/home/a/test.kor");
    EXPECT_EQ(t[0]->pts[0], (dl::Point { w, -h })); // row 1, row 0 empty
    EXPECT_EQ(t[1]->text, "Zeile 1");
    EXPECT_EQ(t[1]->pts[0], (dl::Point { 3 * w, -3 * h })); // row 2 empty
    EXPECT_EQ(t[59]->text, "Zeile 59");
    EXPECT_EQ(t[59]->pts[0], (dl::Point { 3 * w, -61 * h }));
    for (const dl::Item* it : t) {
        EXPECT_EQ(it->align, dl::Align::Left);
        EXPECT_EQ(*erste.FontOf(*it), f);
    }

    const dl::DisplayList zweite = Berichtsseiten::Druckseite(z, "", 2, 59, kHoch, mass);
    t = Elemente(zweite, dl::Kind::Text);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->text, "Dokument:");
    EXPECT_EQ(t[1]->text, "Zeile 60");
    EXPECT_EQ(t[1]->pts[0], (dl::Point { 3 * w, -3 * h }));
}

TEST(Berichtsseiten, EmptyReportPrintsTheHeaderOnly)
{
    const dl::DisplayList l = Berichtsseiten::Druckseite(TextLines {}, "", 1, 59, kHoch, FesteSchrift());
    const auto t = Elemente(l, dl::Kind::Text);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->text, "Dokument:");
}

TEST(Berichtsseiten, ScreenLinesFromTheTopEdge)
{
    const FesteSchrift mass;
    const dl::Font f = Berichtsseiten::BildschirmSchrift();
    const int w = FesteSchrift::Breite(f), h = f.height;
    const TextLines z = Zeilen(3);
    const dl::DisplayList l = Berichtsseiten::Bildschirm(z, mass, 0, 11000);
    const auto t = Elemente(l, dl::Kind::Text);
    ASSERT_EQ(t.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t[i]->pts[0], (dl::Point { w, -i * h }));
        EXPECT_EQ(*l.FontOf(*t[i]), f);
    }
    EXPECT_TRUE(Elemente(Berichtsseiten::Bildschirm(TextLines {}, mass, 0, 11000), dl::Kind::Text).empty());
}

TEST(Berichtsseiten, ScreenBuildsOnlyTheVisibleBand)
{
    const FesteSchrift mass;
    const int h = Berichtsseiten::BildschirmSchrift().height;
    const TextLines z = Zeilen(1000000);
    const long long oben = 500000LL * h + h / 2; // half into line 500001
    const dl::DisplayList l = Berichtsseiten::Bildschirm(z, mass, oben, oben + 10 * h);
    const auto t = Elemente(l, dl::Kind::Text);
    ASSERT_EQ(t.size(), 11u);
    EXPECT_EQ(t.front()->text, "Zeile 500001");
    EXPECT_EQ(t.front()->pts[0].y, -500000 * h);
    EXPECT_EQ(t.back()->text, "Zeile 500011");

    const dl::DisplayList ende = Berichtsseiten::Bildschirm(z, mass, 999990LL * h, 1000100LL * h);
    EXPECT_EQ(Elemente(ende, dl::Kind::Text).size(), 10u);
    EXPECT_EQ(Elemente(ende, dl::Kind::Text).back()->text, "Zeile 1000000");
}

TEST(Berichtsseiten, ScreenPageHoldsEveryLine)
{
    const FesteSchrift mass;
    const dl::Font f = Berichtsseiten::BildschirmSchrift();
    const int w = FesteSchrift::Breite(f), h = f.height;
    dl::Size s = Berichtsseiten::BildschirmGroesse(Zeilen(10), mass);
    EXPECT_EQ(s.cx, 4500);
    EXPECT_EQ(s.cy, 11000);
    // 200 lines reach beyond 1100 mm: the page grows with them.
    s = Berichtsseiten::BildschirmGroesse(Zeilen(1000), mass);
    EXPECT_EQ(s.cy, 1001 * h);
    TextLines breit;
    breit.push_back(std::string(300, 'X'));
    s = Berichtsseiten::BildschirmGroesse(breit, mass);
    EXPECT_EQ(s.cx, 302 * w);
}
