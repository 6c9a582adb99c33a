// korvelin-cli messwerte-import run as a user would: the options, the file
// it writes (or not), the baseline into a document and its run with the
// imported values.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliAufruf.h"

namespace {

// Runs korvelin-cli on small gauge files in a temporary directory and compares exit status, output
// and written files with fixed texts. An import turns a table of times and pressures into the
// measured-values format and can also derive the pressure trend before the test start and store it
// in a document. The results go back through run or export, so the tests also show that other
// commands accept them. Status 1 marks refused data, status 2 a refused option value.
const char* kGauge = "Logger 12;Druck [psi];Temperatur\n"
                     "01.03.2024 07:00:00;1450,00;20,1\n"
                     "01.03.2024 07:20:00;1450,10;20,1\n"
                     "01.03.2024 07:40:00;1450,25;20,1\n"
                     "01.03.2024 08:00:00;1450,30;20,1\n"
                     "01.03.2024 08:30:00;1440,00;20,2\n"
                     "Sensorfehler;;\n"
                     "01.03.2024 10:00:00;1430,00;20,2\n";

} // namespace

TEST(MesswerteImportCli, WritesTheProgramsOwnFormatAndTheBaseline)
{
    TempVerzeichnis dir;
    DateiSchreiben(dir / "g.csv", kGauge);
    const CliErgebnis e
        = CliAufrufen({ "messwerte-import", dir / "g.csv", dir / "m.txt", "--dezimalkomma", "--wertspalte",
            "Druck [psi]", "--einheit", "psi", "--teststart", "2024-03-01T08:00:00", "--grundlinie" });
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(DateiText(dir / "m.txt"),
        "Zeit(Stunden)   Druck(Bar)   importiert aus g.csv\n"
        "     0.000     99.9946650228155  \n"
        "     0.500     99.2845050216192  \n"
        "     2.000     98.5950292923024  \n");
    EXPECT_EQ(e.err,
        "Korvelin: In der Datei „" + (dir / "g.csv")
            + "“ wurden 1 Zeilen übersprungen, die nicht gelesen werden konnten:\nZeile 7: Sensorfehler;; "
              "(Zeit "
              "„Sensorfehler“ ist kein Datum mit Uhrzeit)\n");
    EXPECT_NE(
        e.out.find("7 Datenzeilen gelesen (Trennzeichen: Semikolon), 1 übersprungen, 3 Meßwerte geschrieben"),
        std::string::npos)
        << e.out;
    EXPECT_NE(e.out.find("Drucktrend vor dem Teststart: "), std::string::npos) << e.out;

    // The file the import wrote is read as "Meßwertdatei öffnen" reads it.
    const CliErgebnis lauf = CliAufrufen({ "run", BeispielKor("pulstest"), "--messwerte", dir / "m.txt" });
    EXPECT_EQ(lauf.status, 0) << lauf.err;
    EXPECT_EQ(lauf.err, "Korvelin: " + (dir / "m.txt") + " wird geöffnet\n");
}

TEST(MesswerteImportCli, BadInputWritesNothingAndKeepsTheOldFile)
{
    TempVerzeichnis dir;
    DateiSchreiben(dir / "g.txt", "t p\n0 100\n10 100\n5 100\n");
    DateiSchreiben(dir / "m.txt", "alt\n");
    const CliErgebnis e = CliAufrufen(
        { "messwerte-import", dir / "g.txt", dir / "m.txt", "--zeit", "s", "--ausduennen", "keine" });
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.err,
        "Korvelin: Die Zeit in Zeile 4 der Datei „" + (dir / "g.txt")
            + "“ (5) liegt vor der Zeit in Zeile 3. Die Zeiten müssen ansteigen; es wurde nichts "
              "geschrieben.\n");
    EXPECT_EQ(DateiText(dir / "m.txt"), "alt\n");

    const CliErgebnis falsch
        = CliAufrufen({ "messwerte-import", dir / "g.txt", dir / "n.txt", "--einheit", "Pa" });
    EXPECT_EQ(falsch.status, 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "n.txt"));

    // A column number beyond int is wrong usage named in German, not an
    // English library text.
    const CliErgebnis gross = CliAufrufen(
        { "messwerte-import", dir / "g.txt", dir / "n.txt", "--zeit", "s", "--zeitspalte", "99999999999" });
    EXPECT_EQ(gross.status, 2);
    EXPECT_EQ(gross.err.rfind("Korvelin: --zeitspalte: »99999999999« ist keine Spaltennummer", 0), 0u)
        << gross.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "n.txt"));
}

TEST(MesswerteImportCli, BaselineSlopeIntoTheDocument)
{
    TempVerzeichnis dir;
    // The import changes the document, so it works on a copy and the shared example stays as it
    // is.
    std::filesystem::copy_file(BeispielKor("pulstest"), dir / "t.kor");
    // The readings at -3, -2 and -1 rise by exactly 0.02 an hour. Including the one at 0 would
    // flatten a fitted line to 0.017.
    DateiSchreiben(dir / "g.txt", "t p\n-3 100.00\n-2 100.02\n-1 100.04\n0 100.05\n1 99.9\n");
    const CliErgebnis e = CliAufrufen({ "messwerte-import", dir / "g.txt", dir / "m.txt", "--zeit", "h",
        "--grundlinie", "--drucktrend-in", dir / "t.kor" });
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_NE(e.out.find("Drucktrend 0.02 in "), std::string::npos) << e.out;
    // Reading the trend back through export proves that it was saved in the document, not just
    // printed.
    const CliErgebnis json = CliAufrufen({ "export", dir / "t.kor" });
    EXPECT_NE(json.out.find("\"Drucktrend\": 0.02"), std::string::npos) << json.out;
}

// A trend that the document cannot hold, a document that is the output file
// itself, a pressure at the start that is no number: refused with the value
// or the option named, and neither file is written.
TEST(MesswerteImportCli, ATrendOrAPressureTheFilesCannotHoldWritesNothing)
{
    TempVerzeichnis dir;
    std::filesystem::copy_file(BeispielKor("pulstest"), dir / "t.kor");
    const std::string dokument = DateiText(dir / "t.kor");
    // A logger's overload value in a 10 s baseline.
    DateiSchreiben(dir / "g.txt", "t p\n-10 100\n-5 9.9E+37\n-1 100\n0 100\n1 99.9\n");
    DateiSchreiben(dir / "m.txt", "alt\n");
    struct Fall {
        const char* was;
        std::vector<std::string> extra;
        std::string aus;
        int status;
        std::string meldung;
    };
    const Fall faelle[] = {
        { "slope beyond a float", { "--drucktrend-in", dir / "t.kor" }, dir / "m.txt", 1,
            "bar/Stunde; ein Dokument nimmt als Drucktrend nur Zahlen bis 3.40282e+38 auf." },
        { "document as output", { "--drucktrend-in", dir / "t.kor" }, dir / "t.kor", 2,
            "und das Dokument für den Drucktrend sind dieselbe Datei" },
        { "document as output by another name", { "--drucktrend-in", dir / "./t.kor" }, dir / "t.kor", 2,
            "dieselbe Datei" },
        { "pressure at the start nan", { "--druck-auf", "nan" }, dir / "m.txt", 2,
            "--druck-auf: »nan« ist keine Zahl." },
        { "pressure at the start inf", { "--druck-auf", "inf" }, dir / "m.txt", 2,
            "--druck-auf: »inf« ist keine Zahl." },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        std::vector<std::string> argumente = { "messwerte-import", dir / "g.txt", f.aus, "--zeit", "s",
            "--grundlinie", "--ausduennen", "keine" };
        argumente.insert(argumente.end(), f.extra.begin(), f.extra.end());
        const CliErgebnis e = CliAufrufen(argumente);
        EXPECT_EQ(e.status, f.status);
        EXPECT_NE(e.err.find(f.meldung), std::string::npos) << e.err;
        EXPECT_EQ(e.err.rfind("Korvelin: ", 0), 0u) << e.err;
        EXPECT_EQ(DateiText(dir / "m.txt"), "alt\n");
        EXPECT_EQ(DateiText(dir / "t.kor"), dokument);
    }
}

// korvelin-cli diagnose on the pulse example with its measured values: the
// period after the last of the four rate changes, against the superposition
// time, the readings after it.
TEST(DiagnoseCli, JsonOfTheCurves)
{
    const CliErgebnis e = CliAufrufen({ "diagnose", BeispielKor("pulstest"), "--messwerte",
        std::string(KORVELIN_SOURCE_DIR) + "/examples/messwerte_pulstest.txt", "--json", "-" });
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_NE(e.out.find("\"ableitung_nach\": \"Superpositionszeit\""), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("\"beginn\": 30.0"), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("\"ratenwechsel\": 4"), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("\"gemessen\": {"), std::string::npos);
    EXPECT_NE(e.out.find("\"simuliert\": {"), std::string::npos);

    const CliErgebnis falsch = CliAufrufen({ "diagnose", BeispielKor("pulstest"), "--fenster", "0" });
    EXPECT_EQ(falsch.status, 2);
    EXPECT_EQ(falsch.err, "Korvelin: Das Glättungsfenster muss größer als 0 sein (angegeben: 0).\n");
}

// diagnose --periode: the second of the pulse example's periods, its report
// naming the radial flow of the model; a period beyond the last is refused.
TEST(DiagnoseCli, ChosenPeriodAndItsReport)
{
    const CliErgebnis json
        = CliAufrufen({ "diagnose", BeispielKor("pulstest"), "--periode", "2", "--json", "-" });
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"beginn\": 10.0"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"ende\": 20.0"), std::string::npos);
    EXPECT_NE(json.out.find("\"periode\": 2"), std::string::npos);
    EXPECT_NE(json.out.find("\"fliessbereiche\""), std::string::npos);
    const CliErgebnis text = CliAufrufen({ "diagnose", BeispielKor("pulstest"), "--periode", "1" });
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("PERIODE 1 VON 4"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("radiales Fließen"), std::string::npos) << text.out;
    const CliErgebnis falsch = CliAufrufen({ "diagnose", BeispielKor("pulstest"), "--periode", "9" });
    EXPECT_EQ(falsch.status, 1);
    EXPECT_NE(falsch.err.find("Die Periode 9 gibt es nicht"), std::string::npos) << falsch.err;
}
