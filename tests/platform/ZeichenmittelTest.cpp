#include <gtest/gtest.h>

#include <limits>

#include "platform/Zeichenmittel.h"

// Tick steps of 1, 2 or 5 times a power of ten, and 1 where the span is not a
// positive number.
TEST(Zeichenmittel, TickStepOfOneTwoOrFiveTimesAPowerOfTen)
{
    struct Fall {
        double spanne;
        int n;
        double schritt;
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (const Fall& f : { Fall { 7.3, 8, 1 }, Fall { 0.034, 6, 0.01 }, Fall { 16, 8, 2 },
             Fall { 240, 5, 50 }, Fall { 0, 8, 1 }, Fall { -3, 8, 1 }, Fall { inf, 8, 1 } })
        EXPECT_DOUBLE_EQ(zeichnung::Teilung(f.spanne, f.n), f.schritt) << f.spanne << " / " << f.n;
}
