// A column given as text: digits are its number, any other text a header
// name; the reasons are the command line's.
#include <gtest/gtest.h>

#include <string>

#include "messdaten/Importangaben.h"

TEST(Importangaben, ATextNamesAColumnByNumberOrByName)
{
    struct Fall {
        const char* text;
        int nummer;
        const char* name;
        const char* fehler;
    };
    const Fall faelle[] = {
        { "1", 1, "", "" },
        { "007", 7, "", "" },
        { "2147483647", 2147483647, "", "" },
        { "Druck [kPa]", 0, "Druck [kPa]", "" },
        { "-3", 0, "-3", "" },
        { "3 ", 0, "3 ", "" },
        { "", -1, "", "die Spalte fehlt" },
        { "0", -1, "", "»0« ist keine Spaltennummer (1 bis 2147483647)" },
        { "2147483648", -1, "", "»2147483648« ist keine Spaltennummer (1 bis 2147483647)" },
        { "99999999999999999999999", -1, "",
            "»99999999999999999999999« ist keine Spaltennummer (1 bis 2147483647)" },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        Spalte s { -1, "unberührt" };
        EXPECT_EQ(SpalteAusText(f.text, s), f.fehler);
        if (*f.fehler) {
            EXPECT_EQ(s.nummer, -1); // a refused text leaves the column as it was
            EXPECT_EQ(s.name, "unberührt");
            continue;
        }
        EXPECT_EQ(s.nummer, f.nummer);
        EXPECT_EQ(s.name, f.name);
    }
    EXPECT_EQ(KeineSpaltennummer("-1"), "»-1« ist keine Spaltennummer (1 bis 2147483647)");
}

// The commands take the same words for the import's choices.
TEST(Importangaben, TheChoicesByTheirNames)
{
    EXPECT_EQ(kImportTrenner.size(), 4u);
    EXPECT_EQ(kImportZeit.at("datum"), Zeitform::DatumZeit);
    EXPECT_EQ(kImportEinheit.at("kPa"), Werteinheit::KPa);
    EXPECT_EQ(kImportAusduennen.at("keine"), Ausduennung::Keine);
}
