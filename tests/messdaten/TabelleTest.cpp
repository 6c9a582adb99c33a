/*
 * Exercises the readers for measurement tables: decimal numbers, the splitting of a line into
 * fields, the guess of the separator, and time stamps. Nearly each test walks a table of inputs
 * with the expected result and prints the input on failure, so a broken row names itself. Accepted
 * and refused forms stand side by side, because a reader that takes too much is as wrong here as
 * one that takes too little. The day count is checked separately against the calendar of the C
 * library.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "messdaten/CsvTeilen.h"
#include "messdaten/Zahlenlesen.h"
#include "messdaten/Zeitstempel.h"

namespace {

// Copies the views into strings so that they compare with plain string lists. EXPECT_TRUE is
// needed because the ASSERT forms return without a value, which a function with a result does not
// allow.
std::vector<std::string> Felder(std::string_view z, Trennzeichen t)
{
    std::vector<std::string_view> f;
    EXPECT_TRUE(FelderTeilen(z, t, f)) << z;
    return { f.begin(), f.end() };
}

} // namespace

TEST(Zahlenlesen, Forms)
{
    struct Fall {
        const char* text;
        bool komma;
        bool ok;
        double wert;
    };
    const Fall faelle[] = {
        { "1.5", false, true, 1.5 },
        { " -2.25e3 ", false, true, -2250 },
        { "+7", false, true, 7 },
        { "1,5", true, true, 1.5 },
        { "1,5", false, false, 0 }, // a comma where a point is asked
        { "1.5", true, false, 0 },
        { "1.000,5", true, false, 0 }, // no thousands separators
        { "", false, false, 0 },
        { "abc", false, false, 0 },
        { "inf", false, false, 0 },
        { "nan", false, false, 0 },
        { "0x10", false, false, 0 },
        { "1.5 bar", false, false, 0 },
        { "+-1", false, false, 0 },
        { "1e999", false, false, 0 },
    };
    for (const Fall& f : faelle) {
        // None of the valid rows expects -1, so a reader that returns true without storing a value
        // fails as well. After a refusal w is not looked at.
        double w = -1;
        EXPECT_EQ(DezimalzahlLesen(f.text, f.komma, w), f.ok) << f.text;
        if (f.ok) {
            EXPECT_DOUBLE_EQ(w, f.wert) << f.text;
        }
    }
}

TEST(CsvTeilen, Separators)
{
    EXPECT_EQ(Felder("a,b,,c", Trennzeichen::Komma), (std::vector<std::string> { "a", "b", "", "c" }));
    // The carriage return of a CRLF line end must not stick to the last field.
    EXPECT_EQ(Felder("1,5;2,5\r", Trennzeichen::Semikolon), (std::vector<std::string> { "1,5", "2,5" }));
    EXPECT_EQ(Felder("x\t y\t", Trennzeichen::Tab), (std::vector<std::string> { "x", " y", "" }));
    // With Leerzeichen a run of blanks and tabs is one separator and blanks at either end give no
    // field. With Tab, above, each tab counts: the blank in " y" stays and the final tab opens an
    // empty field.
    EXPECT_EQ(Felder("  1.5 \t  100  x ", Trennzeichen::Leerzeichen),
        (std::vector<std::string> { "1.5", "100", "x" }));
    // The outer quotes go and the comma between them does not split, but doubled quotes stay in
    // the field until FeldText halves them.
    EXPECT_EQ(Felder("\"Druck, bar\",\"a \"\"b\"\"\",3", Trennzeichen::Komma),
        (std::vector<std::string> { "Druck, bar", "a \"\"b\"\"", "3" }));
    EXPECT_EQ(FeldText("a \"\"b\"\""), "a \"b\"");
    std::vector<std::string_view> f;
    EXPECT_FALSE(FelderTeilen("\"offen,1", Trennzeichen::Komma, f));
}

TEST(CsvTeilen, DetectsTheSeparator)
{
    struct Fall {
        std::vector<std::string_view> zeilen;
        Trennzeichen erwartet;
    };
    // The hard rows are those where a comma may be a decimal sign: "0,5 100,2" must split at the
    // blank, although each line also has commas.
    const Fall faelle[] = {
        { { "2024-03-01T10:00:00,1.5,20.1", "2024-03-01T10:00:01,1.6,20.1" }, Trennzeichen::Komma },
        { { "2024-03-01 10:00:00,1.5,20.1", "2024-03-01 10:00:01,1.6,20.1" }, Trennzeichen::Komma },
        { { "01.03.2024 10:00:00;1,5", "01.03.2024 10:00:01;1,6" }, Trennzeichen::Semikolon },
        { { "01.03.2024 10:00:00 1,5", "01.03.2024 10:00:01 1,6" }, Trennzeichen::Leerzeichen },
        { { "0,5 100,2", "1,5 100,3" }, Trennzeichen::Leerzeichen },
        { { "0.5\t100.2", "1.5\t100.3" }, Trennzeichen::Tab },
        { { "   0.5    100.2", "   1.5    100.3" }, Trennzeichen::Leerzeichen },
        { { "1,5;2,5;x", "2,5;3,5;y" }, Trennzeichen::Semikolon },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(TrennzeichenErkennen(f.zeilen), f.erwartet) << f.zeilen[0];
}

TEST(Zeitstempel, Forms)
{
    // 2024-03-01T08:00:00 is 19783 days and 8 hours after 1970-01-01.
    const int64_t basis = (19783LL * 86400 + 8 * 3600) * 1000000;
    struct Fall {
        const char* text;
        int64_t mikro; // after basis
    };
    // An offset is taken off the clock time: 09:00 at +01:00 and 07:30 at -0030 are both 08:00. A
    // date alone means midnight, so 2024-03-02 lies 16 hours after basis, the same instant as
    // 24:00 on the day before.
    const Fall faelle[] = {
        { "2024-03-01T08:00:00", 0 },
        { "2024-03-01 08:00:00", 0 },
        { "2024-03-01T08:00", 0 },
        { "2024-03-01T08:00:01.25", 1250000 },
        { "2024-03-01T09:00:00+01:00", 0 },
        { "2024-03-01T07:30:00-0030", 0 },
        { "2024-03-01T08:00:00Z", 0 },
        { "01.03.2024 08:00:00", 0 },
        { "1.3.2024 08:00", 0 },
        { "01.03.2024 08:00:00,5", 500000 },
        { "01.03.2024 8:00:00", 0 },
        { "2024-03-02", 16 * 3600 * 1000000LL },
        { "01.03.2024 24:00:00", 16 * 3600 * 1000000LL },
    };
    for (const Fall& f : faelle) {
        Zeitstempel z {};
        ASSERT_TRUE(ZeitstempelLesen(f.text, z)) << f.text;
        EXPECT_EQ(z.count() - basis, f.mikro) << f.text;
    }
    for (const char* schlecht : { "2024-02-30T00:00:00", "2023-02-29 00:00", "31.04.2024 00:00", "2024-13-01",
             "2024-03-01T25:00:00", "2024-03-01T08:60:00", "2024-03-01T08:00:60", "01.03.24 08:00",
             "2024-03-01X08:00", "2024-03-01T08:00:00+1", "01.03.2024 08:00:00Z", "heute", "" }) {
        Zeitstempel z {};
        EXPECT_FALSE(ZeitstempelLesen(schlecht, z)) << schlecht;
    }
    Zeitstempel z {};
    ASSERT_TRUE(ZeitstempelLesen("2024-02-29T23:59:59.5", z));
    EXPECT_EQ(ZeitstempelText(z), "2024-02-29T23:59:59.500000");
}

// The day numbers against the C library's own calendar (timegm), every day
// from 1900 to 2100 at noon.
TEST(Zeitstempel, DaysAgreeWithTheCLibrary)
{
    std::tm tm {};
    tm.tm_year = 0;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    // The years 1900 to 2099 have 200 * 365 + 49 leap days = 73049 days, so the last day tried is
    // 31 December 2099.
    for (int i = 0; i < 73049; ++i) {
        std::tm d = tm;
        d.tm_mday += i;
        const time_t s = timegm(&d); // normalises d
        int64_t tage = 0;
        ASSERT_TRUE(TageSeit1970(d.tm_year + 1900, d.tm_mon + 1, d.tm_mday, tage));
        ASSERT_EQ(tage * 86400 + 12 * 3600, static_cast<int64_t>(s))
            << d.tm_year + 1900 << "-" << d.tm_mon + 1;
    }
}
