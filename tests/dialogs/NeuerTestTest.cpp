// A new test from a few figures: the round time step, the end time and the
// start pressure taken from the readings, and the input dialog's checks.
#include <gtest/gtest.h>

#include "dialogs/NeuerTest.h"
#include "dialogs/Pulserzeugung.h"
#include "support/ScriptedMessages.h"

namespace {

NeuAngaben ZweiPulse()
{
    NeuAngaben a;
    std::string fehler;
    EXPECT_TRUE(PulseErzeugen(Pulsfolge(), a.schema, fehler)) << fehler;
    return a;
}

} // namespace

// The step is the smallest of 1, 2, 2.5, 5 times a power of ten that keeps
// the steps at 400 or fewer, so 160 to 400 of them, but never below 0.001.
TEST(NeuerTest, RoundStepDividesTheSpanIntoAtMostSoManySteps)
{
    struct Fall {
        double spanne, schritt;
    };
    const Fall faelle[] = { { 40, 0.1 }, { 48, 0.2 }, { 60, 0.2 }, { 100, 0.25 }, { 1000, 2.5 }, { 3000, 10 },
        { 0.1, 0.001 }, { 1e-6, 0.001 } };
    for (const Fall& f : faelle) {
        const double s = RunderZeitschritt(f.spanne, 400);
        EXPECT_DOUBLE_EQ(s, f.schritt) << f.spanne;
        const bool anzahl = f.spanne / s <= 400 * (1 + 1e-12) && f.spanne / s >= 160 - 1e-9;
        EXPECT_TRUE(anzahl || f.spanne < 0.4) << f.spanne;
    }
}

TEST(NeuerTest, DefaultsPassTheDialogsChecksWithoutAMessage)
{
    DlgInputDaten d;
    StrictMessages m;
    ASSERT_TRUE(NeuenTestAufbauen(ZweiPulse(), d, m));
    EXPECT_EQ(d.m_fStartdruck, 100.0f);
    EXPECT_EQ(d.m_fEndzeit, 40.0f); // the schedule's end
    EXPECT_EQ(d.m_nBohrungen, 1);
    EXPECT_EQ(d.m_fAbstand[0], 100.0f);
    EXPECT_LE((d.m_fEndzeit - d.m_fStartzeit) / d.m_fZeitschritt, 500.0f);
}

// The readings decide: the end time reaches the last one (never short of it
// in float), the start pressure is the one at the start.
TEST(NeuerTest, TimesAndStartPressureFromTheReadings)
{
    struct Fall {
        std::vector<double> zeit, druck;
        float startdruck;
    };
    const Fall faelle[] = {
        { { 0, 1, 47.3000001 }, { 152.4, 152.0, 151.0 }, 152.4f },
        { { 2, 4, 60.05 }, { 97.98, 97.4, 99.5 }, 97.98f },
        { { 0.5, 1000.123 }, { 230, 229 }, 230.0f },
    };
    for (const Fall& f : faelle) {
        NeuAngaben a = ZweiPulse();
        a.messzeit = f.zeit;
        a.messdruck = f.druck;
        DlgInputDaten d;
        RecordingMessages m;
        ASSERT_TRUE(NeuenTestAufbauen(a, d, m)) << f.zeit.back();
        EXPECT_GE(static_cast<double>(d.m_fEndzeit), f.zeit.back());
        EXPECT_LT(static_cast<double>(d.m_fEndzeit), f.zeit.back() + d.m_fZeitschritt * 1.001);
        EXPECT_EQ(d.m_fStartdruck, f.startdruck);
        EXPECT_TRUE(m.texts.empty()) << m.texts.front();
    }
}

TEST(NeuerTest, RefusedWithTheDialogsOrItsOwnMessage)
{
    NeuAngaben a = ZweiPulse();
    a.permeabilitaet = 0;
    DlgInputDaten d;
    RecordingMessages m;
    EXPECT_FALSE(NeuenTestAufbauen(a, d, m));
    ASSERT_EQ(m.texts.size(), 1u);
    EXPECT_EQ(m.texts[0], "Bitte geben Sie im Feld \"Permeabilität (mD)\" einen Wert von 0.1 bis 10000 ein.");

    a = ZweiPulse();
    a.messzeit = { 0, 50 };
    a.messdruck = { 100, 99 };
    a.endzeit = 45;
    m.Clear();
    EXPECT_FALSE(NeuenTestAufbauen(a, d, m));
    ASSERT_EQ(m.texts.size(), 1u);
    EXPECT_EQ(m.texts[0],
        "Die Endzeit 45 Stunden liegt vor der letzten Meßzeit 50 Stunden; ohne --endzeit wird sie aus den "
        "Meßwerten gewählt.");

    a = ZweiPulse();
    a.abstaende.assign(12, 100);
    m.Clear();
    EXPECT_FALSE(NeuenTestAufbauen(a, d, m));
    EXPECT_EQ(m.texts.at(0), "Es sind 1 bis 11 Abstände von Pulsbohrungen anzugeben (angegeben: 12).");
}
