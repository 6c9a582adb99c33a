#include <gtest/gtest.h>

#include "dialogs/EingabePruefung.h"
#include "dialogs/Schemaeditor.h"
#include "support/ScriptedMessages.h"

namespace {

enum Aktion { Aendern = 0, Anhaengen = 1, Einfuegen = 2, Loeschen = 3 };

DlgInputWerte Editor(std::vector<std::string> zeilen, int markiert = -1)
{
    DlgInputWerte w;
    w.m_arrRatenZeit = std::move(zeilen);
    DlgInputStart(w);
    w.m_nListAuswahl = markiert;
    return w;
}

std::vector<std::string> Zeilen(std::initializer_list<std::tuple<int, float, float>> werte)
{
    std::vector<std::string> z;
    for (const auto& [b, r, t] : werte)
        z.push_back(SchemaZeile(b, r, t));
    return z;
}

} // namespace

TEST(SchemaZeile, WrittenInFixedColumns)
{
    EXPECT_EQ(SchemaZeile(1, 100, 10), "    1           100             10");
    EXPECT_EQ(SchemaZeile(2, -50.5f, 1234567), "    2         -50.5    1.23457e+06");
    EXPECT_EQ(SchemaZeile(11, 0.123456789f, 0), "   11      0.123457              0");
}

TEST(ZeileMarkieren, ShowsTheLineAndReportsIt)
{
    DlgInputWerte w = Editor({ "1 100 10", "1 50 20" });
    ZeileMarkieren(w, 1);
    EXPECT_EQ(w.m_nMarkiert, 1);
    EXPECT_EQ(w.m_strZeile, "1 50 20");
    EXPECT_EQ(w.m_strStatus, "2.Zeile ausgewählt");
}

TEST(ZeileAnwenden, AppendToAnEmptyListAfterYes)
{
    DlgInputWerte w = Editor({});
    w.m_nZeilenAktion = Anhaengen;
    w.m_strZeile = "1 100 10";
    RecordingMessages m;
    m.Answer({ true });
    int angezeigt = 0;
    ZeileAnwenden(w, m, [&] { ++angezeigt; });
    EXPECT_EQ(m.texts,
        (std::vector<std::string> {
            "Soll diese Zeile angehängt werden?\n    1           100             10" }));
    EXPECT_EQ(w.m_lbZeilen, (std::vector<std::string> { "    1           100             10" }));
    EXPECT_EQ(w.m_arrRatenZeit, w.m_lbZeilen);
    EXPECT_EQ(w.m_strStatus, "1.Zeile angehängt");
    EXPECT_EQ(w.m_bGeaendert, 1);
    EXPECT_EQ(angezeigt, 1);
}

TEST(ZeileAnwenden, NoLeavesEverythingButTheLineField)
{
    DlgInputWerte w = Editor(Zeilen({ { 1, 100, 10 } }));
    w.m_nZeilenAktion = Anhaengen;
    w.m_strZeile = "1 50 20";
    w.m_strStatus = "1.Zeile ausgewählt";
    RecordingMessages m;
    m.Answer({ false });
    int angezeigt = 0;
    ZeileAnwenden(w, m, [&] { ++angezeigt; });
    EXPECT_EQ(m.questions.size(), 1u);
    EXPECT_EQ(w.m_lbZeilen.size(), 1u);
    EXPECT_EQ(w.m_bGeaendert, 0);
    EXPECT_EQ(w.m_strStatus, "1.Zeile ausgewählt");
    EXPECT_EQ(angezeigt, 0);
    // The member holds the written form; the field shows it only after a
    // confirmed action.
    EXPECT_EQ(w.m_strZeile, "    1            50             20");
}

// Lines refused before any question, and what the whole-list check adds.
TEST(ZeileAnwenden, RefusedLines)
{
    struct Fall {
        const char* name;
        std::vector<std::string> liste;
        int markiert;
        int aktion;
        const char* zeile;
        std::vector<std::string> meldungen;
    };
    const auto l10 = Zeilen({ { 1, 100, 10 } });
    const auto l102030 = Zeilen({ { 1, 100, 10 }, { 1, 50, 20 }, { 1, 0, 30 } });
    const Fall faelle[] = {
        { "first line must be well 1", {}, -1, Anhaengen, "2 100 10",
            { "Die Bohrung in der 1.Zeile muss 1 sein" } },
        { "append an earlier time", l10, -1, Anhaengen, "1 50 5", { "Die Zeit  5 muß größer 10  sein " } },
        { "append the same time", l10, -1, Anhaengen, "1 50 10", { "Die Zeit  10 muß größer 10  sein " } },
        { "append skipping a well", l10, -1, Anhaengen, "3 50 20",
            { "Die Bohrungen müssen aufsteigend sein " } },
        { "append a lower well", Zeilen({ { 1, 100, 10 }, { 2, 5, 10 } }), -1, Anhaengen, "1 50 20",
            { "Die Bohrungen müssen aufsteigend sein " } },
        { "change the middle line beyond the next time", l102030, 1, Aendern, "1 50 35",
            { "Die Zeit  30 muß größer 35  sein " } },
        { "change the middle line before the previous time", l102030, 1, Aendern, "1 50 10",
            { "Die Zeit  10 muß größer 10  sein " } },
        { "insert looks at the lines around the marked one", l102030, 1, Einfuegen, "1 50 40",
            { "Die Zeit  30 muß größer 40  sein " } },
        { "too few data, then the whole list", Zeilen({ { 2, 1, 1 } }), -1, Anhaengen, "1 100",
            { "Die Zeile enthält zu wenig Daten", "Die 1.Bohrung in Zeile 1 muß 1 heißen" } },
        { "empty field", l10, 0, Aendern, "", { "Die Zeile enthält zu wenig Daten" } },
        { "negative time", l10, -1, Anhaengen, "1 100 -1", { "Die Zeit darf nicht negativ sein!" } },
        { "decimal comma reads as 1", l10, -1, Anhaengen, "1 100 1,5",
            { "Die Zeit  1 muß größer 10  sein " } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        DlgInputWerte w = Editor(f.liste, f.markiert);
        w.m_nZeilenAktion = f.aktion;
        w.m_strZeile = f.zeile;
        RecordingMessages m;
        ZeileAnwenden(w, m);
        EXPECT_EQ(m.texts, f.meldungen);
        EXPECT_TRUE(m.questions.empty());
        EXPECT_EQ(w.m_lbZeilen, f.liste);
        EXPECT_EQ(w.m_bGeaendert, 0);
    }
}

TEST(ZeileAnwenden, AcceptedLinesWithTheirQuestionAndStatus)
{
    struct Fall {
        const char* name;
        std::vector<std::string> liste;
        int markiert;
        int aktion;
        const char* zeile;
        std::string frage;
        std::vector<std::string> danach;
        std::string status;
        int auswahlDanach;
    };
    const auto l102030 = Zeilen({ { 1, 100, 10 }, { 1, 50, 20 }, { 1, 0, 30 } });
    const Fall faelle[] = {
        { "a new well starts its own times", Zeilen({ { 1, 100, 10 } }), -1, Anhaengen, "2 -20 5",
            "Soll diese Zeile angehängt werden?\n    2           -20              5",
            Zeilen({ { 1, 100, 10 }, { 2, -20, 5 } }), "2.Zeile angehängt", -1 },
        { "change", l102030, 1, Aendern, "1 75 25",
            "Soll diese Zeile die markierte Zeile ersetzen?\n    1            75             25",
            Zeilen({ { 1, 100, 10 }, { 1, 75, 25 }, { 1, 0, 30 } }), "2.Zeile wurde geändert", -1 },
        { "insert before the marked line", l102030, 2, Einfuegen, "1 80 25",
            "Soll diese Zeile vor der markarkierten eingefügt werden?\n    1            80             25",
            Zeilen({ { 1, 100, 10 }, { 1, 50, 20 }, { 1, 80, 25 }, { 1, 0, 30 } }), "3.Zeile eingefügt", 3 },
        { "delete names the marked line, whatever the field holds", l102030, 0, Loeschen, "9 9 9",
            "Soll diese Zeile wirklich gelöscht werden?\n    1           100             10",
            Zeilen({ { 1, 50, 20 }, { 1, 0, 30 } }), "1.Zeile gelöscht", -1 },
        { "rounded to six digits", {}, -1, Anhaengen, "1 123.4567 10.0000001",
            "Soll diese Zeile angehängt werden?\n    1       123.457             10",
            Zeilen({ { 1, 123.457f, 10 } }), "1.Zeile angehängt", -1 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        DlgInputWerte w = Editor(f.liste, f.markiert);
        w.m_nZeilenAktion = f.aktion;
        w.m_strZeile = f.zeile;
        RecordingMessages m;
        m.Answer({ true });
        ZeileAnwenden(w, m);
        ASSERT_EQ(m.questions.size(), 1u);
        EXPECT_EQ(m.questions[0], f.frage);
        EXPECT_EQ(w.m_lbZeilen, f.danach);
        EXPECT_EQ(w.m_arrRatenZeit, f.danach);
        EXPECT_EQ(w.m_strStatus, f.status);
        EXPECT_EQ(w.m_nListAuswahl, f.auswahlDanach);
        EXPECT_EQ(w.m_bGeaendert, 1);
    }
}

TEST(ZeileAnwenden, ActionsThatNeedAMarkedLineDoNothingWithoutOne)
{
    for (int aktion : { Aendern, Einfuegen, Loeschen }) {
        DlgInputWerte w = Editor(Zeilen({ { 1, 100, 10 } }), -1);
        w.m_nZeilenAktion = aktion;
        w.m_strZeile = "1 50 20";
        w.m_arrRatenZeit.clear(); // shows that the list is copied all the same
        StrictMessages m;
        ZeileAnwenden(w, m);
        EXPECT_EQ(w.m_lbZeilen.size(), 1u) << aktion;
        EXPECT_EQ(w.m_arrRatenZeit, w.m_lbZeilen) << aktion;
        EXPECT_EQ(w.m_bGeaendert, 0);
    }
}

TEST(ZeileAnwenden, AnInconsistentListIsReportedButKept)
{
    // A stored list with a gap in the wells: the action still applies.
    DlgInputWerte w = Editor({ "1 100 10", "3 100 10" });
    w.m_nZeilenAktion = Anhaengen;
    w.m_strZeile = "3 10 20";
    RecordingMessages m;
    m.Answer({ true });
    ZeileAnwenden(w, m);
    EXPECT_EQ(m.texts.back(), "Die Bohrungen müssen fortlaufend nummeriert sein 3 100 10");
    EXPECT_EQ(w.m_lbZeilen.size(), 3u);
}

TEST(SchemaPruefen, WholeList)
{
    struct Fall {
        std::vector<std::string> zeilen;
        bool ok;
        std::vector<std::string> meldungen;
    };
    const Fall faelle[] = {
        { {}, true, {} },
        { { "1 100 10", "1 50 20", "2 10 5", "2 0 30", "3 1 1" }, true, {} },
        // later times are compared with the well's first time only
        { { "1 100 10", "1 50 20", "1 0 15" }, true, {} },
        { { "1 100 10", "1 50 10" }, false, { "Die Zeit 10 in der 2.Zeile ist zu klein:1 50 10" } },
        { { "1 100 10", "1 50 9.5" }, false, { "Die Zeit 9.5 in der 2.Zeile ist zu klein:1 50 9.5" } },
        { { "2 100 10" }, false, { "Die 1.Bohrung in Zeile 1 muß 1 heißen" } },
        { { "1 100 10", "3 50 20" }, false, { "Die Bohrungen müssen fortlaufend nummeriert sein 3 50 20" } },
        { { "1 100 10", "2 50 20", "1 0 30" }, false,
            { "Die Bohrungen müssen fortlaufend nummeriert sein 1 0 30" } },
        { { "1 100 10", "1 100" }, false, { "Zu wenig Werte in der 2.Zeile 1 100" } },
        { { "eins" }, false, { "Zu wenig Werte in der 1.Zeile eins" } },
        // hexadecimal is no value in any of the three fields
        { { "1 100 0x10" }, false, { "Zu wenig Werte in der 1.Zeile 1 100 0x10" } },
        { { "1 0x10 10" }, false, { "Zu wenig Werte in der 1.Zeile 1 0x10 10" } },
        { { "0x1 100 10" }, false, { "Zu wenig Werte in der 1.Zeile 0x1 100 10" } },
    };
    for (const Fall& f : faelle) {
        RecordingMessages m;
        EXPECT_EQ(SchemaPruefen(f.zeilen, m), f.ok) << ::testing::PrintToString(f.zeilen);
        EXPECT_EQ(m.texts, f.meldungen);
    }
}
