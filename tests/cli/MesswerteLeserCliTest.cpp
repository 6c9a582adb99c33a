// One measured-values file, one rule in every command: a table of bad files
// against run, fit, analyse and diagnose, each as a user calls it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliAufruf.h"

namespace {

// The bundled readings of the pulse example with one line changed: the
// header is line 1, the reading at 6 h line 4.
std::string MitZeile4(const std::string& zeile)
{
    std::vector<std::string> z
        = Zeilen(DateiText(std::string(KORVELIN_SOURCE_DIR) + "/examples/messwerte_pulstest.txt"));
    z.at(3) = zeile;
    std::string text;
    for (const std::string& s : z)
        text += s + "\n";
    return text;
}

std::vector<std::string> Befehl(const std::string& name, const std::string& mess)
{
    const std::string kor = BeispielKor("pulstest");
    if (name == "fit")
        return { "fit", kor, "--messwerte", mess, "--frei", "Permeabilitaet" };
    return { name, kor, "--messwerte", mess };
}

} // namespace

TEST(MesswerteLeserCli, EveryCommandReadsByOneRule)
{
    struct Fall {
        const char* name;
        std::string inhalt;
        int status;
        std::string meldung; // on stderr
    };
    const Fall faelle[] = {
        { "a decimal comma is named and passed over", MitZeile4("   6.0    97,009"), 0,
            "Die Zeile 4 enthält keine 2 Zahlen und wird übergangen: \"   6.0    97,009\"" },
        { "a line of text is named and passed over", MitZeile4("Pumpe aus"), 0,
            "Die Zeile 4 enthält keine 2 Zahlen und wird übergangen: \"Pumpe aus\"" },
        { "a time that goes back refuses the file", MitZeile4("   3.0    97.009"), 1,
            "Die Meßwertdatei wird nicht übernommen: die Zeit in Zeile 4 ist nicht größer als die der Zeile "
            "davor: \"   3.0    97.009\"." },
        { "a time that repeats refuses the file", MitZeile4("   4.0    97.009"), 1,
            "Die Meßwertdatei wird nicht übernommen: die Zeit in Zeile 4 ist nicht größer als die der Zeile "
            "davor: \"   4.0    97.009\"." },
    };
    TempVerzeichnis dir;
    for (const Fall& f : faelle) {
        const std::string mess = dir / "mess.txt";
        DateiSchreiben(mess, f.inhalt);
        for (const char* befehl : { "run", "fit", "analyse", "diagnose" }) {
            SCOPED_TRACE(std::string(f.name) + ", " + befehl);
            const CliErgebnis e = CliAufrufen(Befehl(befehl, mess));
            EXPECT_EQ(e.status, f.status) << e.err;
            EXPECT_NE(e.err.find(f.meldung), std::string::npos) << e.err;
        }
    }
}

TEST(MesswerteLeserCli, TheFitUsesEveryGoodLineAfterABadOne)
{
    // 30 readings, the 11th spoiled: the fit takes the other 29, where the
    // old reader stopped at 10.
    TempVerzeichnis dir;
    const std::string mess = dir / "mess.txt";
    std::vector<std::string> z
        = Zeilen(DateiText(std::string(KORVELIN_SOURCE_DIR) + "/examples/messwerte_pulstest.txt"));
    ASSERT_EQ(z.size(), 31u);
    z[11] = "  22.0    97,5";
    std::string text;
    for (const std::string& s : z)
        text += s + "\n";
    DateiSchreiben(mess, text);
    const CliErgebnis e = CliAufrufen({ "fit", BeispielKor("pulstest"), "--messwerte", mess, "--frei",
        "Permeabilitaet", "--json", dir / "f.json" });
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_NE(DateiText(dir / "f.json").find("\"punkte\": 29"), std::string::npos)
        << DateiText(dir / "f.json");
}
