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
