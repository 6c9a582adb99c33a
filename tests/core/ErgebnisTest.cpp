#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CKorvelinDoc.h"
#include "platform/Format.h"
#include "support/ScriptedMessages.h"
#include "support/ZaehlendeAnsicht.h"

namespace {

// Runs each test in a folder of its own, since "aus.txt" lives in the
// current directory.
class ErgebnisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/korvelin-aus-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        vorher = cwd;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        doc.Standardwerte();
        doc.AddView(&ansicht);
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(vorher.c_str()), 0);
        ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
    }

    static std::string Aus()
    {
        std::ifstream f("aus.txt", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static void AusSchreiben(const std::string& text) { std::ofstream("aus.txt", std::ios::binary) << text; }

    std::vector<std::string> Bericht() const { return doc.m_arrErgebnis.ToVector(); }

    std::string dir, vorher;
    RecordingMessages messages;
    CKorvelinDoc doc { messages };
    ZaehlendeAnsicht ansicht;
};

const char* const kGeschrieben = "Die Ergebnisse sind in die Datei aus.txt geschrieben!";

} // namespace

TEST_F(ErgebnisTest, SavingWritesTheDocumentTitleThenTheReportAndReadsBack)
{
    doc.SetPathName("/irgendwo/Versuch 7.kor");
    doc.m_arrErgebnis = TextLines { "TESTSIMULATION", " ", "Titel mit %s und %d" };
    doc.OnErgebnisseSpeichern();
    EXPECT_EQ(Aus(), "Versuch 7.kor\nTESTSIMULATION\n \nTitel mit %s und %d\n");
    EXPECT_EQ(messages.texts, std::vector<std::string> { kGeschrieben });

    messages.Clear();
    doc.OnErgebnisseEinlesen();
    EXPECT_EQ(Bericht(),
        (std::vector<std::string> { "Versuch 7.kor", "TESTSIMULATION", " ", "Titel mit %s und %d" }));
    EXPECT_EQ(messages.texts, std::vector<std::string> { "4 Zeilen wurden eingelesen" });
    EXPECT_EQ(ansicht.updates, 1);
}

TEST_F(ErgebnisTest, AnUnsavedDocumentWritesItsUntitledName)
{
    doc.m_arrErgebnis = TextLines { "TESTSIMULATION" };
    doc.OnErgebnisseSpeichern();
    EXPECT_EQ(Aus(), "Unbenannt\nTESTSIMULATION\n");
}

TEST_F(ErgebnisTest, AnEmptyReportLeavesTheFileEmpty)
{
    AusSchreiben("alter Inhalt\n");
    doc.OnErgebnisseSpeichern();
    EXPECT_EQ(Aus(), "");
    EXPECT_EQ(messages.texts, std::vector<std::string> { kGeschrieben });
}

TEST_F(ErgebnisTest, UmlautsAreWindows1252InTheFile)
{
    doc.SetPathName("/x/Ölfeld.kor");
    doc.m_arrErgebnis = TextLines { "Störung ü" };
    doc.OnErgebnisseSpeichern();
    EXPECT_EQ(Aus(), "\xd6lfeld.kor\nSt\xf6rung \xfc\n");
    doc.OnErgebnisseEinlesen();
    EXPECT_EQ(Bericht(), (std::vector<std::string> { "Ölfeld.kor", "Störung ü" }));
}

TEST_F(ErgebnisTest, AFileThatCannotBeWrittenIsNamedWithTheCause)
{
    ASSERT_EQ(mkdir("aus.txt", 0755), 0);
    doc.m_arrErgebnis = TextLines { "TESTSIMULATION" };
    doc.OnErgebnisseSpeichern();
    EXPECT_EQ(messages.texts,
        std::vector<std::string> { "Die Ergebnisse können nicht in die Datei aus.txt geschrieben werden: "
                                   "Ist ein Verzeichnis." });
}

TEST_F(ErgebnisTest, AFailedWriteLeavesTheEarlierFile)
{
    AusSchreiben("fruehere Ergebnisse\n");
    doc.m_arrErgebnis = TextLines { std::string(200, 'x') };
    const auto alterHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit alt;
    getrlimit(RLIMIT_FSIZE, &alt);
    rlimit neu = alt;
    neu.rlim_cur = 50;
    setrlimit(RLIMIT_FSIZE, &neu);
    doc.OnErgebnisseSpeichern();
    setrlimit(RLIMIT_FSIZE, &alt);
    std::signal(SIGXFSZ, alterHandler);
    EXPECT_EQ(Aus(), "fruehere Ergebnisse\n");
    EXPECT_EQ(messages.texts,
        std::vector<std::string> { "Die Ergebnisse können nicht in die Datei aus.txt geschrieben werden: "
                                   "Datei zu groß." });
}

TEST_F(ErgebnisTest, ReadingCutsPiecesOf99AndAppliesTheShortLineRule)
{
    const std::string s98(98, 'a'), s99(99, 'b'), s150(150, 'c');
    struct Fall {
        const char* was;
        std::string datei;
        std::vector<std::string> bericht;
    };
    const Fall faelle[] = {
        { "empty line", "\n", { "" } },
        { "one character", "x\n", { " " } },
        { "two characters", "ab\n", { "ab" } },
        { "three characters", "abc\n", { "abc" } },
        { "last line without break", "abc\nxyz", { "abc", "xyz" } },
        { "one character at the end", "abc\nx", { "abc", "" } },
        { "two characters at the end", "abc\nxy", { "abc", " " } },
        { "98 characters", s98 + "\n", { s98 } },
        { "99 characters: the break is a piece of its own", s99 + "\n", { s99, "" } },
        { "150 characters", s150 + "\n", { std::string(99, 'c'), std::string(51, 'c') } },
        { "Windows line breaks", "abc\r\n\r\nx\r\n", { "abc", "", " " } },
        { "a lone carriage return is a character", "ab\rc\n", { "ab\rc" } },
        { "Windows-1252",
            "Gr\xfc\xdf"
            "e\n",
            { "Grüße" } },
        { "empty file", "", {} },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        AusSchreiben(f.datei);
        messages.Clear();
        doc.OnErgebnisseEinlesen();
        EXPECT_EQ(Bericht(), f.bericht);
        EXPECT_EQ(messages.texts,
            std::vector<std::string> { Format("%zu Zeilen wurden eingelesen", f.bericht.size()) });
    }
}

TEST_F(ErgebnisTest, ReadingTakesAtMost1000Pieces)
{
    std::string text;
    for (int i = 0; i < 1005; ++i)
        text += Format("Zeile %d\n", i);
    AusSchreiben(text);
    doc.OnErgebnisseEinlesen();
    ASSERT_EQ(doc.m_arrErgebnis.size(), 1000u);
    EXPECT_EQ(doc.m_arrErgebnis[999], "Zeile 999");
    EXPECT_EQ(messages.texts, std::vector<std::string> { "1000 Zeilen wurden eingelesen" });
}

TEST_F(ErgebnisTest, AMissingFileEmptiesTheReport)
{
    doc.m_arrErgebnis = TextLines { "TESTSIMULATION", "alt" };
    doc.OnErgebnisseEinlesen();
    EXPECT_TRUE(doc.m_arrErgebnis.empty());
    EXPECT_EQ(ansicht.updates, 1);
    EXPECT_EQ(messages.texts, std::vector<std::string> { "0 Zeilen wurden eingelesen" });
}

// --- measured series ---

namespace {

std::vector<std::string> Messzeilen(std::initializer_list<std::pair<double, double>> punkte)
{
    std::vector<std::string> z;
    for (const auto& [t, p] : punkte)
        z.push_back(Format("%10.3f   %18.3f  ", t, p));
    return z;
}

} // namespace

TEST_F(ErgebnisTest, MeasuredSeriesFromTheLines)
{
    doc.m_bNeueWerte = 0;
    doc.m_arrMesswerte = Messzeilen({ { 1, 200.5 }, { 2.5, 199.25 }, { 4, 198 } });
    doc.MesswerteFuerGrafik();
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(doc.m_Max3Werte, 3);
    EXPECT_EQ(doc.m_bMesswerte, 1);
    EXPECT_EQ(doc.m_bNeueWerte, 1);
    EXPECT_EQ(doc.m_fXMess[1], 2.5f);
    EXPECT_EQ(doc.m_fYMess[1], 199.25f);
    EXPECT_EQ(doc.m_fXMess[3], 0.0f);
}

TEST_F(ErgebnisTest, MeasuredSeriesEdgeCases)
{
    struct Fall {
        const char* was;
        std::vector<std::string> zeilen;
        int punkte;
        int32_t messwerte;
        std::vector<std::string> meldungen;
    };
    const auto wiederholt = [](int n) {
        std::vector<std::string> z;
        for (int i = 0; i < n; ++i)
            z.push_back(Format("%10.3f   %18.3f  ", i + 1.0, 100.0));
        return z;
    };
    const auto fuenf = Messzeilen({ { 1, 10 }, { 2, 11 }, { 3, 12 }, { 3, 13 }, { 5, 14 } });
    const char* const k500 = "Es werden in der Grafik nur 500 Punkte gezeichnet!";
    const Fall faelle[] = {
        { "no lines", {}, 0, 0, {} },
        { "two lines", Messzeilen({ { 1, 10 }, { 2, 11 } }), 2, 0, {} },
        { "times 1 2 3 3 5", fuenf, 3, 1, { "ABBRUCH!!Die Zeiten steigen nicht an!\n" + fuenf[3] } },
        { "second time smaller", Messzeilen({ { 2, 10 }, { 1, 11 }, { 3, 12 } }), 1, 0,
            { "ABBRUCH!!Die Zeiten steigen nicht an!\n" + Messzeilen({ { 1, 11 } })[0] } },
        { "percent in the offending line", { "1 1", "2 2", "1 %s%d" }, 2, 0,
            { "Der 3. Meßwert hat nicht Zeit und Druck: \"1 %s%d\"." } },
        { "percent in a line that goes back", { "1 1", "2 2", "1 %s" }, 2, 0,
            { "Der 3. Meßwert hat nicht Zeit und Druck: \"1 %s\"." } },
        { "a decimal comma is no value", { "1 1", "2 2,5", "3 3" }, 1, 0,
            { "Der 2. Meßwert hat nicht Zeit und Druck: \"2 2,5\"." } },
        { "499 lines", wiederholt(499), 499, 1, {} },
        { "500 lines", wiederholt(500), 500, 1, { k500 } },
        { "600 lines", wiederholt(600), 500, 1,
            { "Es werden in der Grafik 500 von 600 Punkten gezeichnet, über die ganze Meßzeit verteilt." } },
        { "a line without numbers is named", { "kein Wert", "1 5", "2" }, 0, 0,
            { "Der 1. Meßwert hat nicht Zeit und Druck: \"kein Wert\"." } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        // Leftovers of an earlier run that must go.
        std::fill(std::begin(doc.m_fXMess), std::end(doc.m_fXMess), 7.0f);
        doc.m_Max3Werte = 444;
        doc.m_bMesswerte = 1;
        doc.m_bNeueWerte = 0;
        doc.m_arrMesswerte = f.zeilen;
        messages.Clear();
        doc.MesswerteFuerGrafik();
        EXPECT_EQ(messages.texts, f.meldungen);
        EXPECT_EQ(doc.m_Max3Werte, f.punkte);
        EXPECT_EQ(doc.m_bMesswerte, f.messwerte);
        EXPECT_EQ(doc.m_bNeueWerte, f.messwerte);
        for (int i = f.punkte; i < KorvelinRecord::kMaxPunkte; ++i)
            ASSERT_EQ(doc.m_fXMess[i], 0.0f) << i;
    }
}

// 10^4 readings over 60 h: the 500 points drawn reach from the first reading
// to the last, every k-th (k = 9999 / 499 by rounding down), so the whole
// record is on the graph.
TEST_F(ErgebnisTest, ALongRecordIsDrawnOverItsWholeTime)
{
    const int n = 10000;
    std::vector<std::string> z;
    for (int i = 0; i < n; ++i)
        z.push_back(Format("%.6f %.6f", 60.0 * i / (n - 1), 100.0 - 0.0001 * i));
    doc.m_arrMesswerte = z;
    doc.MesswerteFuerGrafik();
    EXPECT_EQ(messages.texts,
        (std::vector<std::string> {
            "Es werden in der Grafik 500 von 10000 Punkten gezeichnet, über die ganze Meßzeit verteilt." }));
    ASSERT_EQ(doc.m_Max3Werte, 500);
    EXPECT_EQ(doc.m_fXMess[0], 0.0f);
    EXPECT_EQ(doc.m_fXMess[499], 60.0f);
    for (int j = 1; j < 500; ++j) {
        ASSERT_GT(doc.m_fXMess[j], doc.m_fXMess[j - 1]) << j;
        const size_t i = size_t(j) * (n - 1) / 499;
        EXPECT_EQ(doc.m_fXMess[j], static_cast<float>(std::stod(z[i]))) << j;
    }
    // Spread evenly: no gap is more than twice the mean step of 60/499 h.
    for (int j = 1; j < 500; ++j)
        EXPECT_LT(doc.m_fXMess[j] - doc.m_fXMess[j - 1], 2 * 60.0f / 499) << j;
}
