// The numbers of the edit fields and the command line: the dialog's grammar,
// checked against strtod for the values.
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/Zahlentext.h"

namespace {

TEST(Zahlentext, DoublesOfTheDialogsGrammarHaveStrtodsValue)
{
    for (const char* text :
        { "0", "1", "-1", "+2.5", " 7e-4 ", "0.1", ".5", "5.", "1e308", "-1.7976931348623157e308",
            "2.2250738585072014e-308", "4.9e-324", "123456789012345678901234567890", "\t3.25\n" }) {
        double v = -99;
        ASSERT_TRUE(TextIstDouble(text, v)) << text;
        EXPECT_EQ(v, std::strtod(text, nullptr)) << text;
        // The float fields read the same syntax.
        float f = 0;
        if (std::fabs(v) < 3e38) {
            EXPECT_TRUE(TextIstFloat(text, f)) << text;
        }
    }
    double v = 0;
    EXPECT_TRUE(TextIstDouble("1e-400", v));
    EXPECT_EQ(v, 0.0);
}

TEST(Zahlentext, NoDoubleOutsideTheGrammar)
{
    for (const char* text : { "", " ", "abc", "1,5", "0x10", "0x1p3", "inf", "-inf", "nan", "infinity", "1e",
             "1e+", "1e999", "-1e309", "1.2.3", "--1", "+-1", "1 2", "e5", ".", "1_000" }) {
        double v = 42;
        EXPECT_FALSE(TextIstDouble(text, v)) << text;
        EXPECT_EQ(v, 42) << text;
    }
}

} // namespace
