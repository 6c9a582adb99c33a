// What a gauge table's first rows suggest to the import dialog.
#include <gtest/gtest.h>

#include "messdaten/Importvorschlag.h"

TEST(Importvorschlag, UnitFromTheHeaderName)
{
    struct Fall {
        const char* name;
        std::optional<Werteinheit> einheit;
    };
    const Fall faelle[] = {
        { "Druck [psi]", Werteinheit::Psi },
        { "Pressure (psia)", Werteinheit::Psi },
        { "p_kPa", Werteinheit::KPa },
        { "Druck in MPa", Werteinheit::MPa },
        { "P [bar]", Werteinheit::Bar },
        { "Level m", Werteinheit::Meter },
        { "Wasserstand (m)", Werteinheit::Meter },
        { "Druck", std::nullopt },
        { "Temperatur [°C]", std::nullopt },
        { "mbar", std::nullopt },
        { "", std::nullopt },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(EinheitAusName(f.name), f.einheit);
    }
}

TEST(Importvorschlag, DecimalCommaAndTestStart)
{
    using Z = std::vector<std::vector<std::string>>;
    EXPECT_TRUE(DezimalkommaErkennen(Z { { "01.03.2024 07:00:00", "1450,10", "20,1" } }));
    EXPECT_FALSE(DezimalkommaErkennen(Z { { "01.03.2024 07:00:00", "1450.10" } }));
    EXPECT_FALSE(DezimalkommaErkennen(Z { { "1450,10" }, { "1450.10" } }));
    EXPECT_FALSE(DezimalkommaErkennen(Z { { "1450", "12" } }));
    EXPECT_FALSE(DezimalkommaErkennen(Z {}));

    // A second header line ("Date/Time") is passed over: the first data row's
    // date-time is the suggestion.
    const Z zeilen { { "Date/Time", "Pressure" }, { "01.03.2024 07:00:00", "1" },
        { "01.03.2024 07:20:00", "2" } };
    EXPECT_EQ(TeststartVorschlag(zeilen, 0), "01.03.2024 07:00:00");
    EXPECT_EQ(TeststartVorschlag(zeilen, 1), "");
    EXPECT_EQ(TeststartVorschlag(zeilen, 5), "");
}
