// korvelin-cli in pipes: - for the standard streams in every command, the
// numbers of the command line, --version, and what the program loads.
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CliAufruf.h"
#include "support/Sanitizer.h"

namespace {

std::string Q(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A shell command line in which K stands for the program, with no display.
CliErgebnis Shell(const std::string& zeile)
{
    TempVerzeichnis ablage;
    std::string befehl = "K=" + Q(CliProgramm())
        + "; unset "
          "DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; ( "
        + zeile + " ) </dev/null >" + Q(ablage / "out") + " 2>" + Q(ablage / "err");
    const int roh = std::system(befehl.c_str());
    CliErgebnis e;
    e.status = WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
    e.out = DateiText(ablage / "out");
    e.err = DateiText(ablage / "err");
    return e;
}

std::string Messwerte()
{
    return std::string(KORVELIN_SOURCE_DIR) + "/examples/messwerte_pulstest.txt";
}

// The same bytes whether a file is named or - stands for it.
TEST(StroemeCli, DashIsTheStandardStreamInEveryCommand)
{
    const std::string kor = Q(BeispielKor("pulstest")), mw = Q(Messwerte());
    struct Fall {
        std::string mitDatei, mitStrom;
    };
    const std::vector<Fall> faelle = {
        { "$K run " + kor, "cat " + kor + " | $K run -" },
        { "$K run " + kor + " --messwerte " + mw, "cat " + mw + " | $K run " + kor + " --messwerte -" },
        { "$K export " + kor, "cat " + kor + " | $K export -" },
        { "$K export " + kor, "$K export " + kor + " | $K import - - | $K export -" },
        { "$K analyse " + kor + " --json /dev/fd/3 3>&1 >/dev/null", "$K analyse " + kor + " --json -" },
        { "$K analyse " + kor + " --json /dev/fd/3 3>&1 >/dev/null",
            "$K analyse " + kor + " --json /dev/stdout | cat" },
        { "$K diagnose " + kor + " --json /dev/fd/3 3>&1", "$K diagnose " + kor + " --json - | cat" },
        { "$K fit " + kor + " --messwerte " + mw + " --json /dev/fd/3 3>&1 >/dev/null",
            "$K fit " + kor + " --messwerte " + mw + " --json -" },
        { "$K fit " + kor + " --messwerte " + mw + " --kor /dev/fd/3 3>&1 >/dev/null | $K export -",
            "$K fit " + kor + " --messwerte " + mw + " --kor - | $K export -" },
    };
    for (const Fall& f : faelle) {
        const CliErgebnis a = Shell(f.mitDatei), b = Shell(f.mitStrom);
        EXPECT_EQ(a.status, 0) << f.mitDatei << "\n" << a.err;
        EXPECT_EQ(b.status, 0) << f.mitStrom << "\n" << b.err;
        EXPECT_FALSE(a.out.empty()) << f.mitDatei;
        EXPECT_EQ(a.out, b.out) << f.mitStrom;
    }
}

TEST(StroemeCli, OutputToStdoutTakesTheReportsPlace)
{
    TempVerzeichnis dir;
    const std::string kor = Q(BeispielKor("pulstest"));
    // A file the shell opened keeps what was written before, as a pipe does.
    const CliErgebnis datei = Shell(
        "$K analyse " + kor + " --json /dev/stdout > " + Q(dir / "a.json") + "; cat " + Q(dir / "a.json"));
    EXPECT_EQ(datei.status, 0) << datei.err;
    EXPECT_EQ(datei.out.rfind("{\n", 0), 0u) << datei.out.substr(0, 200);
    EXPECT_EQ(datei.out.find("PULSANALYSE"), std::string::npos);
    // Without an output option diagnose writes its text.
    const CliErgebnis text = Shell("$K diagnose " + kor);
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.rfind("DIAGNOSE (LOG-LOG)\nTITEL: ", 0), 0u) << text.out.substr(0, 200);
    // Two things cannot both come from stdin, nor both go to it.
    for (const std::string& zeile : { std::string("$K run - --messwerte -"),
             "$K fit " + kor + " --messwerte " + Q(Messwerte()) + " --json - --kor -",
             std::string("$K messwerte-import - x.txt --luftdruck -") }) {
        const CliErgebnis e = Shell(zeile);
        EXPECT_EQ(e.status, 2) << zeile;
        EXPECT_EQ(e.err.rfind("Korvelin: ", 0), 0u) << e.err;
        EXPECT_TRUE(e.out.empty());
    }
}

TEST(StroemeCli, ANumberIsReadAsTheDialogReadsIt)
{
    const std::string kor = BeispielKor("pulstest");
    struct Fall {
        std::vector<std::string> argumente;
        std::string meldung;
    };
    const std::vector<Fall> faelle = {
        { { "analyse", kor, "--aufloesung", "abc" }, "Korvelin: --aufloesung: »abc« ist keine Zahl.\n" },
        { { "analyse", kor, "--aufloesung", "0x1p-3" },
            "Korvelin: --aufloesung: »0x1p-3« ist keine Zahl.\n" },
        { { "analyse", kor, "--aufloesung", "inf" }, "Korvelin: --aufloesung: »inf« ist keine Zahl.\n" },
        { { "analyse", kor, "--aufloesung", "1e999" }, "Korvelin: --aufloesung: »1e999« ist keine Zahl.\n" },
        { { "analyse", kor, "--aufloesung", "-1" },
            "Korvelin: --aufloesung: »-1« ist nicht größer als 0.\n" },
        { { "diagnose", kor, "--fenster", "0,1" }, "Korvelin: --fenster: »0,1« ist keine Zahl.\n" },
        { { "messwerte-import", "a.csv", "b.txt", "--wertspalte", "99999999999" },
            "Korvelin: --wertspalte: »99999999999« ist keine Spaltennummer (1 bis 2147483647).\n" },
        { { "messwerte-import", "a.csv", "b.txt", "--zeitspalte", "0" },
            "Korvelin: --zeitspalte: »0« ist keine Spaltennummer (1 bis 2147483647).\n" },
        { { "messwerte-import", "a.csv", "b.txt", "--anzahl", "-1" },
            "Korvelin: --anzahl: »-1« liegt nicht zwischen 0 und 1000000000.\n" },
        { { "messwerte-import", "a.csv", "b.txt", "--anzahl", "99999999999999999999" },
            "Korvelin: --anzahl: »99999999999999999999« liegt nicht zwischen 0 und 1000000000.\n" },
        { { "messwerte-import", "a.csv", "b.txt", "--kopfzeilen", "2.5" },
            "Korvelin: --kopfzeilen: »2.5« ist keine ganze Zahl.\n" },
        { { "messwerte-import", "a.csv", "b.txt", "--effizienz", "nan" },
            "Korvelin: --effizienz: »nan« ist keine Zahl.\n" },
    };
    for (const Fall& f : faelle) {
        const CliErgebnis e = CliAufrufen(f.argumente);
        EXPECT_EQ(e.status, 2) << ::testing::PrintToString(f.argumente);
        EXPECT_EQ(e.err, f.meldung);
    }
    // What the dialog reads, the command line reads the same: blanks around,
    // an exponent, a leading plus.
    const CliErgebnis gut = CliAufrufen({ "analyse", kor, "--aufloesung", " +7e-4 " });
    EXPECT_EQ(gut.status, 0) << gut.err;
    EXPECT_EQ(gut.out, CliAufrufen({ "analyse", kor }).out);
}

TEST(StroemeCli, VersionNamesTheLibraries)
{
    const CliErgebnis e = CliAufrufen({ "--version" });
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.out.rfind("korvelin-cli ", 0), 0u) << e.out;
    for (const char* bib : { "Ceres ", "Eigen ", "Boost ", "nlohmann-json ", "CLI11 " })
        EXPECT_NE(e.out.find(bib), std::string::npos) << bib << "\n" << e.out;
}

// The batch program loads neither Qt nor a threaded BLAS: a run works in
// 100 MB of address space with many threads allowed.
TEST(StroemeCli, ARunNeedsNoQtAndLittleAddressSpace)
{
    const CliErgebnis geladen
        = Shell("LD_DEBUG=files $K run " + Q(BeispielKor("pulstest")) + " 2>&1 >/dev/null");
    EXPECT_EQ(geladen.out.find("libQt6"), std::string::npos);
    EXPECT_NE(geladen.out.find("referenz-blas/libblas.so.3"), std::string::npos)
        << geladen.out.substr(0, 2000);
    if (kSanitizer)
        GTEST_SKIP() << "a sanitizer needs more address space";
    const CliErgebnis e
        = Shell("ulimit -v 100000; KORVELIN_THREADS=16 $K run " + Q(BeispielKor("eine_stoerung")));
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.out, DateiText(std::string(KORVELIN_SOURCE_DIR) + "/tests/cli/golden/eine_stoerung.txt"));
}

// The window program answers --help and --version without a display.
TEST(StroemeCli, TheWindowProgramHelpsWithoutADisplay)
{
    const std::string fenster = std::string(KORVELIN_BINARY_DIR) + "/korvelin";
    if (access(fenster.c_str(), X_OK) != 0)
        GTEST_SKIP() << "built without the window";
    const CliErgebnis hilfe = Shell(Q(fenster) + " --help");
    EXPECT_EQ(hilfe.status, 0) << hilfe.err;
    EXPECT_NE(hilfe.out.find("--print"), std::string::npos) << hilfe.out;
    const CliErgebnis version = Shell(Q(fenster) + " --version");
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out.rfind("korvelin ", 0), 0u) << version.out;
    EXPECT_NE(version.out.find("Qt "), std::string::npos) << version.out;
}

} // namespace
