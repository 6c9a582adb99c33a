// The one reader of measured values: what a line must hold, which lines are
// passed over with a notice, which files are refused, and that the values
// keep every digit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Messreihe.h"

TEST(Messreihe, WhatALineMustHold)
{
    struct Fall {
        const char* zeile;
        bool liest;
        double t, p;
    };
    const Fall faelle[] = {
        { "1.5 100.00049", true, 1.5, 100.00049 },
        { "  2.5\t99.5 Rest", true, 2.5, 99.5 },
        { "+2 1e2", true, 2, 100 },
        { ".5 -3.", true, 0.5, -3 },
        { "1 99,19", false, 0, 0 },
        { "1,5 101", false, 0, 0 },
        { "1;2", false, 0, 0 },
        { "7", false, 0, 0 },
        { "", false, 0, 0 },
        { "nan 100", false, 0, 0 },
        { "1 inf", false, 0, 0 },
        { "0x10 1", false, 0, 0 },
        { "1e999 1", false, 0, 0 },
        { "1 3.5e38", false, 0, 0 },
        { "80500 -1e39", false, 0, 0 },
        { "+-1 2", false, 0, 0 },
        { "1 2x", false, 0, 0 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        double t = -1, p = -1;
        EXPECT_EQ(MesszeileLesen(f.zeile, t, p), f.liest);
        if (f.liest) {
            // The same double as strtod, independently.
            EXPECT_EQ(t, f.t);
            EXPECT_EQ(p, f.p);
        }
    }
    double t = 0, p = 0;
    ASSERT_TRUE(MesszeileLesen("0.0016666666666667 100.000490000001", t, p));
    EXPECT_EQ(t, std::strtod("0.0016666666666667", nullptr));
    EXPECT_EQ(p, std::strtod("100.000490000001", nullptr));
}

TEST(Messreihe, AFileIsReadByOneRule)
{
    struct Fall {
        const char* name;
        std::string text;
        std::vector<double> zeit;
        std::vector<std::string> hinweise;
        std::string fehler;
    };
    const Fall faelle[] = {
        { "full precision", "Kopf\n0.00049 100.00049\r\n1 99.9994", { 0.00049, 1 }, {}, "" },
        { "a decimal comma is passed over, the rest read", "Kopf\n0 100\n1 99,19\n2 99.2\n", { 0, 2 },
            { "Die Zeile 3 enthält keine 2 Zahlen und wird übergangen: \"1 99,19\"" }, "" },
        { "blank lines pass silently", "Kopf\n0 100\n\n  \n1 101\n", { 0, 1 }, {}, "" },
        { "bad lines in the middle", "Kopf\n0 1\nzwei\n2 3\n7\n4 5\n", { 0, 2, 4 },
            { "Die Zeile 3 enthält keine 2 Zahlen und wird übergangen: \"zwei\"",
                "Die Zeile 5 enthält keine 2 Zahlen und wird übergangen: \"7\"" },
            "" },
        { "a time that goes back", "Kopf\n0 1\n2 3\n1.5 98.7\n3 4\n", {}, {},
            "Die Meßwertdatei wird nicht übernommen: die Zeit in Zeile 4 ist nicht größer als die der Zeile "
            "davor: \"1.5 98.7\"." },
        { "a time that repeats", "Kopf\n0 1\n2 3\n2 4\n", {}, {},
            "Die Meßwertdatei wird nicht übernommen: die Zeit in Zeile 4 ist nicht größer als die der Zeile "
            "davor: \"2 4\"." },
        { "header only", "Zeit Druck\n", {}, {}, "" },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Messdatei d = MessdateiAusText(f.text);
        EXPECT_EQ(d.zeit, f.zeit);
        EXPECT_EQ(d.zeilen.size(), f.zeit.size());
        EXPECT_EQ(d.druck.size(), f.zeit.size());
        EXPECT_EQ(d.hinweise, f.hinweise);
        EXPECT_EQ(d.fehler, f.fehler);
    }
    // The lines are kept as they stand; the list shows them as it always did.
    const Messdatei d = MessdateiAusText("Kopf\n0.00049 100.00049\n");
    ASSERT_EQ(d.zeilen.size(), 1u);
    EXPECT_EQ(d.zeilen[0], "0.00049 100.00049");
    EXPECT_EQ(MesszeileAnzeige(d.zeilen[0]), "     0.000              100.000  ");
}

TEST(Messreihe, ManyBadLinesMakeOneNotice)
{
    std::string text = "Kopf\n";
    for (int i = 0; i < 25; ++i)
        text += "x\n";
    text += "1 2\n";
    const Messdatei d = MessdateiAusText(text);
    EXPECT_EQ(d.hinweise.size(), 25u);
    EXPECT_EQ(d.zeit.size(), 1u);
    const std::string n = HinweiseText(d);
    EXPECT_EQ(n.substr(0, n.find('\n')), "Die Zeile 2 enthält keine 2 Zahlen und wird übergangen: \"x\"");
    EXPECT_NE(n.find("Die Zeile 11 "), std::string::npos);
    EXPECT_EQ(n.find("Die Zeile 12 "), std::string::npos);
    EXPECT_NE(n.find("… und 15 weitere Zeilen, die übergangen werden."), std::string::npos);
}

TEST(Messreihe, StoredLinesByTheSameRule)
{
    const Messreihe gut = MessreiheAusZeilen({ "1 100.00049", "2.5 99" });
    EXPECT_TRUE(gut.fehler.empty());
    EXPECT_EQ(gut.druck, (std::vector<double> { 100.00049, 99 }));
    const Messreihe komma = MessreiheAusZeilen({ "1 100", "2 99,19", "3 98" });
    EXPECT_EQ(komma.fehler, "Der 2. Meßwert hat nicht Zeit und Druck: \"2 99,19\".");
    EXPECT_EQ(komma.gelesen, 1u);
    const Messreihe zurueck = MessreiheAusZeilen({ "1 100", "2 99", "2 98" });
    EXPECT_EQ(zurueck.fehler, "Die Zeiten der Meßwerte steigen nicht an: der 3. Meßwert \"2 98\".");
    EXPECT_EQ(zurueck.gelesen, 2u);
}

TEST(Messreihe, AFileThatCannotBeOpenedSaysSo)
{
    const Messdatei d = MessdateiAusPfad("/nonexistent/korvelin/messung.txt");
    EXPECT_TRUE(d.zeilen.empty());
    EXPECT_EQ(
        d.fehler.rfind("Die Meßwertdatei /nonexistent/korvelin/messung.txt kann nicht geöffnet werden: ", 0),
        0u)
        << d.fehler;
}
