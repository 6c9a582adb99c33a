#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/Messreihe.h"
#include "dialogs/Messwertdatei.h"
#include "support/ScriptedMessages.h"

namespace {

class Messwertdatei : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path()
            / (std::string("korvelin_messwerte_") + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Datei(const std::string& inhalt)
    {
        const std::string pfad = (m_dir / "messung.TXT").string();
        std::ofstream(pfad, std::ios::binary) << inhalt;
        return pfad;
    }

    std::filesystem::path m_dir;
};

const std::string kZeile1 = "     0.000              100.000  ";

} // namespace

TEST_F(Messwertdatei, HeaderAndThreeLines)
{
    const std::string pfad = Datei("Zeit Druck\n0 100\n1.23456 100\n  2.5\t99.5 Rest\n");
    RecordingMessages m;
    const auto e = MesswertdateiLesen(pfad, m);
    EXPECT_EQ(m.texts, (std::vector<std::string> { pfad + " wird geöffnet" }));
    // Kept as they stand, with every digit; the list shows them formatted.
    EXPECT_EQ(e.zeilen, (std::vector<std::string> { "0 100", "1.23456 100", "  2.5\t99.5 Rest" }));
    EXPECT_EQ(MesszeileAnzeige(e.zeilen[0]), kZeile1);
    EXPECT_EQ(MesszeileAnzeige(e.zeilen[1]), "     1.235              100.000  ");
    EXPECT_EQ(MesszeileAnzeige(e.zeilen[2]), "     2.500               99.500  ");
    EXPECT_EQ(e.status, "3 Zeilen wurden eingelesen");
}

TEST_F(Messwertdatei, EdgeCases)
{
    struct Fall {
        const char* name;
        std::string inhalt;
        size_t zeilen;
        std::vector<std::string> meldungen; // after the opening notice
    };
    const Fall faelle[] = {
        { "a header with numbers is skipped", "1 2\n0 100\n", 1, {} },
        { "only a header", "Zeit Druck\n", 0, {} },
        { "empty file", "", 0, {} },
        { "CR LF and no end after the last line", "Kopf\r\n0 100\r\n1 101", 2, {} },
        { "blank line between data lines", "Kopf\n0 100\n\n1 101\n", 2, {} },
        { "decimal comma, the rest read", "Kopf\n0 100\n1,5 101\n2 102\n", 2,
            { "Die Zeile 3 enthält keine 2 Zahlen und wird übergangen: \"1,5 101\"" } },
        { "one value only", "Kopf\n7\n", 0,
            { "Die Zeile 2 enthält keine 2 Zahlen und wird übergangen: \"7\"" } },
        { "two bad lines, one notice", "Kopf\n7\n1 2\nx y\n", 1,
            { "Die Zeile 2 enthält keine 2 Zahlen und wird übergangen: \"7\"\nDie Zeile 4 enthält keine 2 "
              "Zahlen "
              "und wird übergangen: \"x y\"" } },
        { "a time that goes back refuses the file", "Kopf\n0 100\n1 101\n0.5 102\n", 0,
            { "Die Meßwertdatei wird nicht übernommen: die Zeit in Zeile 4 ist nicht größer als die der "
              "Zeile "
              "davor: \"0.5 102\"." } },
        { "120 characters", "Kopf\n0 100\n1 101\n" + std::string(120, '1') + "\n2 102\n", 2,
            { "In der 4.Zeile 100 Zeichen gelesen" } },
        { "99 characters are fine", "Kopf\n0 100" + std::string(94, ' ') + "\n", 1, {} },
        { "100 characters are not", "Kopf\n0 100" + std::string(95, 'x') + "\n", 0,
            { "In der 2.Zeile 100 Zeichen gelesen" } },
        { "a long header ends the reading too", std::string(100, 'K') + "\n0 100\n", 0,
            { "In der 1.Zeile 100 Zeichen gelesen" } },
        { "no NaN from a file", "Kopf\nnan 100\n", 0,
            { "Die Zeile 2 enthält keine 2 Zahlen und wird übergangen: \"nan 100\"" } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string pfad = Datei(f.inhalt);
        RecordingMessages m;
        const auto e = MesswertdateiLesen(pfad, m);
        ASSERT_GE(m.texts.size(), 1u);
        EXPECT_EQ(m.texts[0], pfad + " wird geöffnet");
        EXPECT_EQ(std::vector<std::string>(m.texts.begin() + 1, m.texts.end()), f.meldungen);
        EXPECT_EQ(e.zeilen.size(), f.zeilen);
        EXPECT_EQ(e.status, std::to_string(f.zeilen) + " Zeilen wurden eingelesen");
    }
}

TEST_F(Messwertdatei, AFileThatCannotBeOpenedGivesNoLines)
{
    const std::string pfad = (m_dir / "fehlt.TXT").string();
    RecordingMessages m;
    const auto e = MesswertdateiLesen(pfad, m);
    EXPECT_EQ(m.texts, (std::vector<std::string> { pfad + " wird geöffnet" }));
    EXPECT_TRUE(e.zeilen.empty());
    EXPECT_EQ(e.status, "0 Zeilen wurden eingelesen");
    EXPECT_FALSE(std::filesystem::exists(pfad));
}

TEST_F(Messwertdatei, StoredLineLayout)
{
    const std::string pfad = Datei("Kopf\n-12345.6789 1e6\n1.23456 100\n");
    RecordingMessages m;
    const auto e = MesswertdateiLesen(pfad, m);
    ASSERT_EQ(e.zeilen.size(), 2u);
    EXPECT_EQ(MesszeileAnzeige(e.zeilen[0]), "-12345.679          1000000.000  ");
    // The list shows: time right-aligned in 10 with 3 decimals, 3 blanks,
    // pressure in 18, 2 blanks.
    const std::string z = MesszeileAnzeige(e.zeilen[1]);
    EXPECT_EQ(z.size(), 10u + 3 + 18 + 2);
    EXPECT_EQ(z.substr(0, 10), "     1.235");
    EXPECT_EQ(z.substr(10, 3), "   ");
    EXPECT_EQ(z.substr(13, 18), "           100.000");
    EXPECT_EQ(z.substr(31), "  ");
}
