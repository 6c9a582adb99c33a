// The schedule generator: the lines of a pulse train and of a constant rate,
// read back as a run reads them (the rate each line holds until its time),
// and the refusals with their messages.
#include <gtest/gtest.h>

#include <cstdio>

#include "dialogs/Pulserzeugung.h"
#include "dialogs/Schemaeditor.h"
#include "support/ScriptedMessages.h"

namespace {

struct Eintrag {
    int bohrung;
    float rate, bis;
};

std::vector<Eintrag> Lesen(const std::vector<std::string>& zeilen)
{
    std::vector<Eintrag> v;
    for (const std::string& z : zeilen) {
        Eintrag e {};
        EXPECT_EQ(std::sscanf(z.c_str(), "%d %f %f", &e.bohrung, &e.rate, &e.bis), 3) << z;
        v.push_back(e);
    }
    return v;
}

// The rate the schedule gives at time t (the last line's rate goes on).
float RateBei(const std::vector<Eintrag>& v, double t)
{
    for (const Eintrag& e : v)
        if (t < e.bis)
            return e.rate;
    return v.back().rate;
}

} // namespace

TEST(Pulserzeugung, TrainHoldsTheRateDuringEachPulseAndZeroBetween)
{
    Pulsfolge p;
    p.pulse = 3;
    p.pulsdauer = 6;
    p.pause = 4;
    p.rate = 120;
    p.vorlauf = 2;
    std::vector<std::string> zeilen;
    std::string fehler;
    ASSERT_TRUE(PulseErzeugen(p, zeilen, fehler)) << fehler;
    ASSERT_EQ(zeilen.size(), 7u);
    EXPECT_EQ(zeilen[1], SchemaZeile(1, 120, 8));
    // Sampled against the train's definition, independently of the lines'
    // layout: pulse k runs from 2 + 10 k to 8 + 10 k.
    const std::vector<Eintrag> v = Lesen(zeilen);
    for (double t = 0; t < 40; t += 0.25) {
        bool imPuls = false;
        for (int k = 0; k < 3; ++k)
            imPuls = imPuls || (t >= 2 + 10 * k && t < 8 + 10 * k);
        EXPECT_EQ(RateBei(v, t), imPuls ? 120.0f : 0.0f) << t;
    }
    EXPECT_DOUBLE_EQ(SchemaEnde(zeilen), 32);
    RecordingMessages m;
    EXPECT_TRUE(SchemaPruefen(zeilen, m));
    EXPECT_TRUE(m.texts.empty());
}

TEST(Pulserzeugung, ConstantRateIsOneLine)
{
    std::vector<std::string> zeilen;
    std::string fehler;
    ASSERT_TRUE(KonstanteRate(1, -35.5, 24, zeilen, fehler)) << fehler;
    EXPECT_EQ(zeilen, std::vector<std::string> { SchemaZeile(1, -35.5f, 24) });
}

TEST(Pulserzeugung, RefusalsLeaveTheLinesAndSayWhy)
{
    struct Fall {
        Pulsfolge p;
        const char* meldung;
    };
    const Fall faelle[] = {
        { { 1, 0, 10, 10, 100, 0 }, "Die Anzahl der Pulse muß zwischen 1 und 49 liegen (angegeben: 0)." },
        { { 1, 50, 10, 10, 100, 0 }, "Die Anzahl der Pulse muß zwischen 1 und 49 liegen (angegeben: 50)." },
        { { 1, 2, 0, 10, 100, 0 }, "Die Pulsdauer muß größer als 0 sein (angegeben: 0)." },
        { { 1, 2, 10, -1, 100, 0 }, "Die Pause muß größer als 0 sein (angegeben: -1)." },
        { { 1, 2, 10, 10, 0, 0 }, "Die Rate muß eine Zahl ungleich 0 sein (angegeben: 0 m3/Tag)." },
        { { 12, 2, 10, 10, 100, 0 }, "Die Pulsbohrung muß zwischen 1 und 11 liegen (angegeben: 12)." },
        { { 1, 2, 10, 10, 100, -3 }, "Der Vorlauf darf nicht negativ sein (angegeben: -3)." },
        { { 1, 49, 110, 110, 100, 0 },
            "Die Pulsfolge endet erst bei 10780; die Endzeit kann höchstens 10000 sein." },
        { { 1, 2, 1e-4, 1e-4, 100, 5000 },
            "Die Zeiten der Pulsfolge steigen mit sechs Stellen nicht an (bei 5000); bitte längere Pulse "
            "oder "
            "Pausen wählen." },
    };
    for (const Fall& f : faelle) {
        std::vector<std::string> zeilen { "unverändert" };
        std::string fehler;
        EXPECT_FALSE(PulseErzeugen(f.p, zeilen, fehler)) << f.meldung;
        EXPECT_EQ(fehler, f.meldung);
        EXPECT_EQ(zeilen, std::vector<std::string> { "unverändert" });
    }
}

TEST(Pulserzeugung, GeneratedLinesReplaceOnlyTheirWell)
{
    const std::vector<std::string> alt = { "1 100 10", "1 0 20", "2 50 5", "3 10 8" };
    EXPECT_EQ(SchemaMitBohrung(alt, 2, { "2 7 1", "2 0 2" }),
        (std::vector<std::string> { "1 100 10", "1 0 20", "2 7 1", "2 0 2", "3 10 8" }));
    EXPECT_EQ(
        SchemaMitBohrung(alt, 1, { "1 9 9" }), (std::vector<std::string> { "1 9 9", "2 50 5", "3 10 8" }));
    EXPECT_EQ(SchemaMitBohrung({}, 1, { "1 9 9" }), (std::vector<std::string> { "1 9 9" }));
    EXPECT_EQ(
        SchemaMitBohrung({ "1 100 10" }, 2, { "2 9 9" }), (std::vector<std::string> { "1 100 10", "2 9 9" }));
}
