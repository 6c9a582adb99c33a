// korvelin-cli as a user calls it: exit statuses, messages on stderr, the
// options of a run, and the exchange of the stored input as JSON.
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "CliAufruf.h"
#include "cli/JsonRecord.h"

namespace {

bool BeginntMit(const std::string& s, const std::string& anfang)
{
    return s.compare(0, anfang.size(), anfang) == 0;
}

// The input of an example as export writes it.
std::string BeispielAlsExport(const std::string& name)
{
    KorvelinRecord r;
    std::string text, fehler;
    EXPECT_TRUE(JsonTextNachEingabe(DateiText(BeispielJson(name)), r, fehler)) << fehler;
    EXPECT_TRUE(EingabeNachJsonText(r, text, fehler)) << fehler;
    return text;
}

// The example with one well, titled "Versuch", changed and stored as
// name.kor in dir.
std::string Dokument(
    const TempVerzeichnis& dir, const std::string& name, void (*aendern)(KorvelinRecord&) = nullptr)
{
    KorvelinRecord r;
    std::string text, fehler;
    EXPECT_TRUE(JsonTextNachEingabe(DateiText(BeispielJson("eine_bohrung")), r, fehler)) << fehler;
    r.m_strTitel = "Versuch";
    if (aendern)
        aendern(r);
    EXPECT_TRUE(EingabeNachJsonText(r, text, fehler)) << fehler;
    DateiSchreiben(dir / (name + ".json"), text);
    const CliErgebnis e = CliAufrufen({ "import", dir / (name + ".json"), dir / (name + ".kor") });
    EXPECT_EQ(e.status, 0) << e.err;
    return dir / (name + ".kor");
}

TEST(KorvelinCli, WrongUsageExitsWithTwo)
{
    const std::vector<std::vector<std::string>> aufrufe = {
        {},
        { "run" },
        { "rechnen", "x.kor" },
        { "run", "x.kor", "--unbekannt" },
        { "run", "x.kor", "--messwerte" },
        { "run", "x.kor", "--graph", "bild.txt" }, // no such option without Qt, a wrong extension with it
        { "import", "nur.json" },
        { "export" },
    };
    for (const auto& a : aufrufe) {
        const CliErgebnis e = CliAufrufen(a);
        EXPECT_EQ(e.status, 2) << ::testing::PrintToString(a) << "\n" << e.err;
        EXPECT_TRUE(e.out.empty());
    }
    EXPECT_EQ(CliAufrufen({ "--help" }).status, 0);
}

TEST(KorvelinCli, FileThatCannotBeReadIsNamed)
{
    TempVerzeichnis dir;
    const std::string fehlt = dir / "fehlt.kor";
    DateiSchreiben(dir / "leer.kor", "");
    const std::vector<std::vector<std::string>> aufrufe = {
        { "run", fehlt },
        { "export", fehlt },
        { "import", dir / "fehlt.json", dir / "neu.kor" },
        { "run", dir / "leer.kor" },
        { "export", dir / "leer.kor" },
    };
    for (const auto& a : aufrufe) {
        const CliErgebnis e = CliAufrufen(a);
        EXPECT_EQ(e.status, 1) << a[0];
        EXPECT_TRUE(e.out.empty()) << e.out;
        EXPECT_TRUE(BeginntMit(e.err, "Korvelin: ")) << e.err;
        const std::string& datei = a[1];
        EXPECT_NE(e.err.find(datei.substr(datei.rfind('/') + 1)), std::string::npos) << e.err;
    }
}

TEST(KorvelinCli, RefusedInputGivesItsMessageAndNoReport)
{
    TempVerzeichnis dir;
    const std::string kor = Dokument(dir, "falsch", [](KorvelinRecord& r) { r.m_fEndzeit = 0; });
    const CliErgebnis e = CliAufrufen({ "run", kor });
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.out, "");
    EXPECT_EQ(e.err, "Korvelin: Die Endzeit muß größer als die Startzeit sein!\n");

    const CliErgebnis bereich
        = CliAufrufen({ "run", Dokument(dir, "bereich", [](KorvelinRecord& r) { r.m_fPorositaet = 2; }) });
    EXPECT_EQ(bereich.status, 1);
    EXPECT_EQ(bereich.out, "");
    EXPECT_TRUE(BeginntMit(bereich.err, "Korvelin: ")) << bereich.err;
}

TEST(KorvelinCli, NoticeKeepsLineBreaksAndTheRunGoesOn)
{
    TempVerzeichnis dir;
    const std::string kor = Dokument(dir, "lang", [](KorvelinRecord& r) {
        r.m_fEndzeit = 1000;
        r.m_nAusgabe = 100;
    });
    const CliErgebnis e = CliAufrufen({ "run", kor });
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.err,
        "Korvelin: Die Grafik wird nur für 500 Punkte,d.h.bis 500 Stunden gezeichnet\n"
        "Bitte erhöhen Sie die Dauer des Zeitschtittes\n");
    EXPECT_TRUE(BeginntMit(e.out, "TESTSIMULATION\n \nVersuch\n")) << e.out;
}

TEST(KorvelinCli, KernelAbortStillCountsAsARun)
{
    TempVerzeichnis dir;
    const std::string kor = Dokument(dir, "abbruch",
        [](KorvelinRecord& r) { r.m_arrRatenZeit = { "    1       -1e+07            100" }; });
    const CliErgebnis e = CliAufrufen({ "run", kor });
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.err, "Korvelin: ABBRUCH!! DER DRUCK IST GRÖSSER ALS 2000 BAR\n");
    const auto zeilen = Zeilen(e.out);
    ASSERT_GE(zeilen.size(), 4u);
    EXPECT_EQ(zeilen[zeilen.size() - 4], "    BERECHNUNG ABGESCHLOSSEN");
}

TEST(KorvelinCli, DetailAddsThePerWellColumns)
{
    const CliErgebnis einfach = CliAufrufen({ "run", BeispielKor("eine_bohrung") });
    const CliErgebnis detail = CliAufrufen({ "run", "--detail", BeispielKor("eine_bohrung") });
    ASSERT_EQ(detail.status, 0) << detail.err;
    EXPECT_EQ(einfach.out.find("DRUCKANSTIEG DURCH"), std::string::npos);
    EXPECT_NE(detail.out.find("\n    ZEIT     DRUCK      DRUCKANSTIEG DURCH 1 BOHRUNGEN (BAR)\n"),
        std::string::npos);
}

TEST(KorvelinCli, AusWritesTheTitleAndTheReport)
{
    TempVerzeichnis dir;
    const std::string kor = Dokument(dir, "test");
    const CliErgebnis e = CliAufrufen({ "run", kor, "--aus" }, dir.Pfad());
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.err, "Korvelin: Die Ergebnisse sind in die Datei aus.txt geschrieben!\n");
    EXPECT_EQ(DateiText(dir / "aus.txt"), "test.kor\n" + e.out);
}

TEST(KorvelinCli, MeasuredValuesReachTheRecord)
{
    TempVerzeichnis dir;
    const std::string kor = Dokument(dir, "mess");
    DateiSchreiben(dir / "mess.txt", "Zeit Druck\n1 99\n2 98.5\n3 98\n3 97.5\n5 97\n");
    // A relative name, as typed: the notice shows the full path as the file
    // dialog would have handed it over.
    const CliErgebnis e = CliAufrufen({ "run", kor, "--messwerte", "mess.txt" }, dir.Pfad());
    // A time that repeats refuses the file, naming the line, and the run
    // with it (as fit, analyse and diagnose).
    EXPECT_EQ(e.status, 1) << e.err;
    EXPECT_EQ(e.err,
        "Korvelin: " + (dir / "mess.txt") + " wird geöffnet\n"
            + "Korvelin: Die Meßwertdatei wird nicht übernommen: die Zeit in Zeile 5 ist nicht größer als "
              "die der "
              "Zeile davor: \"3 97.5\".\n");
    EXPECT_EQ(e.out, "");
    DateiSchreiben(dir / "mess.txt", "Zeit Druck\n1 99\n2 98.5\n3 98\n5 97\n");
    const CliErgebnis gut = CliAufrufen({ "run", kor, "--messwerte", "mess.txt" }, dir.Pfad());
    ASSERT_EQ(gut.status, 0) << gut.err;
    EXPECT_EQ(gut.err, "Korvelin: " + (dir / "mess.txt") + " wird geöffnet\n");
    EXPECT_TRUE(BeginntMit(gut.out, "TESTSIMULATION\n"));

    const CliErgebnis fehlt = CliAufrufen({ "run", kor, "--messwerte", dir / "fehlt.txt" });
    EXPECT_EQ(fehlt.status, 1);
    EXPECT_EQ(fehlt.out, "");
    EXPECT_TRUE(BeginntMit(fehlt.err, "Korvelin: ")) << fehlt.err;
    EXPECT_NE(fehlt.err.find("fehlt.txt"), std::string::npos) << fehlt.err;
}

// export and import give each other's input back: the same document bytes,
// the same JSON values.
TEST(KorvelinCli, ExportAndImportRoundTrip)
{
    TempVerzeichnis dir;
    for (const char* name : { "zwei_bohrungen_stoerungen", "tage_trend" }) {
        SCOPED_TRACE(name);
        const CliErgebnis ex = CliAufrufen({ "export", BeispielKor(name) });
        ASSERT_EQ(ex.status, 0) << ex.err;
        EXPECT_EQ(ex.err, "");
        EXPECT_EQ(ex.out, BeispielAlsExport(name));

        DateiSchreiben(dir / "zurueck.json", ex.out);
        ASSERT_EQ(CliAufrufen({ "import", dir / "zurueck.json", dir / "zurueck.kor" }).status, 0);
        EXPECT_EQ(DateiText(dir / "zurueck.kor"), DateiText(BeispielKor(name)));
    }
}

TEST(KorvelinCli, ImportRefusesAFieldByName)
{
    TempVerzeichnis dir;
    std::string ohne;
    for (const std::string& zeile : Zeilen(DateiText(BeispielJson("eine_bohrung"))))
        if (zeile.find("\"Titel\"") == std::string::npos)
            ohne += zeile + "\n";
    DateiSchreiben(dir / "ohne.json", ohne);
    const CliErgebnis e = CliAufrufen({ "import", dir / "ohne.json", dir / "ohne.kor" });
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.err, "Korvelin: " + (dir / "ohne.json") + ": Das Feld \"Titel\" fehlt.\n");
    EXPECT_FALSE(std::ifstream(dir / "ohne.kor").good());
}

// Only in the build with the window; no display is needed.
TEST(KorvelinCli, PicturesAndPrintedPagesWithoutADisplay)
{
    if (CliAufrufen({ "run", "--help" }).out.find("--graph") == std::string::npos)
        GTEST_SKIP() << "built without the window";
    TempVerzeichnis dir;
    const std::string winkel = "Korvelin: Der Winkel zwischen der 1.+ 2.Störung beträgt 90.00 Grad\n";
    const std::pair<std::vector<std::string>, std::string> faelle[] = {
        { { "--graph", dir / "g.png" }, "\x89PNG" },
        { { "--graph", dir / "g.svg" }, "<svg" },
        { { "--graph", dir / "g.pdf" }, "%PDF" },
        { { "--pdf", dir / "b.pdf" }, "%PDF" },
    };
    for (const auto& [optionen, kennung] : faelle) {
        SCOPED_TRACE(optionen[1]);
        std::vector<std::string> a = { "run", BeispielKor("keil") };
        a.insert(a.end(), optionen.begin(), optionen.end());
        const CliErgebnis e = CliAufrufen(a);
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.err, winkel); // nothing of Qt's own
        EXPECT_NE(DateiText(optionen[1]).substr(0, 200).find(kennung), std::string::npos);
    }
    const CliErgebnis fehlt = CliAufrufen({ "run", BeispielKor("keil"), "--graph", dir / "fehlt/g.png" });
    EXPECT_EQ(fehlt.status, 1);
    EXPECT_NE(fehlt.err.find("fehlt/g.png"), std::string::npos) << fehlt.err;
}

} // namespace
