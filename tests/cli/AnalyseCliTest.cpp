// korvelin-cli analyse: the text on stdout and the same numbers in the JSON
// file, refusals with their messages and statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "CliAufruf.h"

namespace {

std::string Zahl6(double x)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.6f", x);
    return b;
}

} // namespace

TEST(AnalyseCli, TextAndJsonCarryTheSameNumbers)
{
    TempVerzeichnis dir;
    const std::string json = dir / "analyse.json";
    const CliErgebnis r = CliAufrufen({ "analyse", BeispielKor("eine_stoerung"), "--json", json });
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> z = Zeilen(r.out);
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(z[0], "PULSANALYSE");
    const nlohmann::json j = nlohmann::json::parse(DateiText(json));
    EXPECT_EQ(j["zeiteinheit"], "h");
    EXPECT_DOUBLE_EQ(j["aufloesung"].get<double>(), 0.0007);
    EXPECT_TRUE(j["gemessen"].is_null());
    ASSERT_FALSE(j["pulse"].empty());
    // Every pulse line of the simulated table holds the JSON's lag and
    // amplitude to six decimals.
    const auto& sim = j["simuliert"]["pulse"];
    ASSERT_EQ(sim.size(), j["pulse"].size());
    for (const auto& p : sim) {
        if (!p["extremum"].get<bool>())
            continue;
        const std::string verzug = Zahl6(p["zeitverzug"].get<double>());
        const std::string amplitude = Zahl6(p["amplitude"].get<double>());
        bool gefunden = false;
        for (const std::string& zeile : z)
            gefunden |= zeile.find(verzug) != std::string::npos && zeile.find(amplitude) != std::string::npos;
        EXPECT_TRUE(gefunden) << verzug << " " << amplitude;
    }
    ASSERT_EQ(j["stoerungen"].size(), 1u);
    bool korrelation = false;
    for (const std::string& zeile : z)
        korrelation |= zeile.find("KORRELATION DER BEIDEN:") != std::string::npos
            && zeile.find(Zahl6(j["empfindlichkeit"]["korrelation"].get<double>())) != std::string::npos;
    EXPECT_TRUE(korrelation);
}

TEST(AnalyseCli, MeasuredValuesAreAnalysedBeside)
{
    const CliErgebnis r = CliAufrufen({ "analyse", BeispielKor("pulstest"), "--messwerte",
        std::string(KORVELIN_SOURCE_DIR) + "/examples/messwerte_pulstest.txt", "--aufloesung", "0.001" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("PULSE DER 1. BOHRUNG, GEMESSEN"), std::string::npos);
    EXPECT_NE(r.out.find("AUFLÖSUNG DES MESSGERÄTS (BAR): 0.001"), std::string::npos);
}

TEST(AnalyseCli, RefusalsSayWhatIsWrong)
{
    TempVerzeichnis dir;
    // A JSON file that cannot be written: status 1, the message names it.
    const std::string falsch = dir / "fehlt/analyse.json";
    const CliErgebnis a = CliAufrufen({ "analyse", BeispielKor("eine_bohrung"), "--json", falsch });
    EXPECT_EQ(a.status, 1);
    EXPECT_NE(a.err.find(falsch), std::string::npos) << a.err;
    // A missing document: status 1.
    EXPECT_EQ(CliAufrufen({ "analyse", dir / "gibtsnicht.kor" }).status, 1);
    // A resolution that is no positive number: wrong usage.
    EXPECT_EQ(CliAufrufen({ "analyse", BeispielKor("eine_bohrung"), "--aufloesung", "0" }).status, 2);
}

// The measured series in the JSON: noise, threshold, a status for every
// pulse of both series, numbers (and for measured pulses the ranges) only
// with "ok"; two cycles are too few for the harmonic response.
TEST(AnalyseCli, StatusNoiseAndRangesInTheJson)
{
    TempVerzeichnis dir;
    const std::string json = dir / "analyse.json";
    const CliErgebnis r = CliAufrufen({ "analyse", BeispielKor("pulstest"), "--messwerte",
        std::string(KORVELIN_SOURCE_DIR) + "/examples/messwerte_pulstest.txt", "--json", json });
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(DateiText(json));
    const auto& g = j["gemessen"];
    ASSERT_TRUE(g.is_object());
    EXPECT_GT(g["rauschen"].get<double>(), 0);
    EXPECT_GE(g["schwelle"].get<double>(), 3 * g["rauschen"].get<double>());
    EXPECT_GE(g["schwelle"].get<double>(), 0.0007);
    for (const char* reihe : { "simuliert", "gemessen" })
        for (const auto& p : j[reihe]["pulse"]) {
            const std::string s = p["status"];
            EXPECT_TRUE(s == "ok" || s == "kein Extremum" || s == "unbestimmt" || s == "nicht auswertbar")
                << s;
            EXPECT_EQ(p.contains("amplitude"), s == "ok") << reihe;
            EXPECT_EQ(p["extremum"].get<bool>(), s == "ok");
            if (std::string(reihe) == "gemessen" && s == "ok") {
                EXPECT_LE(p["amplitude_bereich"][0].get<double>(), p["amplitude"].get<double>());
                EXPECT_GE(p["zeitverzug_bereich"][1].get<double>(), p["zeitverzug"].get<double>());
            }
        }
    for (const char* reihe : { "simuliert", "gemessen" }) {
        EXPECT_FALSE(j[reihe]["harmonisch"]["ok"].get<bool>());
        EXPECT_NE(j[reihe]["harmonisch"]["grund"].get<std::string>().find("mindestens 3"), std::string::npos);
    }
    EXPECT_GT(j["sicht"]["stoerungsabstand"].get<double>(), 0);
    EXPECT_EQ(j["saetze"].size(), 4u);
}
