// What the gauge import refuses, and how it writes what it takes: nothing it
// writes is refused or misread by the measured-values reader, and no line of
// the file it reads is taken in a way other than it was meant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "messdaten/MesswertImport.h"
#include "platform/Zeilenlesen.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

ImportEinstellungen Sekunden()
{
    ImportEinstellungen e;
    e.tabelle.zeitform = Zeitform::Sekunden;
    e.ausduennung = Ausduennung::Keine;
    return e;
}

bool Enthaelt(const std::string& text, const std::string& teil)
{
    return text.find(teil) != std::string::npos;
}

} // namespace

// Values the file cannot hold are refused with the value and the line named,
// and nothing is to be written.
TEST(MesswertImportGrenzen, ValuesTheFileCannotHoldAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Fall {
        const char* name;
        std::string text;
        Zeitform zeit;
        std::optional<double> druckAuf;
        std::string erwartet;
        bool abgelehnt = true; // else the row is skipped with a note
    };
    const Fall faelle[] = {
        { "1e300 bar", "t p\n0 100\n1 1e300\n", Zeitform::Sekunden, {}, "Zeile 3" },
        { "1e300 bar text", "t p\n0 100\n1 1e300\n", Zeitform::Sekunden, {}, "1e+300 bar" },
        { "time beyond int64 thousandths", "t p\n0 100\n1e19 99\n", Zeitform::Stunden, {}, "Zeile 3" },
        { "time overflowing on conversion", "t p\n0 100\n1e305 99\n", Zeitform::Tage, {}, "ist zu groß",
            false },
        { "pressure at start nan", "t p\n0 100\n1 99\n", Zeitform::Sekunden, nan, "angegeben: nan" },
        { "pressure at start inf", "t p\n0 100\n1 99\n", Zeitform::Sekunden, inf, "angegeben: inf" },
        { "pressure at start huge", "t p\n0 100\n1 99\n", Zeitform::Sekunden, 1e300, "angegeben: 1e+300" },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ImportEinstellungen e = Sekunden();
        e.tabelle.zeitform = f.zeit;
        e.druckAuf = f.druckAuf;
        const ImportErgebnis r = MesswerteImportieren(f.text, "m.csv", e);
        EXPECT_TRUE(Enthaelt(r.fehler + r.hinweis, f.erwartet)) << r.fehler << " / " << r.hinweis;
        EXPECT_EQ(r.fehler.empty(), !f.abgelehnt);
        for (const std::string& z : r.zeilen)
            EXPECT_TRUE(std::isfinite(std::strtod(z.c_str(), nullptr))) << z;
    }
}

// Every written time is within 1e-6 of itself or 1 ms of the reading, and
// every written pressure reads back as the same double; the reader takes
// each line as two numbers.
TEST(MesswertImportGrenzen, WrittenTimesAndPressuresKeepTheirDigits)
{
    const char* sekunden[] = { "0", "0.002", "1", "6", "59.9", "3599.999", "86399.5", "360000.123", "3.6e9" };
    const char* druecke[] = { "100", "100.00049", "99.19", "0.0001234", "1.5e-7", "123456789.123", "7" };
    for (const bool tage : { false, true }) {
        std::string text = "t p\n";
        for (size_t i = 0; i < std::size(sekunden); ++i)
            text += std::string(sekunden[i]) + " " + druecke[i % std::size(druecke)] + "\n";
        ImportEinstellungen e = Sekunden();
        e.tage = tage;
        const ImportErgebnis r = MesswerteImportieren(text, "m.csv", e);
        ASSERT_EQ(r.fehler, "");
        ASSERT_EQ(r.zeilen.size(), std::size(sekunden));
        const double einheit = tage ? 86400 : 3600;
        for (size_t i = 0; i < r.zeilen.size(); ++i) {
            SCOPED_TRACE(r.zeilen[i]);
            char* ende = nullptr;
            const double t = std::strtod(r.zeilen[i].c_str(), &ende);
            const double p = std::strtod(ende, nullptr);
            const double wahr = std::strtod(sekunden[i], nullptr) / einheit;
            EXPECT_LE(std::fabs(t - wahr), std::max(1e-6 * wahr, 1e-3 / einheit));
            EXPECT_EQ(p, std::strtod(druecke[i % std::size(druecke)], nullptr));
            EXPECT_LE(r.zeilen[i].size(), 99u);
            float ft = 0, fp = 0;
            EXPECT_EQ(ZeileLesenFF(r.zeilen[i], ft, fp), 2);
        }
    }
}

// With a decimal comma the comma is no separator; a row with more filled
// fields than the header names is reported, never read as the first two.
TEST(MesswertImportGrenzen, ADecimalCommaIsNeverTakenForASeparator)
{
    struct Fall {
        const char* name;
        const char* text;
        bool komma;
        std::optional<Trennzeichen> trenner;
        std::string fehler; // part of the message stopping the import
        std::string hinweis; // part of the note on skipped rows
        size_t zeilen;
    };
    const Fall faelle[] = {
        { "detected", "Zeit,Druck\n0,100,5\n", true, {}, "keine lesbaren", "nur 1 Spalten", 0 },
        { "chosen", "Zeit,Druck\n0,100,5\n", true, Trennzeichen::Komma, "nicht zugleich", "", 0 },
        { "semicolon", "Zeit;Druck\n0;100,5\n1;99,25\n", true, {}, "", "", 2 },
        { "three fields under two names", "Zeit,Druck\n0,100,5\n1,99\n2,98\n", false, {}, "",
            "Zeile 2: 0,100,5 (3 Spalten, die Kopfzeile hat 2)", 2 },
        { "an empty trailing field is no column", "Zeit,Druck\n0,100,\n1,99,\n", false, {}, "", "", 2 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ImportEinstellungen e = Sekunden();
        e.tabelle.dezimalkomma = f.komma;
        e.tabelle.trenner = f.trenner;
        const ImportErgebnis r = MesswerteImportieren(f.text, "m.csv", e);
        if (f.fehler.empty())
            EXPECT_EQ(r.fehler, "");
        else
            EXPECT_TRUE(Enthaelt(r.fehler, f.fehler)) << r.fehler;
        EXPECT_TRUE(Enthaelt(r.hinweis, f.hinweis)) << r.hinweis;
        EXPECT_EQ(r.zeilen.size(), f.zeilen);
        for (const std::string& z : r.zeilen)
            EXPECT_LT(std::strtod(z.c_str() + 13, nullptr), 100.6) << z;
    }
}

// A file in UTF-16 is named as such; a NUL or another control character of
// a line and a line break in the file's name never end or split a text.
TEST(MesswertImportGrenzen, EncodingsAndControlCharactersAreNamed)
{
    static const char mitMarke[] = "\xFF\xFEt\0 \0p\0\n\0"
                                   "0\0 \0001\0\n\0";
    static const char ohneMarke[] = "t\0 \0p\0\n\0"
                                    "0\0 \0001\0\n\0";
    static const char grossEndig[] = "\xFE\xFF\0t\0 \0p";
    for (const std::string& text : { std::string(mitMarke, sizeof mitMarke - 1),
             std::string(ohneMarke, sizeof ohneMarke - 1), std::string(grossEndig, sizeof grossEndig - 1) }) {
        const ImportErgebnis r = MesswerteImportieren(text, "m.csv", Sekunden());
        EXPECT_TRUE(Enthaelt(r.fehler, "UTF-16")) << r.fehler;
    }
    static const char mitNul[] = "t p\n0 100\na\0b 1\n1 99\n";
    const ImportErgebnis r
        = MesswerteImportieren(std::string(mitNul, sizeof mitNul - 1), "m\n0 1.csv", Sekunden());
    EXPECT_EQ(r.fehler, "");
    EXPECT_TRUE(Enthaelt(r.hinweis, "Zeile 3: a\\x00b 1")) << r.hinweis;
    EXPECT_EQ(r.kopf.find('\n'), std::string::npos) << r.kopf;
    EXPECT_EQ(r.Dateitext().substr(0, r.Dateitext().find('\n') + 1),
        "Zeit(Stunden)   Druck(Bar)   importiert aus m?0 1.csv\n");
}
