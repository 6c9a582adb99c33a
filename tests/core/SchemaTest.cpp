/*
 * Runs RatenZeitSchemaLesen on small rate-time schedules and compares what it leaves in
 * CKorvelinDoc. The schedule lines go in as text through m_arrRatenZeit; the well numbers, rates
 * and until-times come out in parallel arrays, with the lengths of the groups of lines in
 * m_nRatenwechsel and a calculation step in m_fRechenschritt. A disagreement between the schedule
 * and m_nBohrungen shows up as a message and, in one direction, as a lowered well count. The last
 * test also calls ZeileLesenDFF directly, so that the line reader and the document are held to the
 * same result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CKorvelinDoc.h"
#include "platform/Zeilenlesen.h"
#include "support/ScriptedMessages.h"

namespace {

// The texts are compared whole, so line breaks and the double space count. This one belongs to a
// schedule with two groups and a well count of 1, which stays 1.
const char* kZuVieleImSchema = "Im Raten-Zeit-Schema sind Raten für 2 Bohrungen vorgegeben\nDie Anzahl der "
                               "Pulsbohrungen beträgt jedoch nur 1\nEs wird nur mit  1 Bohrungen gerechnet!";
// Here 3 wells are set but the schedule has two groups; the count is then lowered to 2.
const char* kZuWenigeImSchema
    = "Die Anzahl der vorgegebenen Pulsbohrungen von 3 ist größer\nals die "
      "Bohrungsanzahl im Raten-Zeit-Schema von 2.\nEs werden 2 Bohrungen berechnet!";

// zeilen and bohrungen are the input, the members after them the expected state once the schedule
// is read.
struct Fall {
    const char* name;
    std::vector<std::string> zeilen;
    int bohrungen;
    std::vector<int> gruppen; // m_nRatenwechsel up to the first 0
    float rechenschritt; // with m_fZeitschritt = 1
    std::vector<std::string> meldungen;
    int bohrungenDanach;
};

std::vector<int> Gruppen(const CKorvelinDoc& d)
{
    std::vector<int> g;
    // The index is tested before the element is read, so a completely filled array ends the loop
    // without a read past its end.
    for (int k = 0; k < KorvelinRecord::kMaxBohrungen && d.m_nRatenwechsel[k] > 0; ++k)
        g.push_back(d.m_nRatenwechsel[k]);
    return g;
}

} // namespace

TEST(RatenZeitSchemaLesen, GroupsStepAndMessages)
{
    // A positive gap between neighbouring until-times that is small against the step replaces it
    // by half the gap: 10 to 10.5 turns 1 into 0.25, then 10.5 to 10.6 turns 0.25 into about 0.05.
    // Gaps of zero or below are passed over, so 10, 5, 5.2 gives about 0.1 from the last pair
    // alone.
    const Fall faelle[] = {
        { "one line", { "1 100 10" }, 1, { 1 }, 1.0f, {}, 1 },
        { "close until-times halve the step", { "1 100 10", "1 0 10.5" }, 1, { 2 }, 0.25f, {}, 1 },
        { "halving goes on from the reduced step", { "1 100 10", "1 0 10.5", "1 50 10.6" }, 1, { 3 },
            (10.6f - 10.5f) / 2, {}, 1 },
        { "more wells in the schedule", { "1 100 10", "1 0 20", "2 -50 15" }, 1, { 2, 1 }, 1.0f,
            { kZuVieleImSchema }, 1 },
        { "fewer wells in the schedule", { "1 100 10", "1 0 20", "2 -50 15" }, 3, { 2, 1 }, 1.0f,
            { kZuWenigeImSchema }, 2 },
        { "a well number again after another is a new group", { "1 100 10", "2 50 10", "1 0 20" }, 3,
            { 1, 1, 1 }, 1.0f, {}, 3 },
        { "equal until-times leave the step", { "1 100 10", "1 0 10" }, 1, { 2 }, 1.0f, {}, 1 },
        { "falling until-times leave the step", { "1 100 10", "1 0 5", "1 20 5.2" }, 1, { 3 },
            (5.2f - 5.0f) / 2, {}, 1 },
        { "a well number below 1 ends the grouping", { "1 100 10", "0 5 20", "2 50 30" }, 1, { 1 }, 1.0f, {},
            1 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        RecordingMessages m;
        CKorvelinDoc d(m);
        d.Standardwerte();
        // Set after Standardwerte, so that the case's own values are in force when the schedule is
        // read.
        d.m_fZeitschritt = 1;
        d.m_nBohrungen = f.bohrungen;
        d.m_arrRatenZeit = f.zeilen;
        d.RatenZeitSchemaLesen();
        EXPECT_EQ(Gruppen(d), f.gruppen);
        EXPECT_FLOAT_EQ(d.m_fRechenschritt, f.rechenschritt);
        EXPECT_GT(d.m_fRechenschritt, 0.0f);
        EXPECT_EQ(m.texts, f.meldungen);
        EXPECT_EQ(d.m_nBohrungen, f.bohrungenDanach);
    }
}

TEST(RatenZeitSchemaLesen, FillsTablesAndTreatsUnreadableFieldsAsZero)
{
    StrictMessages m;
    CKorvelinDoc d(m);
    d.Standardwerte();
    // A step of 3 lies above the first gap of 2.5, so the halving has something to do.
    d.m_fZeitschritt = 3;
    d.m_nBohrungen = 1;
    d.m_fRate[5] = 7; // stale entries are cleared
    // Reading a line stops at its first unreadable field: "1 abc 30" loses its time as well as its
    // rate, while "1 5 inf" keeps the rate 5. 1e39 is too large for a float and counts as
    // unreadable, which leaves the stale 7 at index 5 to be replaced by 0.
    d.m_arrRatenZeit = { "1 100 10", "1 -25.5 12.5", "1 abc 30", "1 nan 40", "1 5 inf", "1 1e39 50" };
    d.RatenZeitSchemaLesen();
    const struct {
        int bohrung;
        float rate, bis;
    } erwartet[] = { { 1, 100, 10 }, { 1, -25.5f, 12.5f }, { 1, 0, 0 }, { 1, 0, 0 }, { 1, 5, 0 }, { 1, 0, 0 },
        { 0, 0, 0 } };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.m_nBohrung[i], erwartet[i].bohrung);
        EXPECT_EQ(d.m_fRate[i], erwartet[i].rate);
        EXPECT_EQ(d.m_fBisZeit[i], erwartet[i].bis);
    }
    // Lines with unreadable fields still count towards their group, as their well number was read.
    EXPECT_EQ(d.m_nRatenwechsel[0], 6);
    EXPECT_EQ(d.m_fRechenschritt, 1.25f); // from 10 to 12.5; later gaps are not smaller
}

TEST(RatenZeitSchemaLesen, ReadsAtMostHundredLines)
{
    StrictMessages m;
    CKorvelinDoc d(m);
    d.Standardwerte();
    d.m_nBohrungen = 1;
    // Line i carries rate i and time i + 1, so index 99 holds the last line taken and the 20 lines
    // after it must leave no trace in the group length.
    for (int i = 0; i < 120; ++i)
        d.m_arrRatenZeit.push_back("1 " + std::to_string(i) + " " + std::to_string(i + 1));
    d.RatenZeitSchemaLesen();
    EXPECT_EQ(d.m_nRatenwechsel[0], 100);
    EXPECT_EQ(d.m_fRate[99], 99.0f);
    EXPECT_EQ(d.m_nRatenwechsel[1], 0);
}

TEST(RatenZeitSchemaLesen, StepStaysPositiveForTinyGaps)
{
    StrictMessages m;
    CKorvelinDoc d(m);
    d.Standardwerte();
    d.m_nBohrungen = 1;
    // The smallest positive gap between two floats: its half would be 0.
    d.m_arrRatenZeit = { "1 100 0", "1 0 1.4e-45" };
    d.RatenZeitSchemaLesen();
    EXPECT_GT(d.m_fRechenschritt, 0.0f);
}

// Every field of a line by one rule, the schedule check's: a hexadecimal form
// is no value, as "nan" is, and the fields after it are not read either.
TEST(RatenZeitSchemaLesen, EveryFieldReadAsTheCheckReadsIt)
{
    // gelesen is the number of fields read before the first failure; the fields from there on are
    // expected as 0 in the document. "0x10" must give neither 16 nor the 0 before the x, whereas
    // "0.5e1" is a plain decimal and gives 5.
    const struct {
        const char* zeile;
        int gelesen;
        int bohrung;
        float rate, bis;
    } faelle[] = {
        { "1 100 10", 3, 1, 100, 10 },
        { "1 100 0x10", 2, 1, 100, 0 },
        { "1 100 -0X1p4", 2, 1, 100, 0 },
        { "1 0x10 10", 1, 1, 0, 0 },
        { "1 +0x10 10", 1, 1, 0, 0 },
        { "0x1 100 10", 0, 0, 0, 0 },
        { "1 100 nan", 2, 1, 100, 0 },
        { "1 100 0.5e1", 3, 1, 100, 5 },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        int32_t b = 0;
        float r = 0, t = 0;
        // The reader is asked first and the document afterwards with the same line, so a
        // difference between the two shows which of them departs from the rule.
        EXPECT_EQ(ZeileLesenDFF(f.zeile, b, r, t), f.gelesen);
        StrictMessages m;
        CKorvelinDoc d(m);
        d.Standardwerte();
        d.m_nBohrungen = 1;
        d.m_arrRatenZeit = { f.zeile };
        d.RatenZeitSchemaLesen();
        EXPECT_EQ(d.m_nBohrung[0], f.bohrung);
        EXPECT_EQ(d.m_fRate[0], f.rate);
        EXPECT_EQ(d.m_fBisZeit[0], f.bis);
    }
}
