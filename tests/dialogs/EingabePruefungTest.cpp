/*
 * Exercises the checks behind the OK button of the input dialog, without a window. Most tests
 * start from valid data, change a few members and call EingabeBestaetigen, which returns whether
 * OK is accepted and reports through a message object. Field ranges come first, then the checks
 * between values, such as times, well distances, schedule and faults. Accepted data come back as
 * their fields show them, refused data stay as given. The last tests call the steps below that
 * level directly on DlgInputWerte: OkPruefungen, the labels, and the takeover of results from the
 * fault and further-wells dialogs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "dialogs/EingabePruefung.h"
#include "support/ScriptedMessages.h"
#include "support/Testdaten.h"

namespace {

// A test that OK accepts without any message.
DlgInputDaten Gueltig()
{
    // A new object for each call, so that a change made for one case cannot reach the next.
    DlgInputDaten d;
    GueltigeEingabe(d);
    return d;
}

// The bounds are passed as text, since the message must show "0.0001" and not some other form of
// the number.
std::string Bereich(const std::string& feld, const std::string& min, const std::string& max)
{
    return "Bitte geben Sie im Feld \"" + feld + "\" einen Wert von " + min + " bis " + max + " ein.";
}

// The integer fields have a wording of their own, "eine ganze Zahl" in place of "einen Wert".
std::string BereichGanz(const std::string& feld, const std::string& min, const std::string& max)
{
    return "Bitte geben Sie im Feld \"" + feld + "\" eine ganze Zahl von " + min + " bis " + max + " ein.";
}

} // namespace

// The base of the tests below: as these data pass silently, a refusal there comes from the members
// that were changed.
TEST(EingabeBestaetigen, ValidDataClosesWithoutMessage)
{
    DlgInputDaten d = Gueltig();
    StrictMessages m;
    EXPECT_TRUE(EingabeBestaetigen(d, m));
}

// Each bound is inclusive; a value whose field text lies beyond it is
// refused with the field's message. A value beyond the bound by less than the
// field shows comes back as the bound and passes.
TEST(EingabeBestaetigen, RangeChecksOfEveryFieldWithInclusiveBounds)
{
    using Setter = std::function<void(DlgInputDaten&, float)>;
    struct Fall {
        const char* feld;
        Setter setzen;
        float min, max;
        const char* minText;
        const char* maxText;
        float unter, ueber; // the nearest values the fields can show beyond the bounds
    };
    // unter and ueber are one unit away in the sixth significant digit: above 1000 the next value
    // a field can show is 1000.01, below 0.001 it is 0.000999999.
    const Fall faelle[] = {
        { "Formationsvolumenfaktor( - )", [](DlgInputDaten& d, float v) { d.m_fFormationsvolumenfaktor = v; },
            0.0001f, 10, "0.0001", "10", 9.99999e-05f, 10.0001f },
        { "Zeitschritt (Stunden)", [](DlgInputDaten& d, float v) { d.m_fZeitschritt = v; }, 0.001f, 1000,
            "0.001", "1000", 0.000999999f, 1000.01f },
        { "Drucktrend (Bar/Stunde)", [](DlgInputDaten& d, float v) { d.m_fDrucktrend = v; }, -1000, 10000,
            "-1000", "10000", -1000.01f, 10000.1f },
        { "Mächtigkeit (m)", [](DlgInputDaten& d, float v) { d.m_fMaechtigkeit = v; }, 0.01f, 100, "0.01",
            "100", 0.00999999f, 100.001f },
        { "Permeabilität (mD)", [](DlgInputDaten& d, float v) { d.m_fPermeabilitaet = v; }, 0.1f, 10000,
            "0.1", "10000", 0.0999999f, 10000.1f },
        { "Porosität ( - )", [](DlgInputDaten& d, float v) { d.m_fPorositaet = v; }, 0.0001f, 1, "0.0001",
            "1", 9.99999e-05f, 1.00001f },
        { "Startdruck(Bar)", [](DlgInputDaten& d, float v) { d.m_fStartdruck = v; }, 1, 10000, "1", "10000",
            0.999999f, 10000.1f },
        { "Viskosität (cp )", [](DlgInputDaten& d, float v) { d.m_fViskositaet = v; }, 0.0001f, 10000,
            "0.0001", "10000", 9.99999e-05f, 10000.1f },
        { "Kompressibilität (1/10**5 Bar)", [](DlgInputDaten& d, float v) { d.m_fKompressibilitaet = v; }, 1,
            10000, "1", "10000", 0.999999f, 10000.1f },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.feld);
        // The last two lie one float step beyond the bounds. The neighbour above 10 is about
        // 10.000001, which the field shows as "10", so it is read back as 10 and passes.
        const float innen[] = { f.min, f.max, std::nextafter(f.min, -1e30f), std::nextafter(f.max, 1e30f) };
        for (float v : innen) {
            DlgInputDaten d = Gueltig();
            f.setzen(d, v);
            RecordingMessages m; // a small time step brings the 500-point notice
            EXPECT_TRUE(EingabeBestaetigen(d, m)) << v;
            for (const std::string& t : m.texts)
                EXPECT_EQ(t.rfind("Die Grafik wird nur", 0), 0u) << t;
        }
        // -f.ueber lies below the minimum even for the pressure trend, whose range reaches down to
        // -1000. NaN needs a case of its own because each ordered comparison with it is false, so
        // a test for "below min or above max" would let it through.
        const float ausserhalb[] = { f.unter, f.ueber, -f.ueber, std::numeric_limits<float>::quiet_NaN(),
            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };
        for (float v : ausserhalb) {
            DlgInputDaten d = Gueltig();
            f.setzen(d, v);
            RecordingMessages m;
            EXPECT_FALSE(EingabeBestaetigen(d, m)) << v;
            // ASSERT, not EXPECT: the next line reads texts[0], which does not exist if no message
            // came.
            ASSERT_EQ(m.texts.size(), 1u) << v;
            EXPECT_EQ(m.texts[0], Bereich(f.feld, f.minText, f.maxText)) << v;
        }
    }
}

TEST(EingabeBestaetigen, TimeFieldsNamedInTheChosenUnit)
{
    DlgInputDaten d = Gueltig();
    // The flag alone decides the unit in the field name; the limit of 10000 is the same number for
    // days and hours.
    d.m_bTage = 1;
    d.m_fEndzeit = 10001;
    RecordingMessages m;
    EXPECT_FALSE(EingabeBestaetigen(d, m));
    ASSERT_EQ(m.texts.size(), 1u);
    EXPECT_EQ(m.texts[0], Bereich("Endzeit (Tage)", "0", "10000"));

    // Starting again from valid data also takes back the days flag, so the name is expected with
    // "Stunden".
    d = Gueltig();
    d.m_fStartzeit = -1;
    m.Clear();
    EXPECT_FALSE(EingabeBestaetigen(d, m));
    EXPECT_EQ(m.texts.at(0), Bereich("Startzeit (Stunden)", "0", "10000"));
}

TEST(EingabeBestaetigen, IntegerRanges)
{
    struct Fall {
        std::function<void(DlgInputDaten&, int32_t)> setzen;
        int32_t gut, schlecht;
        std::string meldung;
    };
    // For the well count the accepted value is 1, since a higher count needs further distances
    // above zero, which the valid data do not have. The upper limit of 11 is accepted in a case of
    // OkChecksWithTheirMessages, where the distances are filled in.
    const Fall faelle[] = {
        { [](DlgInputDaten& d, int32_t v) { d.m_nBohrungen = v; }, 1, 0,
            BereichGanz("Anzahl der Pulsbohrungen", "1", "11") },
        { [](DlgInputDaten& d, int32_t v) { d.m_nBohrungen = v; }, 1, 12,
            BereichGanz("Anzahl der Pulsbohrungen", "1", "11") },
        { [](DlgInputDaten& d, int32_t v) { d.m_nStoerungen = v; }, 0, 5,
            BereichGanz("Störungsanzahl", "0", "4") },
        { [](DlgInputDaten& d, int32_t v) { d.m_nStoerungen = v; }, 0, -1,
            BereichGanz("Störungsanzahl", "0", "4") },
        { [](DlgInputDaten& d, int32_t v) { d.m_nAusgabe = v; }, 10000, 10001,
            BereichGanz("Ausgabe jedes n-ten Wertes", "1", "10000") },
        { [](DlgInputDaten& d, int32_t v) { d.m_nAusgabe = v; }, 1, 0,
            BereichGanz("Ausgabe jedes n-ten Wertes", "1", "10000") },
    };
    for (const Fall& f : faelle) {
        DlgInputDaten d = Gueltig();
        f.setzen(d, f.gut);
        StrictMessages strikt;
        EXPECT_TRUE(EingabeBestaetigen(d, strikt)) << f.meldung;
        d = Gueltig();
        f.setzen(d, f.schlecht);
        RecordingMessages m;
        EXPECT_FALSE(EingabeBestaetigen(d, m));
        ASSERT_EQ(m.texts.size(), 1u);
        EXPECT_EQ(m.texts[0], f.meldung);
    }
}

TEST(EingabeBestaetigen, ExchangeStopsAtTheFirstFailingFieldInItsOrder)
{
    // The porosity (9th) comes before the start pressure (10th) and after the
    // time step (4th).
    DlgInputDaten d = Gueltig();
    d.m_fStartdruck = 0;
    d.m_fPorositaet = 2;
    RecordingMessages m;
    EXPECT_FALSE(EingabeBestaetigen(d, m));
    ASSERT_EQ(m.texts.size(), 1u);
    EXPECT_EQ(m.texts[0], Bereich("Porosität ( - )", "0.0001", "1"));
    // The two wrong values from above are still there. Three fields now fail, and the message must
    // move to the time step as the earliest of them.
    d.m_fZeitschritt = 0;
    m.Clear();
    EXPECT_FALSE(EingabeBestaetigen(d, m));
    EXPECT_EQ(m.texts.at(0), Bereich("Zeitschritt (Stunden)", "0.001", "1000"));
}

// The distance to the first well has no range in its field, so a value that is not a number brings
// the wording "eine Zahl" without limits. Zero and negative distances pass the field and are
// refused later with another message.
TEST(EingabeBestaetigen, WellDistancesThatNoFieldCanShowAreRefused)
{
    DlgInputDaten d = Gueltig();
    d.m_fAbstand[0] = std::numeric_limits<float>::quiet_NaN();
    RecordingMessages m;
    EXPECT_FALSE(EingabeBestaetigen(d, m));
    ASSERT_EQ(m.texts.size(), 1u);
    EXPECT_EQ(m.texts[0], "Bitte geben Sie im Feld \"Abstand zur 1.Pulsbohrung (m)\" eine Zahl ein.");
}

TEST(EingabeBestaetigen, HandsBackValuesAsTheirFieldsShowThem)
{
    DlgInputDaten d = Gueltig();
    // Six digits remain of each value: 123.456789 becomes 123.457, and 100.0000123 becomes 100.
    d.m_fPermeabilitaet = 123.456789f;
    d.m_fAbstand[0] = 100.0000123f;
    d.m_fAbstand[5] = 12.3456789f; // not a field of this dialog
    // A flag comes back as 0 or 1, so 7 turns into 1.
    d.m_bDetail = 7;
    StrictMessages m;
    ASSERT_TRUE(EingabeBestaetigen(d, m));
    EXPECT_EQ(d.m_fPermeabilitaet, 123.457f);
    EXPECT_EQ(d.m_fAbstand[0], 100.0f);
    EXPECT_EQ(d.m_fAbstand[5], 12.3456789f);
    EXPECT_EQ(d.m_bDetail, 1);
}

TEST(EingabeBestaetigen, RefusedDataStaysUntouched)
{
    DlgInputDaten d = Gueltig();
    d.m_nBohrungen = 3;
    d.m_nStoerungen = 1;
    // With three wells and a fault, 5 m is below the 7 m limit. That check sets the fault count to
    // zero in the dialog's values, which makes it a good probe for whether a refusal leaks into
    // the caller's data.
    d.m_fAbstand[0] = 5;
    d.m_fAbstand[1] = 100;
    d.m_fAbstand[2] = 100;
    d.m_fPermeabilitaet = 123.456789f;
    RecordingMessages m;
    EXPECT_FALSE(EingabeBestaetigen(d, m));
    EXPECT_EQ(d.m_nStoerungen, 1);
    // The rounding to field text is not handed back either; the caller sees all of the changes of
    // an accepted OK or none of a refused one.
    EXPECT_EQ(d.m_fPermeabilitaet, 123.456789f);
}

namespace {

// meldungen and ok are independent of each other: a notice may appear although OK is accepted.
struct OkFall {
    const char* name;
    std::function<void(DlgInputDaten&)> aendern;
    std::vector<std::string> meldungen; // in order
    bool ok;
};

void Pruefe(const OkFall& f)
{
    SCOPED_TRACE(f.name);
    DlgInputDaten d = Gueltig();
    f.aendern(d);
    RecordingMessages m;
    EXPECT_EQ(EingabeBestaetigen(d, m), f.ok);
    // Comparing the whole list catches a missing message, an additional one and a wrong order
    // alike.
    EXPECT_EQ(m.texts, f.meldungen);
}

} // namespace

TEST(EingabeBestaetigen, OkChecksWithTheirMessages)
{
    const std::string sieben
        = "Mit Störungen kann nur eine Pulsbohrung gerechnet werden,\nwenn der Abstand einer "
          "Bohrung von der Störung kleiner 7 m ist.\nDie Störungsanzahl wird auf Null gesetzt";
    // Distances well above 7 m, so that each case using them fails only through what it changes
    // afterwards. Wells 4 and up keep the distance 0 of the valid data.
    const auto dreiBohrungen = [](DlgInputDaten& d) {
        d.m_nBohrungen = 3;
        d.m_fAbstand[0] = 100;
        d.m_fAbstand[1] = 200;
        d.m_fAbstand[2] = 300;
    };
    const OkFall faelle[] = {
        { "end equals start", [](DlgInputDaten& d) { d.m_fEndzeit = d.m_fStartzeit = 50; },
            { "Die Endzeit muß größer als die Startzeit sein!" }, false },
        { "end below start",
            [](DlgInputDaten& d) {
                d.m_fStartzeit = 50;
                d.m_fEndzeit = 40;
            },
            { "Die Endzeit muß größer als die Startzeit sein!" }, false },
        { "three wells, a fault, well 1 at 5 m",
            [&](DlgInputDaten& d) {
                dreiBohrungen(d);
                d.m_fAbstand[0] = 5;
                d.m_nStoerungen = 1;
            },
            { sieben }, false },
        { "three wells, a fault, well 2 at 6.9 m",
            [&](DlgInputDaten& d) {
                dreiBohrungen(d);
                // The limit holds for the second well too, not just for the first.
                d.m_fAbstand[1] = 6.9f;
                d.m_nStoerungen = 2;
            },
            { sieben }, false },
        { "7 m exactly does not count", // goes on to the fault check, which passes one fault
            [&](DlgInputDaten& d) {
                dreiBohrungen(d);
                // The comparison is strict: 6.9 m is refused, 7 m is not.
                d.m_fAbstand[0] = 7;
                d.m_nStoerungen = 1;
                d.m_fAbstandMess[0] = 10;
                d.m_fAbstandPuls[0] = 20;
            },
            {}, true },
        { "well 1 at 0", [](DlgInputDaten& d) { d.m_fAbstand[0] = 0; },
            { "Der Abstand zur 1.Pulsbohrung muß größer Null sein!" }, false },
        { "well 1 negative", [](DlgInputDaten& d) { d.m_fAbstand[0] = -3; },
            { "Der Abstand zur 1.Pulsbohrung muß größer Null sein!" }, false },
        { "two wells, well 2 at 0", [](DlgInputDaten& d) { d.m_nBohrungen = 2; },
            { "Der Abstand zur 2.Pulsbohrung muß größer Null sein!" }, false },
        { "three wells, well 3 at 0",
            [&](DlgInputDaten& d) {
                dreiBohrungen(d);
                // Wells 2 and 3 share one message once there are three wells; with two wells the
                // text names the second alone.
                d.m_fAbstand[2] = 0;
            },
            { "Der Abstand zur 2./3.Pulsbohrung muß größer Null sein!" }, false },
        { "five wells, well 5 at 0",
            [&](DlgInputDaten& d) {
                dreiBohrungen(d);
                d.m_nBohrungen = 5;
                // Well 4 gets a distance so that the check reaches well 5, which is still at 0.
                d.m_fAbstand[3] = 400;
            },
            { "Der Abstand der 5.Pulsbohrung muß größer Null sein!" }, false },
        { "five wells, well 5 at 0, with a fault as well",
            [&](DlgInputDaten& d) {
                dreiBohrungen(d);
                d.m_nBohrungen = 5;
                d.m_fAbstand[3] = 400;
                // Well 5 at 0 m is also nearer than 7 m, yet the expected message is the one about
                // its distance and not the one that resets the faults.
                d.m_nStoerungen = 1;
                d.m_fAbstandMess[0] = 10;
                d.m_fAbstandPuls[0] = 20;
            },
            { "Der Abstand der 5.Pulsbohrung muß größer Null sein!" }, false },
        { "well 4 loaded at -400 m: the further-wells dialog's range and message",
            [&](DlgInputDaten& d) {
                dreiBohrungen(d);
                d.m_nBohrungen = 4;
                // A negative distance for well 4 is answered with the range from 0 to 20000,
                // unlike well 1, where -3 brings the message "größer Null".
                d.m_fAbstand[3] = -400;
            },
            { Bereich("Abstand zur 4.Pulsbohrung (m)", "0", "20000") }, false },
        { "well 5 loaded at 3e38 m",
            [&](DlgInputDaten& d) {
                dreiBohrungen(d);
                d.m_nBohrungen = 5;
                d.m_fAbstand[3] = 400;
                // 3e38 is still a finite float, so only the upper limit can stop it. The field
                // name has square brackets here and round ones for well 4.
                d.m_fAbstand[4] = 3e38f;
            },
            { Bereich("Abstand zur 5.Pulsbohrung [m]", "0", "20000") }, false },
        { "well 11 at 20000 m exactly is taken",
            [&](DlgInputDaten& d) {
                dreiBohrungen(d);
                d.m_nBohrungen = 11;
                // Indices 3 to 10 are wells 4 to 11; together with the three distances set before,
                // each of the 11 wells has one.
                for (int k = 3; k < 11; ++k)
                    d.m_fAbstand[k] = 20000;
            },
            {}, true },
        { "wells beyond the count are not looked at",
            [&](DlgInputDaten& d) {
                dreiBohrungen(d);
                d.m_nBohrungen = 4;
                // Well 5 is at 0 here as well, but with a count of 4 this must not matter.
                d.m_fAbstand[3] = 400;
            },
            {}, true },
        { "empty schedule", [](DlgInputDaten& d) { d.m_arrRatenZeit.clear(); },
            { "Das Raten-Zeit-Schema ist nicht eingegeben" }, false },
        { "1000 steps: notice, then OK", [](DlgInputDaten& d) { d.m_fEndzeit = 1000; },
            { "Die Grafik wird nur für 500 Punkte,d.h.bis 500 Stunden gezeichnet\nBitte erhöhen Sie die "
              "Dauer des "
              "Zeitschtittes" },
            true },
        { "notice names start plus 500 steps, also in days",
            [](DlgInputDaten& d) {
                d.m_bTage = 1;
                d.m_fStartzeit = 10;
                d.m_fEndzeit = 2000;
                // From 10 to 2000 in steps of 2.5 are 796 steps, more than 500. The notice names
                // 10 + 500 * 2.5 = 1260.
                d.m_fZeitschritt = 2.5f;
            },
            { "Die Grafik wird nur für 500 Punkte,d.h.bis 1260 Stunden gezeichnet\nBitte erhöhen Sie die "
              "Dauer des "
              "Zeitschtittes" },
            true },
        { "500 steps exactly: no notice", [](DlgInputDaten& d) { d.m_fEndzeit = 500; }, {}, true },
        { "notice, then the schedule check refuses",
            [](DlgInputDaten& d) {
                d.m_fEndzeit = 1000;
                // The first line must belong to well 1. The notice has already been given by then,
                // so both texts are expected, in this order.
                d.m_arrRatenZeit = { "    2           100             10" };
            },
            { "Die Grafik wird nur für 500 Punkte,d.h.bis 500 Stunden gezeichnet\nBitte erhöhen Sie die "
              "Dauer des "
              "Zeitschtittes",
                "Die 1.Bohrung in Zeile 1 muß 1 heißen" },
            false },
        { "schedule check", [](DlgInputDaten& d) { d.m_arrRatenZeit.push_back("1 100"); },
            { "Zu wenig Werte in der 2.Zeile 1 100" }, false },
        { "fault data that the geometry check refuses",
            [](DlgInputDaten& d) {
                d.m_nStoerungen = 1;
                // One wrong fault distance gives two messages: the geometry check names the fault,
                // then the caller reports that the faults are set to zero. OK is refused.
                d.m_fAbstandMess[0] = 0;
                d.m_fAbstandPuls[0] = 20;
            },
            { "Der Abstand zur 1.Störung muß größer Null sein!",
                "Fehler bei den Störungsdaten!\nDie Störungsanzahl wird Null gesetzt!" },
            false },
        { "two faults, the angle is told and OK goes on",
            [](DlgInputDaten& d) {
                // The numbers form a right angle: 56 - 16 = 40 and 63 - 33 = 30 are the legs of a
                // right triangle whose long side is the well distance of 50. A changed distance
                // changes the angle in the message.
                d.m_fAbstand[0] = 50;
                d.m_nStoerungen = 2;
                d.m_fAbstandMess[0] = 16;
                d.m_fAbstandPuls[0] = 56;
                d.m_fAbstandMess[1] = 33;
                d.m_fAbstandPuls[1] = 63;
            },
            { "Der Winkel zwischen der 1.+ 2.Störung beträgt 90.00 Grad" }, true },
    };
    for (const OkFall& f : faelle)
        Pruefe(f);
}

TEST(EingabeBestaetigen, FaultCorrectionsOfTheCheckAreThrownAway)
{
    // Three faults: the check corrects p2 and p3 on its own copy and says so;
    // the data keep the values as given.
    DlgInputDaten d = Gueltig();
    // The corrected values follow from the others: 40 - 10 = 30 along one direction leaves 40
    // along the other for a well distance of 50, so p2 is 20 + 40 = 60. For p3 it is 10 + 90 - 40
    // = 60. Its message is expected although 60 was given.
    d.m_fAbstand[0] = 50;
    d.m_nStoerungen = 3;
    d.m_fAbstandMess[0] = 10;
    d.m_fAbstandPuls[0] = 40;
    d.m_fAbstandMess[1] = 20;
    d.m_fAbstandPuls[1] = 60.1f;
    d.m_fAbstandMess[2] = 90;
    d.m_fAbstandPuls[2] = 60;
    RecordingMessages m;
    ASSERT_TRUE(EingabeBestaetigen(d, m));
    EXPECT_EQ(m.texts,
        (std::vector<std::string> { "Der Abstand der Pulsbohrung von der 2.Störung wurde auf 60 korrogiert",
            "Der Abstand der Pulsbohrung von der 3.Störung wurde auf 60 korrigiert" }));
    EXPECT_EQ(d.m_fAbstandPuls[1], 60.1f);
}

TEST(OkPruefungen, SevenMetreCheckResetsTheFaultsForTheFields)
{
    DlgInputWerte w;
    // The cast assigns only the DlgInputDaten part of w; the members that DlgInputWerte adds are
    // not touched by it.
    static_cast<DlgInputDaten&>(w) = Gueltig();
    DlgInputStart(w);
    w.m_nBohrungen = 3;
    w.m_nStoerungen = 1;
    // The three single well fields are set, not the array. OkPruefungen carries them over into
    // m_fAbstand.
    w.m_fAbstand1 = 5;
    w.m_fAbstand2 = 100;
    w.m_fAbstand3 = 100;
    RecordingMessages m;
    bool zurueck = false;
    EXPECT_FALSE(OkPruefungen(w, m, zurueck));
    // The flag reports that the fault count was reset, as distinct from a refusal that changes
    // nothing.
    EXPECT_TRUE(zurueck);
    EXPECT_EQ(w.m_nStoerungen, 0);
    // The well fields became the distances although OK was refused.
    EXPECT_EQ(w.m_fAbstand[0], 5);
    // Pressing OK again goes on to the next checks.
    m.Clear();
    // The 5 m are still there, but without faults the 7 m limit no longer applies. zurueck goes in
    // as true and must come out as false, so it is written on success too.
    EXPECT_TRUE(OkPruefungen(w, m, zurueck));
    EXPECT_FALSE(zurueck);
    EXPECT_TRUE(m.texts.empty());
}

TEST(DlgInputStart, UnitLabelsKeepTheirSpacing)
{
    DlgInputWerte w;
    DlgInputStart(w);
    // The run of blanks is part of the expected label; the text for days below has different ones.
    EXPECT_EQ(w.m_strEinheitText, "(m3/Tag)   (Stunden)");
    EXPECT_EQ(w.m_strDrucktrendText, "Drucktrend (Bar/Stunde)");
    EXPECT_EQ(w.m_nZeilenAktion, 0);
    w.m_bTage = 1;
    w.m_fEndzeit = 17;
    // Setting m_bTage does not change the labels by itself; Zeiteinheit has to be called after it.
    Zeiteinheit(w);
    EXPECT_EQ(w.m_strEinheitText, "(m3/Tag)    (TAGE)  ");
    EXPECT_EQ(w.m_strEndzeitText, "Endzeit (Tage)");
    EXPECT_EQ(w.m_strStartzeitText, "Startzeit (Tage)");
    EXPECT_EQ(w.m_strZeitschrittText, "Zeitschritt (Tage)");
    EXPECT_EQ(w.m_strDrucktrendText, "Drucktrend (Bar/Tag)");
    EXPECT_EQ(w.m_fEndzeit, 17); // no value is converted
}

TEST(StoerungUebernehmen, ChangeFlagAndErrorReset)
{
    DlgInputWerte w;
    w.m_bGeaendert = 1;
    w.m_nStoerungen = 2;
    w.m_nBohrungen = 1;
    w.m_fAbstand1 = 50;
    // The state before the fault dialog. It is kept beside the result because the change flag
    // comes from comparing the two.
    const StoerungDaten gegeben = StoerungVorbereiten(w);
    EXPECT_EQ(gegeben.m_nBohrungen, 1);
    EXPECT_EQ(gegeben.m_fAbstand1, 50);

    // OK without a change replaces an earlier 1 by 0.
    StoerungDaten ergebnis = gegeben;
    StrictMessages strikt;
    StoerungUebernehmen(w, gegeben, ergebnis, true, strikt);
    EXPECT_EQ(w.m_bGeaendert, 0);

    // Index 3 is the fourth fault while the count is 2: a difference beyond the count is a change
    // as well.
    ergebnis.m_fAbstandPuls[3] = 4;
    StoerungUebernehmen(w, gegeben, ergebnis, true, strikt);
    EXPECT_EQ(w.m_bGeaendert, 1);
    EXPECT_EQ(w.m_fAbstandPuls[3], 4);

    // Cancel after a failed check: values kept, faults reset with a message.
    w.m_bGeaendert = 0;
    ergebnis.m_fAbstandPuls[3] = 9;
    // The result now differs from the start and carries the error flag, but the dialog was left
    // with Cancel. The 9 must be dropped, and the change flag stays 0 even though the fault count
    // is reset.
    ergebnis.m_bFehler = 1;
    RecordingMessages m;
    StoerungUebernehmen(w, gegeben, ergebnis, false, m);
    EXPECT_EQ(m.texts,
        (std::vector<std::string> { "Fehler bei den Abständen zur Störung.\nDie Anzahl der Störungen wird 0 "
                                    "gesetzt." }));
    EXPECT_EQ(w.m_nStoerungen, 0);
    EXPECT_EQ(w.m_fAbstandPuls[3], 4);
    EXPECT_EQ(w.m_bGeaendert, 0);
}

TEST(PulsbohrungenUebernehmen, ChangeFlagFollowsTheValues)
{
    DlgInputWerte w;
    w.m_bGeaendert = 1;
    // The eight values stand for wells 4 to 11. They equal what w holds, so the earlier 1 in the
    // flag is replaced by 0.
    float gleich[8] = { 0, 0, 0, 0, 0, 0, 0, 0 };
    PulsbohrungenUebernehmen(w, gleich);
    EXPECT_EQ(w.m_bGeaendert, 0);
    gleich[7] = 20000;
    PulsbohrungenUebernehmen(w, gleich);
    EXPECT_EQ(w.m_bGeaendert, 1);
    // Value 7 lands at index 3 + 7 = 10, the eleventh well.
    EXPECT_EQ(w.m_fAbstand[10], 20000);
}
