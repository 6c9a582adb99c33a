// The reports of the bundled examples against the golden files, which
// scripts/golden-erneuern.sh writes and a person checks before committing.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "CliAufruf.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(KORVELIN_SOURCE_DIR) / "tests/cli/golden";
constexpr const char* kMeldungen = ".meldungen";

// One case per report file: "name.txt" is the run of examples/name, and
// "name.detail.txt" the same with --detail; "….meldungen.txt" beside it
// holds what the run wrote to stderr.
std::vector<std::string> GoldenFaelle()
{
    std::vector<std::string> faelle;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kGolden, ec)) {
        const fs::path p = e.path();
        if (p.extension() != ".txt" || p.stem().extension() == kMeldungen)
            continue;
        faelle.push_back(p.stem().string());
    }
    std::sort(faelle.begin(), faelle.end());
    return faelle;
}

class Golden : public ::testing::TestWithParam<std::string> { };

TEST_P(Golden, ReportAndMessagesAsStored)
{
    const std::string fall = GetParam();
    const auto punkt = fall.find('.');
    std::vector<std::string> argumente = { "run", BeispielKor(fall.substr(0, punkt)) };
    if (punkt != std::string::npos) {
        ASSERT_EQ(fall.substr(punkt), ".detail") << "unknown variant";
        argumente.push_back("--detail");
    }
    const CliErgebnis e = CliAufrufen(argumente);
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.out, DateiText((kGolden / (fall + ".txt")).string()));
    const fs::path meldungen = kGolden / (fall + kMeldungen + ".txt");
    ASSERT_TRUE(fs::exists(meldungen)) << meldungen;
    EXPECT_EQ(e.err, DateiText(meldungen.string()));
}

INSTANTIATE_TEST_SUITE_P(Beispiele, Golden, ::testing::ValuesIn(GoldenFaelle()), [](const auto& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Golden);

TEST(GoldenAbdeckung, EveryExampleHasAStoredReport)
{
    for (const auto& e : fs::directory_iterator(fs::path(KORVELIN_SOURCE_DIR) / "examples")) {
        if (e.path().extension() == ".json") {
            EXPECT_TRUE(fs::exists(kGolden / (e.path().stem().string() + ".txt"))) << e.path();
        }
    }
}

// The worked example of the kernel: one well at 100 m producing 100 m³/day
// (k 100 mD, h 10 m, 1 cp, porosity 0.2, compressibility 1, B 1, 100 bar).
TEST(GoldenAbdeckung, WorkedExampleGivesTheKnownPressures)
{
    const CliErgebnis e = CliAufrufen({ "run", BeispielKor("eine_bohrung") });
    ASSERT_EQ(e.status, 0) << e.err;
    const auto zeilen = Zeilen(e.out);
    for (const char* zeile : { "     1.0    98.572", "    10.0    96.536", "   100.0    94.399" })
        EXPECT_NE(std::find(zeilen.begin(), zeilen.end(), zeile), zeilen.end()) << zeile;
}

} // namespace
