// The residual picture: its frame, the zero line in the middle, each point's
// mark where its time and residual put it.
#include <gtest/gtest.h>

#include "fit/ResteBild.h"

TEST(ResteBildTest, FrameZeroLineAndMarks)
{
    const dl::DisplayList d = ResteBild({ 0, 5, 10 }, { 0.002, -0.004, 0.0 }, 404, 232);
    EXPECT_EQ(d.units, dl::Units::Pixels);
    ASSERT_FALSE(d.items.empty());
    // Frame from (4, 16) to (400, 216); the middle is y = 116.
    EXPECT_EQ(d.items[0].kind, dl::Kind::Rectangle);
    EXPECT_EQ(d.items[0].pts[0], (dl::Point { 4, 16 }));
    EXPECT_EQ(d.items[0].pts[1], (dl::Point { 400, 216 }));
    EXPECT_EQ(d.items[1].pts[0], (dl::Point { 4, 116 }));
    EXPECT_EQ(d.items[1].pts[1], (dl::Point { 400, 116 }));
    // The largest residual (-0.004) reaches the bottom edge; times span the
    // width. Each mark is a small cross: two lines about its point.
    const dl::Point erwartet[3] = { { 4, 66 }, { 202, 216 }, { 400, 116 } };
    for (int i = 0; i < 3; ++i) {
        const dl::Item& waag = d.items[2 + 2 * i];
        EXPECT_EQ(waag.pts[0], (dl::Point { erwartet[i].x - 2, erwartet[i].y })) << i;
        EXPECT_EQ(waag.pts[1], (dl::Point { erwartet[i].x + 2, erwartet[i].y })) << i;
    }
    int texte = 0;
    for (const dl::Item& it : d.items)
        texte += it.kind == dl::Kind::Text;
    EXPECT_EQ(texte, 3);
    EXPECT_EQ(ResteBild({}, {}, 200, 100).items.size(), 1u);
}

#include "fit/AnpassungsBild.h"

TEST(AnpassungsBildTest, TicksInStepsOfOneTwoFive)
{
    EXPECT_EQ(Teilstriche(1.6, 96, 6), (std::vector<double> { 20, 40, 60, 80 }));
    EXPECT_EQ(Teilstriche(-0.0011, 0.0011, 5), (std::vector<double> { -0.001, -0.0005, 0, 0.0005, 0.001 }));
    EXPECT_EQ(Teilstriche(0, 1, 5), (std::vector<double> { 0, 0.2, 0.4, 0.6, 0.8, 1 }));
    EXPECT_TRUE(Teilstriche(1, 1, 5).empty());
}

TEST(AnpassungsBildTest, PointsCurveAxesAndUnits)
{
    const std::vector<double> t { 1, 2, 3, 4 }, p { 100, 99.5, 99.2, 99.1 }, s { 99.9, 99.6, 99.25, 99.05 };
    const dl::DisplayList d = AnpassungsBild(t, p, s, false, 400, 240);
    int kurven = 0, striche = 0;
    std::vector<std::string> texte;
    for (const dl::Item& it : d.items) {
        if (it.kind == dl::Kind::Polyline) {
            ++kurven;
            EXPECT_EQ(it.pts.size(), s.size());
        }
        striche += it.kind == dl::Kind::Line;
        if (it.kind == dl::Kind::Text)
            texte.push_back(it.text);
    }
    EXPECT_EQ(kurven, 1);
    // Two lines per measured point, the rest are ticks.
    EXPECT_GT(striche, 2 * static_cast<int>(t.size()) + 4);
    EXPECT_NE(std::find(texte.begin(), texte.end(), "Zeit (h)"), texte.end());
    EXPECT_NE(std::find(texte.begin(), texte.end(), "Druck (bar): + gemessen, Linie angepaßt"), texte.end());
    const dl::DisplayList r = ResteBildMitAchsen(t, { 0.1, -0.1, 0.05, 0.05 }, true, 400, 240);
    bool zeitInTagen = false, resteInBar = false;
    for (const dl::Item& it : r.items) {
        zeitInTagen = zeitInTagen || (it.kind == dl::Kind::Text && it.text == "Zeit (d)");
        resteInBar = resteInBar || (it.kind == dl::Kind::Text && it.text == "Reste (bar)");
    }
    EXPECT_TRUE(zeitInTagen && resteInBar);
}
