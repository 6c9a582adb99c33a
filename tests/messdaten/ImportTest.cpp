#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "messdaten/MesswertImport.h"

// The tables of cases leave trailing fields at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

ImportEinstellungen Sekundentabelle()
{
    ImportEinstellungen e;
    e.tabelle.zeitform = Zeitform::Sekunden;
    e.ausduennung = Ausduennung::Keine;
    return e;
}

double Zeit(const std::string& zeile)
{
    return std::stod(zeile.substr(0, 10));
}
double Druck(const std::string& zeile)
{
    return std::stod(zeile.substr(13, 18));
}

} // namespace

// Every time form and every value unit gives the same three readings at 0,
// 1.8 and 3.6 h (in hours, or in days) of 100, 100.5 and 101 bar.
TEST(MesswertImport, TimeAndValueForms)
{
    struct Fall {
        const char* name;
        std::string text;
        Zeitform zeit;
        Werteinheit einheit;
        std::string start;
        bool komma = false;
        bool absenkung = false;
        std::optional<double> druckAuf;
    };
    const double psi = 1 / kBarJePsi;
    auto psiZeile = [&](const char* z, double bar) {
        char b[80];
        std::snprintf(b, sizeof b, "%s,%.9f\n", z, bar * psi);
        return std::string(b);
    };
    const Fall faelle[] = {
        { "ISO date-time",
            "Zeit,Druck\n2024-03-01T08:00:00,100\n2024-03-01T09:48:00,100.5\n2024-03-01T11:36:00,101\n",
            Zeitform::DatumZeit, Werteinheit::Bar, "2024-03-01T08:00:00" },
        { "German date-time",
            "Datum;Druck\n01.03.2024 08:00:00;10000\n01.03.2024 09:48:00;10050\n01.03.2024 "
            "11:36:00;10100\n",
            Zeitform::DatumZeit, Werteinheit::KPa, "01.03.2024 08:00:00" },
        { "seconds", "t p\n0 10.0\n6480 10.05\n12960 10.1\n", Zeitform::Sekunden, Werteinheit::MPa, "" },
        { "minutes with a start", "t\tp\n10\t100\n118\t100.5\n226\t101\n", Zeitform::Minuten,
            Werteinheit::Bar, "10" },
        { "hours, decimal comma", "t;p\n0;100\n1,8;100,5\n3,6;101\n", Zeitform::Stunden, Werteinheit::Bar, "",
            true },
        { "days", "t p\n0 100\n0.075 100.5\n0.15 101\n", Zeitform::Tage, Werteinheit::Bar, "" },
        { "psi", "t,p\n" + psiZeile("0", 100) + psiZeile("6480", 100.5) + psiZeile("12960", 101),
            Zeitform::Sekunden, Werteinheit::Psi, "" },
        { "water level", "t p\n0 0\n6480 0.5\n12960 1\n", Zeitform::Sekunden, Werteinheit::Meter, "", false,
            false, 100 },
        { "drawdown", "t p\n0 0\n6480 -0.5\n12960 -1\n", Zeitform::Sekunden, Werteinheit::Meter, "", false,
            true, 100 },
    };
    for (bool tage : { false, true }) {
        for (const Fall& f : faelle) {
            ImportEinstellungen e = Sekundentabelle();
            e.tabelle.zeitform = f.zeit;
            e.tabelle.einheit = f.einheit;
            e.tabelle.dezimalkomma = f.komma;
            e.tabelle.absenkung = f.absenkung;
            e.teststart = f.start;
            e.druckAuf = f.druckAuf;
            e.tage = tage;
            const ImportErgebnis r = MesswerteImportieren(f.text, "m.csv", e);
            ASSERT_EQ(r.fehler, "") << f.name;
            ASSERT_EQ(r.zeilen.size(), 3u) << f.name;
            const double meter = f.einheit == Werteinheit::Meter ? kBarJeMeter : 0.1;
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_NEAR(Zeit(r.zeilen[i]), 1.8 * static_cast<double>(i) / (tage ? 24 : 1), 5e-4)
                    << f.name;
                const double erwartet = f.einheit == Werteinheit::Meter
                    ? 100 + meter * 0.5 * static_cast<double>(i)
                    : 100 + 0.5 * static_cast<double>(i);
                EXPECT_NEAR(Druck(r.zeilen[i]), erwartet, 5e-4) << f.name;
            }
        }
    }
    // The written form: the reader's own line format under a header, with
    // the digits each number needs (4444.6 s is 1.2346111 h: 1.23461 is
    // within 1e-6 of it; 99.12345 bar keeps every digit the gauge gave).
    ImportEinstellungen e = Sekundentabelle();
    const ImportErgebnis r = MesswerteImportieren("t p\n0 100\n4444.6 99.12345\n", "/pfad/m.csv", e);
    EXPECT_EQ(r.Dateitext(),
        "Zeit(Stunden)   Druck(Bar)   importiert aus m.csv\n"
        "     0.000              100.000  \n"
        "   1.23461             99.12345  \n");
}

TEST(MesswertImport, ColumnsByNumberAndName)
{
    const std::string text = "Logger 7\nDatum,Temperatur,\"Druck [bar]\"\n2024-03-01T08:00:00,20.5,100\n"
                             "2024-03-01T09:00:00,20.6,101\n";
    ImportEinstellungen e;
    e.ausduennung = Ausduennung::Keine;
    e.teststart = "2024-03-01T08:00:00";
    e.tabelle.kopfzeilen = 2;
    e.tabelle.wert = { 3, {} };
    ImportErgebnis r = MesswerteImportieren(text, "m.csv", e);
    ASSERT_EQ(r.fehler, "");
    EXPECT_EQ(r.trenner, Trennzeichen::Komma);
    ASSERT_EQ(r.zeilen.size(), 2u);
    EXPECT_EQ(Druck(r.zeilen[1]), 101);
    e.tabelle.wert = { 0, "druck [BAR]" };
    e.tabelle.zeit = { 0, "Datum" };
    r = MesswerteImportieren(text, "m.csv", e);
    ASSERT_EQ(r.fehler, "");
    EXPECT_EQ(Druck(r.zeilen[1]), 101);
    e.tabelle.wert = { 0, "Druck" };
    r = MesswerteImportieren(text, "m.csv", e);
    EXPECT_EQ(r.fehler,
        "Die Spalte „Druck“ steht nicht in der Kopfzeile (Zeile 2 der Datei „m.csv“: „Datum“, „Temperatur“, "
        "„Druck [bar]“).");
    EXPECT_TRUE(r.zeilen.empty());
}

TEST(MesswertImport, UnreadableRowsAreSkippedAndNamed)
{
    std::string text = "t p\n0 100\n";
    for (int i = 1; i <= 12; ++i)
        text += i == 3 ? "3 abc\n" : i == 5 ? "5\n" : std::to_string(i) + "x 100\n";
    text += "\n20 101\n";
    ImportEinstellungen e = Sekundentabelle();
    const ImportErgebnis r = MesswerteImportieren(text, "m.txt", e);
    ASSERT_EQ(r.fehler, "");
    EXPECT_EQ(r.zeilen.size(), 2u);
    EXPECT_EQ(r.uebersprungen, 12u);
    EXPECT_EQ(r.datenzeilen, 14u);
    EXPECT_EQ(r.hinweis,
        "In der Datei „m.txt“ wurden 12 Zeilen übersprungen, die nicht gelesen werden konnten:\n"
        "Zeile 3: 1x 100 (Zeit „1x“ ist keine Zahl)\n"
        "Zeile 4: 2x 100 (Zeit „2x“ ist keine Zahl)\n"
        "Zeile 5: 3 abc (Wert „abc“ ist keine Zahl)\n"
        "Zeile 6: 4x 100 (Zeit „4x“ ist keine Zahl)\n"
        "Zeile 7: 5 (nur 1 Spalten)\n"
        "Zeile 8: 6x 100 (Zeit „6x“ ist keine Zahl)\n"
        "Zeile 9: 7x 100 (Zeit „7x“ ist keine Zahl)\n"
        "Zeile 10: 8x 100 (Zeit „8x“ ist keine Zahl)\n"
        "Zeile 11: 9x 100 (Zeit „9x“ ist keine Zahl)\n"
        "Zeile 12: 10x 100 (Zeit „10x“ ist keine Zahl)\n"
        "und 2 weitere");
}

TEST(MesswertImport, BadInputWritesNothing)
{
    struct Fall {
        const char* name;
        std::string text;
        std::string fehler;
        Werteinheit einheit = Werteinheit::Bar;
        Zeitform zeit = Zeitform::Sekunden;
        std::string start;
    };
    const Fall faelle[] = {
        { "backwards", "t p\n0 100\n20 100\n10 100\n",
            "Die Zeit in Zeile 4 der Datei „m.csv“ (10) liegt vor der Zeit in Zeile 3. Die Zeiten müssen "
            "ansteigen; es wurde nichts geschrieben." },
        { "duplicate", "t p\n0 100\n10 100\n10 101\n",
            "Die Zeit in Zeile 4 der Datei „m.csv“ ist dieselbe wie in Zeile 3 (10). Jede Zeit darf nur "
            "einmal "
            "vorkommen; es wurde nichts geschrieben." },
        { "negative absolute pressure", "t p\n0 100\n10 -3\n",
            "Der Druck in Zeile 3 der Datei „m.csv“ ist negativ (-3 psi): ein Absolutdruck kann nicht "
            "negativ "
            "sein. Spalte und Einheit prüfen; es wurde nichts geschrieben.",
            Werteinheit::Psi },
        { "before the test start", "t p\n2024-03-01T07:00:00 100\n2024-03-01T08:00:00 100\n",
            "Die Zeit in Zeile 2 der Datei „m.csv“ liegt vor dem Teststart (1.000 h davor): "
            "2024-03-01T07:00:00 "
            "100. Meßwerte vor dem Teststart werden nur für eine Grundlinie genommen; es wurde nichts "
            "geschrieben.",
            Werteinheit::Bar, Zeitform::DatumZeit, "2024-03-01T08:00:00" },
        { "empty", "t p\nx y\n",
            "Die Datei „m.csv“ enthält keine lesbaren Meßwerte; es wurde nichts geschrieben." },
        { "no start for dates", "t p\n2024-03-01T07:00:00 100\n",
            "Für Zeiten mit Datum ist der Teststart als Datum mit Uhrzeit anzugeben (z. B. "
            "2024-03-01T08:00:00 "
            "oder 01.03.2024 08:00:00).",
            Werteinheit::Bar, Zeitform::DatumZeit },
        { "a level without a start pressure", "t p\n0 1\n10 2\n",
            "Der Druck in Zeile 2 der Datei „m.csv“ ist nach Umrechnung und Korrekturen negativ (-0.098 "
            "bar). "
            "Für Wasserstand oder Absenkung den Druck beim Teststart angeben; es wurde nichts geschrieben." },
    };
    for (const Fall& f : faelle) {
        ImportEinstellungen e = Sekundentabelle();
        e.tabelle.einheit = f.einheit;
        e.tabelle.zeitform = f.zeit;
        e.teststart = f.start;
        if (std::string(f.name) == "a level without a start pressure") {
            e.tabelle.einheit = Werteinheit::Meter;
            e.tabelle.absenkung = true;
        }
        const ImportErgebnis r = MesswerteImportieren(f.text, "m.csv", e);
        EXPECT_EQ(r.fehler, f.fehler) << f.name;
        EXPECT_TRUE(r.zeilen.empty()) << f.name;
    }
}

// Thinning a day of readings every second (86,401 readings).
TEST(MesswertImport, ThinningCounts)
{
    std::string text = "t p\n";
    for (int s = 0; s <= 86400; ++s)
        text += std::to_string(s) + " " + std::to_string(100 + 0.001 * (s % 97)) + "\n";
    struct Fall {
        Ausduennung art;
        size_t anzahl;
        double intervall;
        bool tage;
        size_t erwartet;
    };
    const Fall faelle[] = {
        // Every reading of a day at one a second keeps its own written time.
        { Ausduennung::Keine, 0, 0, false, 86401 },
        { Ausduennung::Logarithmisch, 2000, 0, false, 2000 },
        { Ausduennung::Logarithmisch, 100, 0, false, 100 },
        { Ausduennung::Logarithmisch, 100, 0, true, 100 },
        { Ausduennung::Intervall, 0, 0.5, false, 49 },
        { Ausduennung::Mittelwert, 0, 1, false, 25 },
        { Ausduennung::Intervall, 0, 0.01, true, 101 },
    };
    for (const Fall& f : faelle) {
        ImportEinstellungen e = Sekundentabelle();
        e.ausduennung = f.art;
        e.anzahl = f.anzahl;
        e.intervall = f.intervall;
        e.tage = f.tage;
        const ImportErgebnis r = MesswerteImportieren(text, "m.csv", e);
        ASSERT_EQ(r.fehler, "");
        EXPECT_EQ(r.zeilen.size(), f.erwartet)
            << static_cast<int>(f.art) << " " << f.anzahl << " " << f.intervall;
        // The written times rise, the last reading is there
        // (but for the means).
        for (size_t i = 1; i < r.zeilen.size(); ++i)
            ASSERT_LT(Zeit(r.zeilen[i - 1]), Zeit(r.zeilen[i]));
        if (f.art != Ausduennung::Mittelwert) {
            EXPECT_NEAR(Zeit(r.zeilen.back()), f.tage ? 1 : 24, 1e-9);
        }
    }
}

// Log thinning keeps every reading where the readings lie farther apart than
// the log step, and readings, never means.
TEST(MesswertImport, LogThinningKeepsEarlyReadings)
{
    std::vector<double> t;
    for (int s = 0; s <= 100000; ++s)
        t.push_back(s);
    const auto idx = LogarithmischAusduennen(t, 500);
    ASSERT_EQ(idx.size(), 500u);
    // The common step: ln(1e5)/~480, about 0.024, so the readings at 0 to 40
    // s (spacing at least 1/40) are all kept.
    for (size_t i = 0; i <= 40; ++i)
        EXPECT_EQ(idx[i], i);
    // Beyond 1000 s the readings' own spacing is below a twentieth of the
    // step, which is then the same everywhere to about that share.
    double groesst = 0, kleinst = 1e9;
    for (size_t i = 0; i + 2 < idx.size(); ++i) {
        if (t[idx[i]] < 1000)
            continue;
        const double s = std::log(t[idx[i + 1]] / t[idx[i]]);
        groesst = std::max(groesst, s);
        kleinst = std::min(kleinst, s);
    }
    EXPECT_LT(groesst / kleinst, 1.1);
    EXPECT_EQ(idx.back(), t.size() - 1);
}

// The baseline trend against a hand computation: t = -5..-1 h, p = 100,
// 100.02, 100.05, 100.05, 100.09: mean t -3, Sxx = 10, Sxy = 0.21, slope
// 0.021 bar/h, intercept 100.105, residuals 0, -0.001, 0.008, -0.013, 0.006,
// SSE 2.7e-4, s^2 = 9e-5, SE = sqrt(9e-6) = 0.003, t = 7 at 3 degrees of
// freedom, above 3.182446305 (table of Student's t); p = 0.005986 (scipy).
TEST(MesswertImport, BaselineTTest)
{
    ImportEinstellungen e = Sekundentabelle();
    e.tabelle.zeitform = Zeitform::Stunden;
    e.grundlinie = true;
    const std::string text
        = "t p\n-5 100\n-4 100.02\n-3 100.05\n-2 100.05\n-1 100.09\n0 100.1\n1 99\n2 98.5\n";
    ImportErgebnis r = MesswerteImportieren(text, "m.csv", e);
    ASSERT_EQ(r.fehler, "");
    ASSERT_TRUE(r.grundlinie);
    const Grundlinie& g = *r.grundlinie;
    EXPECT_EQ(g.n, 5u);
    EXPECT_NEAR(g.steigung, 0.021, 1e-12);
    EXPECT_NEAR(g.achsenabschnitt, 100.105, 1e-12);
    EXPECT_NEAR(g.standardfehler, 0.003, 1e-12);
    EXPECT_NEAR(g.tWert, 7, 1e-9);
    EXPECT_NEAR(g.tKritisch, 3.182446305284263, 1e-12);
    EXPECT_NEAR(g.pWert, 0.005986255697708935, 1e-12);
    EXPECT_TRUE(g.signifikant);
    // The readings are not changed by it, and those before the start are not
    // written.
    EXPECT_EQ(r.zeilen.size(), 3u);
    EXPECT_EQ(Druck(r.zeilen[0]), 100.1);
    EXPECT_EQ(r.vorStart, 5u);

    // In days the slope is per day; the same readings without a trend.
    e.tage = true;
    r = MesswerteImportieren("t p\n-5 100\n-4 100.03\n-3 99.98\n-2 100.02\n-1 100\n0 100\n", "m.csv", e);
    ASSERT_TRUE(r.grundlinie);
    EXPECT_NEAR(r.grundlinie->steigung, -0.001 * 24, 1e-12);
    EXPECT_NEAR(r.grundlinie->tWert, -0.14095229572056675, 1e-9);
    EXPECT_NEAR(r.grundlinie->pWert, 0.8968399861562275, 1e-9);
    EXPECT_FALSE(r.grundlinie->signifikant);

    r = MesswerteImportieren("t p\n-1 100\n0 100\n", "m.csv", e);
    EXPECT_EQ(r.fehler,
        "Für die Grundlinie sind mindestens 3 Meßwerte vor dem Teststart nötig (die Datei „m.csv“ hat 1); es "
        "wurde nichts geschrieben.");
}

// The air pressure at its own times, interpolated linearly to the gauge's,
// is subtracted with the efficiency; its value at the test start is the zero.
TEST(MesswertImport, BarometricCorrection)
{
    ImportEinstellungen e = Sekundentabelle();
    e.tabelle.zeitform = Zeitform::Stunden;
    e.luftdruck = true;
    e.luftdruckTabelle.zeitform = Zeitform::Minuten;
    e.luftdruckTabelle.einheit = Werteinheit::KPa;
    e.luftdruckTabelle.kopfzeilen = 0;
    e.effizienz = 0.5;
    // Air pressure 101.3 kPa at 0 min, 101.5 at 90 min, 101.1 at 180 min.
    const std::string luft = "0;101,3\n90;101,5\n180;101,1\n";
    e.luftdruckTabelle.dezimalkomma = true;
    const std::string pegel = "t p\n0 100\n0.75 100\n1.5 100\n2 100\n3 100\n";
    ImportErgebnis r = MesswerteImportieren(pegel, "m.csv", e, luft, "luft.csv");
    ASSERT_EQ(r.fehler, "");
    // b - b(0) in bar: 0, 0.001, 0.002, 0.002 - 0.004/3, -0.002; times 0.5.
    const double erwartet[]
        = { 100, 100 - 0.0005, 100 - 0.001, 100 - 0.5 * (0.002 - 0.004 / 3), 100 + 0.001 };
    ASSERT_EQ(r.korrigiert.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(r.korrigiert.p[i], erwartet[i], 1e-12) << i;
    EXPECT_EQ(r.roh.p[1], 100);

    r = MesswerteImportieren(pegel + "3.5 100\n", "m.csv", e, luft, "luft.csv");
    EXPECT_EQ(r.fehler,
        "Der Luftdruck der Datei „luft.csv“ reicht von 0.000 h bis 3.000 h nach dem Teststart; die Zeit in "
        "Zeile 7 "
        "der Datei „m.csv“ (3.500 h) liegt außerhalb. Es wurde nichts geschrieben.");
    e.effizienz = 1.5;
    r = MesswerteImportieren(pegel, "m.csv", e, luft, "luft.csv");
    EXPECT_EQ(r.fehler, "Die barometrische Effizienz muss zwischen 0 und 1 liegen (angegeben: 1.5).");
}
