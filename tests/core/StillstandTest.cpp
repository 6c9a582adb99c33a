// A run whose time step no longer advances the single-precision time ends
// before the end time: its report stays as far as it got, and a message says
// where and why.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/CKorvelinDoc.h"
#include "platform/Format.h"
#include "support/ScriptedMessages.h"
#include "support/Testdaten.h"

namespace {

struct Fall {
    const char* was;
    std::vector<std::string> schema;
    int ausgabe;
    const char* meldung;
};

// The step times as a plain loop adds them up: the number of steps until
// t + step == t, the time of that last step and that of the last reported
// one.
struct Kette {
    int64_t schritte = 0;
    float letzte = 0, berichtet = 0;
};

Kette Zaehlen(float t, float schritt, float ende, int ausgabe)
{
    Kette k;
    for (;;) {
        if (k.schritte % ausgabe == 0)
            k.berichtet = t;
        ++k.schritte;
        const float naechste = t + schritt;
        EXPECT_LE(naechste, ende);
        if (!(naechste > t) || naechste > ende)
            break;
        t = naechste;
    }
    k.letzte = t;
    return k;
}

} // namespace

TEST(Stillstand, TheRunSaysWhereItsTimeStoppedGrowing)
{
    const Fall faelle[] = {
        { "until-times 0.0005 h apart at 5000 h", { "1 100 5000", "1 0 5000.0005" }, 1000,
            "ABBRUCH!! DER RECHENSCHRITT IST ZU KLEIN FÜR DIE ZEIT\n"
            "Bei t = 4096 h vergrößert der Rechenschritt 0.000244140625 h die Zeit nicht mehr;\n"
            "die Berechnung endet vor der Maximalzeit 10000 h.\n"
            "Der Zeitschritt von 1 h wurde wegen der Zeiten im Raten-Zeit-Schema verkleinert." },
        { "until-times of 1e-30 h", { "1 100 1e-30", "1 0 2e-30" }, 10000,
            "ABBRUCH!! DER RECHENSCHRITT IST ZU KLEIN FÜR DIE ZEIT\n"
            "Bei t = 1.32348898e-23 h vergrößert der Rechenschritt 5.00000002e-31 h die Zeit nicht mehr;\n"
            "die Berechnung endet vor der Maximalzeit 10000 h.\n"
            "Der Zeitschritt von 1 h wurde wegen der Zeiten im Raten-Zeit-Schema verkleinert." },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        RecordingMessages msg;
        CKorvelinDoc doc(msg);
        doc.Standardwerte();
        Rechenbeispiel(doc);
        doc.m_fEndzeit = 10000;
        doc.m_nAusgabe = f.ausgabe;
        doc.m_arrRatenZeit = f.schema;
        doc.Berechnung();
        EXPECT_EQ(msg.texts, std::vector<std::string> { f.meldung });

        // The report: every reported step up to the last one, then the
        // closing lines as after any run.
        const Kette k = Zaehlen(doc.m_fStartzeit, doc.m_fRechenschritt, doc.m_fEndzeit, f.ausgabe);
        const std::vector<std::string> b = doc.m_arrErgebnis.ToVector();
        size_t tabelle = 0;
        while (tabelle < b.size() && b[tabelle] != "     (H)     (BAR)")
            ++tabelle;
        ASSERT_LT(tabelle + 5, b.size());
        const size_t zeilen = b.size() - tabelle - 1 - 4;
        EXPECT_EQ(static_cast<int64_t>(zeilen), (k.schritte + f.ausgabe - 1) / f.ausgabe);
        EXPECT_EQ(b[b.size() - 5].substr(0, 8), Format("  %6.1f", double(k.berichtet)));
        EXPECT_EQ(b[b.size() - 4], "    BERECHNUNG ABGESCHLOSSEN");
        EXPECT_EQ(b[b.size() - 3], "    ANFANGSDRUCK(BAR): 100.00");
    }
}

TEST(Stillstand, ARunThatReachesItsEndSaysNothing)
{
    // The end time itself is reached: by plain steps, and by the small step
    // of the first case above, whose time stops growing at 4096 h exactly; a
    // run that starts beyond its end has no step at all.
    struct Ende {
        float start, ende;
        std::vector<std::string> schema;
        int ausgabe; // so that the last step is reported
    };
    const Ende faelle[] = {
        { 0, 100, { "1 100 10" }, 1 },
        { 0, 4096, { "1 100 5000", "1 0 5000.0005" }, 1024 },
        { 200, 100, { "1 100 10" }, 1 },
    };
    for (const Ende& f : faelle) {
        SCOPED_TRACE(f.ende);
        StrictMessages msg;
        CKorvelinDoc doc(msg);
        doc.Standardwerte();
        Rechenbeispiel(doc);
        doc.m_fStartzeit = f.start;
        doc.m_fEndzeit = f.ende;
        doc.m_nAusgabe = f.ausgabe;
        doc.m_arrRatenZeit = f.schema;
        doc.Berechnung();
        const std::vector<std::string> b = doc.m_arrErgebnis.ToVector();
        EXPECT_EQ(b.end()[-4], "    BERECHNUNG ABGESCHLOSSEN");
        if (f.start < f.ende) {
            EXPECT_EQ(b.end()[-5].substr(0, 8), Format("  %6.1f", double(f.ende))) << b.end()[-5];
        }
    }
}
