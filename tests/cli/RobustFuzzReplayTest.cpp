// Every kept input of the fuzz targets (the seeds and the inputs of past
// findings) replayed through the same target bodies, so that a finding stays
// fixed without a clang build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/Ziele.h"
#include "fuzz/ZieleAuswertung.h"
#include "support/ScriptedMessages.h"

namespace {

namespace fs = std::filesystem;
using Ziel = std::string (*)(const uint8_t*, size_t);

std::vector<uint8_t> Inhalt(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return { std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>() };
}

std::vector<fs::path> Korpus(const std::string& ziel)
{
    std::vector<fs::path> dateien;
    const fs::path dir = fs::path(KORVELIN_SOURCE_DIR) / "fuzz" / "corpus" / ziel;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file())
            dateien.push_back(e.path());
    std::sort(dateien.begin(), dateien.end());
    return dateien;
}

std::string Lauf(const uint8_t* d, size_t n)
{
    return robust::Lauf(d, n);
}
std::string Anpassung(const uint8_t* d, size_t n)
{
    return robust::Anpassung(d, n);
}
std::string Analyse(const uint8_t* d, size_t n)
{
    return robust::Analyse(d, n);
}

struct Fall {
    const char* ziel;
    Ziel body;
};

class KorpusTest : public ::testing::TestWithParam<Fall> { };

TEST_P(KorpusTest, EveryKeptInputKeepsTheRules)
{
    const auto dateien = Korpus(GetParam().ziel);
    ASSERT_FALSE(dateien.empty());
    for (const fs::path& p : dateien) {
        const auto bytes = Inhalt(p);
        EXPECT_EQ(GetParam().body(bytes.data(), bytes.size()), "") << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Ziele, KorpusTest,
    ::testing::Values(Fall { "dokument", robust::Dokument }, Fall { "messwerte", robust::Messwerte },
        Fall { "ergebnisse", robust::Ergebnisse }, Fall { "lauf", Lauf }, Fall { "json", robust::Json },
        Fall { "import", robust::Import }, Fall { "anpassung", Anpassung }, Fall { "analyse", Analyse }),
    [](const auto& info) { return std::string(info.param.ziel); });

std::vector<uint8_t> Datei(const std::string& ziel, const std::string& name)
{
    return Inhalt(fs::path(KORVELIN_SOURCE_DIR) / "fuzz" / "corpus" / ziel / name);
}

// The seeds of the run target must reach a run, or the target would only
// ever try the input checks.
// The seeds of the evaluation's targets reach a converged fit and a finished
// analysis, so that the fuzzing starts from there.
TEST(FuzzFunde, TheSeedsReachAFitAndAnAnalysis)
{
    for (const char* name : { "pulstest_k_phi.bin", "pulstest_k_ct_p0.bin" }) {
        const auto b = Inhalt(fs::path(KORVELIN_SOURCE_DIR) / "fuzz" / "corpus" / "anpassung" / name);
        bool erreicht = false;
        EXPECT_EQ(robust::Anpassung(b.data(), b.size(), &erreicht), "") << name;
        EXPECT_TRUE(erreicht) << name;
    }
    const auto b = Inhalt(fs::path(KORVELIN_SOURCE_DIR) / "fuzz" / "corpus" / "analyse" / "pulstest.bin");
    bool erreicht = false;
    EXPECT_EQ(robust::Analyse(b.data(), b.size(), &erreicht), "");
    EXPECT_TRUE(erreicht);
}

TEST(FuzzFunde, TheBundledExamplesReachARun)
{
    for (const char* name : { "eine_bohrung.kor", "pulstest.kor", "keil.kor", "vier_stoerungen.kor",
             "zwei_bohrungen_detail.kor" }) {
        const auto b = Datei("lauf", name);
        bool gerechnet = false;
        EXPECT_EQ(robust::Lauf(b.data(), b.size(), &gerechnet), "") << name;
        EXPECT_TRUE(gerechnet) << name;
    }
}

// The reason a JSON finding is refused with; the record stays as it was.
std::string JsonFundAbgelehnt(const char* name)
{
    const auto b = Datei("json", name);
    StrictMessages m;
    CKorvelinDoc doc(m);
    robust::Vorbelegen(doc);
    const KorvelinRecord vorher = doc;
    std::string fehler;
    EXPECT_FALSE(JsonTextNachEingabe(
        std::string_view(reinterpret_cast<const char*>(b.data()), b.size()), doc, fehler));
    EXPECT_EQ(robust::RecordUnterschied(vorher, doc), "") << name;
    return fehler;
}

// Found by the JSON target: a fault count of 5 was taken and written into a
// document file that the program then refused to open.
TEST(FuzzFunde, JsonWithFiveFaultsIsRefusedByName)
{
    EXPECT_EQ(JsonFundAbgelehnt("stoerungen_5.json"), "Das Feld \"Stoerungen\" muß zwischen 0 und 4 liegen.");
}

// Found by the JSON target: a title with a character beyond Windows-1252 was
// taken and written into the document file as '?'.
TEST(FuzzFunde, JsonTextBeyondTheDocumentFilesCharactersIsRefused)
{
    EXPECT_EQ(JsonFundAbgelehnt("titel_ausserhalb_cp1252.json"),
        "Das Feld \"Titel\" enthält ein Zeichen, das die Dokumentdatei nicht aufnehmen kann (sie speichert "
        "Windows-1252).");

    // Every character of Windows-1252 is taken, in a schedule line too.
    StrictMessages m;
    CKorvelinDoc doc(m);
    robust::Vorbelegen(doc);
    const KorvelinRecord vorher = doc;
    std::string fehler;
    nlohmann::ordered_json j;
    ASSERT_TRUE(EingabeNachJson(vorher, j, fehler)) << fehler;
    j["Titel"] = "Ölfeld € 5 ‰ – ÿ";
    EXPECT_TRUE(JsonNachEingabe(j, doc, fehler)) << fehler;
    j["RatenZeit"] = { "1 100 10", "1 0 20 Ω" };
    EXPECT_FALSE(JsonNachEingabe(j, doc, fehler));
    EXPECT_EQ(fehler,
        "Die Zeile 2 des Feldes \"RatenZeit\" enthält ein Zeichen, das die Dokumentdatei nicht aufnehmen "
        "kann "
        "(sie speichert Windows-1252).");
}

// A document the run target found, loaded and confirmed in the checking
// input dialog, which runs it.
void LaufFund(const char* name, RecordingMessages& m, CKorvelinDoc& doc)
{
    const auto b = Datei("lauf", name);
    doc.OnNewDocument();
    Archive ar(b.data(), b.size());
    doc.Serialize(ar);
    robust::PruefendeEingabe eingabe(m, true);
    doc.SetInputDialog(&eingabe);
    doc.OnDataChange();
    doc.SetInputDialog(nullptr);
    ASSERT_TRUE(eingabe.bestaetigt);
}

// Found by the run target: a second well 1.44e33 m away puts its image well
// at an infinite distance (the square overflows). That well adds nothing, so
// the pressure stays finite; the well table shows the distance as it is.
TEST(FuzzFunde, ImageWellOfAHugeDistanceAddsNothing)
{
    RecordingMessages m;
    CKorvelinDoc doc(m);
    ASSERT_NO_FATAL_FAILURE(LaufFund("unendlicher_abstand.kor", m, doc));
    ASSERT_GE(doc.m_MaxWerte, 1);
    for (int i = 0; i < doc.m_MaxWerte; ++i)
        EXPECT_TRUE(std::isfinite(doc.m_fY[i])) << i;
    bool zeile = false;
    for (size_t i = 0; i < doc.m_arrErgebnis.size(); ++i)
        zeile = zeile || doc.m_arrErgebnis[i] == "      4             inf               1";
    EXPECT_TRUE(zeile);
}

// Found by the run target: distances near 1e29 m (which no field limits)
// overflow in the image-well construction, and an image well gets an
// undefined distance. The run ends as usual; the well table shows what came
// out.
TEST(FuzzFunde, ImageWellOfAnUndefinedDistanceDoesNotStopTheRun)
{
    RecordingMessages m;
    CKorvelinDoc doc(m);
    ASSERT_NO_FATAL_FAILURE(LaufFund("nan_abstand_spiegelbohrung.kor", m, doc));
    const size_t n = doc.m_arrErgebnis.size();
    ASSERT_GE(n, 4u);
    EXPECT_EQ(doc.m_arrErgebnis[n - 4], "    BERECHNUNG ABGESCHLOSSEN");
    for (int i = 0; i < doc.m_MaxWerte; ++i)
        EXPECT_TRUE(std::isfinite(doc.m_fY[i])) << i;
    EXPECT_EQ(doc.m_nBohrungen, 2);
}

} // namespace
