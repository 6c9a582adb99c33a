/*
 * Checks the conversions between numbers and the text of dialog fields, and the reading of one
 * schedule line. A float is shown with six significant digits, and UeberFeldtext gives the value
 * that is left after a trip through that text. The field readers accept a text only as a whole,
 * while the line reader takes fields from the left and reports how many it got.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dialogs/Datenaustausch.h"
#include "dialogs/Zeilenlesen.h"

TEST(Feldtext, FloatShowsSixSignificantDigits)
{
    EXPECT_EQ(FloatText(0.2f), "0.2");
    // Seven digits do not fit into six, so the exponent form appears; 0.0001 is still written out.
    EXPECT_EQ(FloatText(1234567.0f), "1.23457e+06");
    EXPECT_EQ(FloatText(0.0001f), "0.0001");
    EXPECT_EQ(FloatText(-1000.0f), "-1000");
    EXPECT_EQ(FloatText(12.3456789f), "12.3457");
}

TEST(Feldtext, ValueComesBackRoundedToItsText)
{
    EXPECT_EQ(UeberFeldtext(12.3456789f), 12.3457f);
    EXPECT_EQ(UeberFeldtext(0.2f), 0.2f);
    // The text form of a rounded value is itself again.
    const float r = UeberFeldtext(3.14159274f);
    // Without this, a value would drift each time a dialog is confirmed unchanged.
    EXPECT_EQ(UeberFeldtext(r), r);
}

TEST(Feldtext, ReadsWholeDecimalTextsOnly)
{
    struct Fall {
        const char* text;
        bool ok;
        float wert;
    };
    // Blanks around the number are allowed, anything else beside it is not. Too small a number
    // becomes 0 and is accepted, too large a one is refused.
    const Fall faelle[] = {
        { "1.5", true, 1.5f },
        { "  -2e3 ", true, -2000.0f },
        { "+.5", true, 0.5f },
        { "7.", true, 7.0f },
        { "1e-50", true, 0.0f },
        { "", false, 0 },
        { "   ", false, 0 },
        { "1,5", false, 0 },
        { "1.5x", false, 0 },
        { "abc", false, 0 },
        { "nan", false, 0 },
        { "inf", false, 0 },
        { "0x10", false, 0 },
        { "1e39", false, 0 },
        { "1 2", false, 0 },
        { "-", false, 0 },
        { ".", false, 0 },
    };
    for (const Fall& f : faelle) {
        // The start value -99 shows that a refused text leaves the variable as it was.
        float v = -99;
        EXPECT_EQ(TextZuFloat(f.text, v), f.ok) << f.text;
        EXPECT_EQ(v, f.ok ? f.wert : -99) << f.text;
    }
}

TEST(Feldtext, ReadsWholeIntegersOnly)
{
    struct Fall {
        const char* text;
        bool ok;
        int32_t wert;
    };
    // The lowest value is written as a difference because 2147483648 does not fit into an int
    // before the minus is applied.
    const Fall faelle[] = {
        { "11", true, 11 },
        { " +3 ", true, 3 },
        { "-4", true, -4 },
        { "2147483647", true, 2147483647 },
        { "-2147483648", true, -2147483647 - 1 },
        { "2147483648", false, 0 },
        { "1.0", false, 0 },
        { "", false, 0 },
        { "x", false, 0 },
    };
    for (const Fall& f : faelle) {
        int32_t v = -99;
        EXPECT_EQ(TextZuInt(f.text, v), f.ok) << f.text;
        if (f.ok) {
            EXPECT_EQ(v, f.wert) << f.text;
        }
    }
}

TEST(Zeilenlesen, WellRateTimeAsScanned)
{
    struct Fall {
        const char* zeile;
        int gelesen;
        int32_t d;
        float f1, f2;
    };
    // Unlike a field, a line may go on after its numbers: "Rest" is ignored, and "1,5" yields 1
    // before the comma stops the next field. Outputs that were not reached keep their start
    // values.
    const Fall faelle[] = {
        { "    1           100             10", 3, 1, 100, 10 },
        { "2 -50.5 1e2 Rest", 3, 2, -50.5f, 100 },
        { "1 100", 2, 1, 100, -1 },
        { "", 0, 0, -1, -1 },
        { "x 1 2", 0, 0, -1, -1 },
        { "1 nan 10", 1, 1, -1, -1 },
        { "1 1,5 10", 2, 1, 1, -1 },
    };
    for (const Fall& f : faelle) {
        int32_t d = 0;
        float f1 = -1, f2 = -1;
        EXPECT_EQ(ZeileLesenDFF(f.zeile, d, f1, f2), f.gelesen) << f.zeile;
        EXPECT_EQ(d, f.d) << f.zeile;
        EXPECT_EQ(f1, f.f1) << f.zeile;
        EXPECT_EQ(f2, f.f2) << f.zeile;
    }
}
