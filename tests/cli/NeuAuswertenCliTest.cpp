// korvelin-cli neu and auswerten as a user calls them: a document without
// editing a file, its refusals (no file then), and the bundled gauge table
// evaluated in one command, the reservoir it was made from found again.
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CliAufruf.h"

namespace {

std::string Messdaten()
{
    return std::string(KORVELIN_SOURCE_DIR) + "/examples/pulstest_messdaten.csv";
}

const std::vector<std::string> kImport = { "--einheit", "psi", "--teststart", "2026-03-14 08:00:00" };
const std::vector<std::string> kPulse
    = { "--abstand", "150", "--pulse", "3", "--pulsdauer", "6", "--pause", "6", "--rate", "120" };

std::vector<std::string> Mit(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(NeuCli, WritesADocumentThatRunsAndExportsItsFigures)
{
    TempVerzeichnis dir;
    const CliErgebnis e
        = CliAufrufen(Mit({ "neu", dir / "a.kor", "--titel", "Versuch", "--maechtigkeit", "12" }, kPulse));
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_NE(e.out.find("Zeit von 0 bis 36 Stunden"), std::string::npos) << e.out;
    const CliErgebnis x = CliAufrufen({ "export", dir / "a.kor" });
    ASSERT_EQ(x.status, 0) << x.err;
    const nlohmann::json j = nlohmann::json::parse(x.out);
    EXPECT_EQ(j["Titel"], "Versuch");
    EXPECT_EQ(j["Maechtigkeit"], 12.0);
    EXPECT_EQ(j["Abstand"], nlohmann::json::array({ 150.0 }));
    EXPECT_EQ(j["RatenZeit"].size(), 6u);
    EXPECT_EQ(CliAufrufen({ "run", dir / "a.kor" }).status, 0);
}

TEST(NeuCli, RefusalsWriteNoFile)
{
    struct Fall {
        std::vector<std::string> argumente;
        int status;
        const char* meldung;
    };
    const Fall faelle[] = {
        { { "--abstand", "100" }, 2, "Bitte genau ein Raten-Zeit-Schema angeben" },
        { Mit(kPulse, { "--dauer", "5" }), 2, "Bitte genau ein Raten-Zeit-Schema angeben" },
        { { "--pulse", "2", "--rate", "5" }, 2, "Zu --pulse gehören --pulsdauer, --pause und --rate." },
        { { "--dauer", "5" }, 2, "Zu --dauer gehört --rate." },
        { Mit(kPulse, { "--porositaet", "2" }), 1, "\"Porosität ( - )\" einen Wert von 0.0001 bis 1 ein." },
        { { "--abstand", "0", "--rate", "5", "--dauer", "5" }, 1,
            "Der Abstand zur 1.Pulsbohrung muß größer Null sein!" },
        { { "--pulse", "60", "--pulsdauer", "1", "--pause", "1", "--rate", "5" }, 1,
            "Die Anzahl der Pulse muß zwischen 1 und 49 liegen (angegeben: 60)." },
    };
    for (const Fall& f : faelle) {
        TempVerzeichnis dir;
        const CliErgebnis e = CliAufrufen(Mit({ "neu", dir / "a.kor" }, f.argumente));
        EXPECT_EQ(e.status, f.status) << e.err;
        EXPECT_NE(e.err.find(f.meldung), std::string::npos) << e.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "a.kor")) << f.meldung;
    }
}

// The table was made from k = 85 mD, phi = 0.12, h = 12 m, p0 = 152.37 bar
// with noise of 4 mbar; every interval holds its value.
TEST(AuswertenCli, BundledGaugeTableInOneCommand)
{
    TempVerzeichnis dir;
    std::vector<std::string> aufruf = { "auswerten", Messdaten(), "--maechtigkeit", "12", "--json",
        dir / "a.json", "--kor", dir / "a.kor" };
#ifdef KORVELIN_TEST_ZEICHNET
    aufruf.insert(aufruf.end(), { "--pdf", dir / "a.pdf" });
#endif
    const CliErgebnis e = CliAufrufen(Mit(Mit(aufruf, kImport), kPulse));
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.err, "");
    for (const char* teil :
        { "MESSWERTE AUS", "481 Meßwerte geschrieben", "EINGABE", "ANPASSUNG AN DIE MESSWERTE",
            "PULSE DER 1. BOHRUNG, GEMESSEN", "DIAGNOSE", "Ableitung nach der Superpositionszeit" })
        EXPECT_NE(e.out.find(teil), std::string::npos) << teil;
    EXPECT_EQ(e.out.find("ABBRUCH!!"), std::string::npos);
    const nlohmann::json j = nlohmann::json::parse(DateiText(dir / "a.json"));
    const auto& p = j["fit"]["parameter"];
    const auto enthalten = [](const nlohmann::json& b, double x) { return b[0] <= x && x <= b[1]; };
    EXPECT_TRUE(enthalten(p["Permeabilitaet"]["vertrauensbereich"], 85)) << p;
    EXPECT_TRUE(enthalten(p["Porositaet"]["vertrauensbereich"], 0.12)) << p;
    EXPECT_TRUE(enthalten(p["Startdruck"]["vertrauensbereich"], 152.37)) << p;
    EXPECT_TRUE(j["diagnose"]["ok"].get<bool>());
    EXPECT_TRUE(j["analyse"].is_object());
    EXPECT_EQ(j["ausgang"], 0);
#ifdef KORVELIN_TEST_ZEICHNET
    EXPECT_EQ(DateiText(dir / "a.pdf").rfind("%PDF", 0), 0u);
#endif
    EXPECT_EQ(CliAufrufen({ "run", dir / "a.kor" }).status, 0);
}

// A document whose end time lies before the last reading and whose start
// pressure is far off: the end time follows the readings, the fit goes on.
TEST(AuswertenCli, DocumentStretchedToTheReadings)
{
    const CliErgebnis e = CliAufrufen(
        Mit({ "auswerten", Messdaten(), "--dokument", BeispielKor("pulstest_messdaten") }, kImport));
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_NE(
        e.out.find("Die letzte Meßzeit 48 liegt nach der Endzeit 36: die Endzeit wird 48"), std::string::npos)
        << e.out;
    EXPECT_NE(e.out.find("Startdruck (BAR)"), std::string::npos);
}

TEST(AuswertenCli, RefusedTableOrTestEndsBeforeTheFit)
{
    TempVerzeichnis dir;
    CliErgebnis e = CliAufrufen(Mit({ "auswerten", dir / "fehlt.csv" }, kPulse));
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find("fehlt.csv"), std::string::npos) << e.err;
    e = CliAufrufen(Mit({ "auswerten", Messdaten(), "--abstand", "100" }, kImport));
    EXPECT_EQ(e.status, 2) << e.err;
    EXPECT_EQ(e.out.find("ANPASSUNG"), std::string::npos);
}

// Both traps of the plain commands: a start pressure of 1 bar against a
// gauge at 152 bar stops fit's run ("ABBRUCH!! DER DRUCK WIRD NEGATIV"), and
// readings past the end time refuse the fit; auswerten takes both from the
// readings and says so.
TEST(AuswertenCli, StartPressureAndEndTimeFromTheReadings)
{
    TempVerzeichnis dir;
    ASSERT_EQ(CliAufrufen(Mit({ "neu", dir / "eins.kor", "--startdruck", "1" }, kPulse)).status, 0);
    ASSERT_EQ(CliAufrufen(Mit({ "messwerte-import", Messdaten(), dir / "mw.txt" }, kImport)).status, 0);
    const CliErgebnis fit = CliAufrufen({ "fit", dir / "eins.kor", "--messwerte", dir / "mw.txt" });
    EXPECT_NE(fit.status, 0);
    EXPECT_NE(fit.err.find("ABBRUCH!! DER DRUCK WIRD NEGATIV"), std::string::npos) << fit.err;

    const CliErgebnis e
        = CliAufrufen(Mit({ "auswerten", Messdaten(), "--dokument", dir / "eins.kor" }, kImport));
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.err.find("ABBRUCH"), std::string::npos) << e.err;
    EXPECT_NE(e.out.find("Der Startdruck 1 BAR liegt weit neben den Meßwerten"), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("die Endzeit wird 48"), std::string::npos) << e.out;
}

// "-" is stdout, as in every command: the JSON takes the report's place.
TEST(AuswertenCli, JsonToStdoutTakesTheReportsPlace)
{
    const CliErgebnis e = CliAufrufen(
        Mit(Mit({ "auswerten", Messdaten(), "--maechtigkeit", "12", "--json", "-" }, kImport), kPulse));
    ASSERT_EQ(e.status, 0) << e.err;
    const nlohmann::json j = nlohmann::json::parse(e.out);
    EXPECT_EQ(j["ausgang"], 0);
    EXPECT_TRUE(j["fit"].is_object());
    const CliErgebnis zwei = CliAufrufen(
        Mit(Mit({ "auswerten", Messdaten(), "--maechtigkeit", "12", "--json", "-", "--kor", "-" }, kImport),
            kPulse));
    EXPECT_EQ(zwei.status, 2);
    EXPECT_NE(zwei.err.find("Standardausgabe"), std::string::npos) << zwei.err;
}
