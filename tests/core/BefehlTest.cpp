#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/CKorvelinDoc.h"
#include "support/ScriptedInputDialog.h"
#include "support/ScriptedMessages.h"
#include "support/ZaehlendeAnsicht.h"

namespace {

// Well number, rate and the time up to which the rate holds: well 1 produces 100 m3/day until hour
// 10.
const char* const kZeile = "    1       100          10";

// A well 100 m away producing 100 m3/day for 10 hours into 10 m of 100 mD
// at 200 bar: the pressure stays well inside the kernel's range.
template <class T> void Realistisch(T& d)
{
    // A template because the document and the dialog's data both have these members;
    // FileNewThenConfirmedRuns fills the dialog's data with it.
    d.m_fEndzeit = 10;
    d.m_fStartdruck = 200;
    d.m_fMaechtigkeit = 10;
    d.m_fPermeabilitaet = 100;
    d.m_fAbstand[0] = 100;
}

class BefehlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The defaults go in first so that the values set after them stand. WhatCountsAsAChange
        // calls SetUp again for each case, so whatever a case edits has to be put back from here.
        doc.Standardwerte();
        Realistisch(doc);
        doc.m_arrRatenZeit = { kZeile };
        doc.m_strTitel = "Versuch";
        doc.SetInputDialog(&dlg);
        doc.AddView(&ansicht);
        // One line on purpose: NeuGerechnet asks for more than one, so the marker can't pass for a
        // new report.
        doc.m_arrErgebnis = TextLines { "alter Bericht" };
    }

    // The dialog confirms after applying the edit.
    void Ok(std::function<void(DlgInputDaten&)> edit)
    {
        // The edit is captured by value because the script is run later by the command, when the
        // parameter of Ok no longer exists.
        dlg.aktion = [edit](DlgInputDaten& d) {
            edit(d);
            return true;
        };
    }

    bool NeuGerechnet() const
    {
        // The size is tested first, so an empty report gives false instead of reading a line that
        // isn't there.
        return doc.m_arrErgebnis.size() > 1 && doc.m_arrErgebnis[0] == "TESTSIMULATION";
    }

    RecordingMessages messages;
    CKorvelinDoc doc { messages };
    ScriptedInputDialog dlg;
    ZaehlendeAnsicht ansicht;
};

} // namespace

TEST_F(BefehlTest, TheDialogGetsACopyOfTheRecord)
{
    doc.m_arrMesswerte = { "1 2", "3 4" };
    doc.m_fStartdruck = 210;
    doc.m_fKompressibilitaet = 1.5f;
    doc.m_nBohrungen = 11;
    // Distances 10, 20 and so on up to 120, so a shifted index would show: element 10, the
    // eleventh well, has to arrive as 110.
    for (int i = 0; i < 12; ++i)
        doc.m_fAbstand[i] = 10.0f * (i + 1);
    doc.m_bTage = 1;
    doc.m_bDetail = 1;
    doc.m_nStoerungen = 2;
    doc.m_nAusgabe = 3;
    for (int k = 0; k < 4; ++k) {
        doc.m_fAbstandPuls[k] = 1.0f + k;
        doc.m_fAbstandMess[k] = 5.0f + k;
    }
    // No script is set, so the dialog cancels; what counts here is the data it was given.
    doc.OnDataChange();
    const DlgInputDaten& g = dlg.gesehen;
    EXPECT_EQ(g.m_arrRatenZeit, std::vector<std::string> { kZeile });
    EXPECT_EQ(g.m_arrMesswerte, (std::vector<std::string> { "1 2", "3 4" }));
    EXPECT_EQ(g.m_fStartdruck, 210.0f);
    EXPECT_EQ(g.m_fEndzeit, 10.0f);
    EXPECT_EQ(g.m_fPorositaet, 0.2f);
    EXPECT_EQ(g.m_fKompressibilitaet, 1.5f);
    EXPECT_EQ(g.m_nBohrungen, 11);
    EXPECT_EQ(g.m_fAbstand[0], 10.0f);
    EXPECT_EQ(g.m_fAbstand[10], 110.0f);
    EXPECT_EQ(g.m_bTage, 1);
    EXPECT_EQ(g.m_bDetail, 1);
    EXPECT_EQ(g.m_nStoerungen, 2);
    EXPECT_EQ(g.m_strTitel, "Versuch");
    EXPECT_EQ(g.m_nAusgabe, 3);
    EXPECT_EQ(g.m_fAbstandPuls[3], 4.0f);
    EXPECT_EQ(g.m_fAbstandMess[3], 8.0f);
    // The change flag is handed over cleared. A dialog that sets it forces a change even if the
    // values are equal, see "the dialog's change flag" below.
    EXPECT_EQ(g.m_bGeaendert, 0);
}

TEST_F(BefehlTest, CancelChangesNothing)
{
    // Edits first and then cancels, which proves that the dialog works on a copy: 99 must not
    // reach the record's end time of 10.
    dlg.aktion = [](DlgInputDaten& d) {
        d.m_fEndzeit = 99;
        d.m_arrRatenZeit.clear();
        return false;
    };
    // Set beforehand because a confirmed dialog writes this flag; a 1 that is still there shows
    // that the cancel left before that.
    doc.m_bNeuRechnen = 1;
    doc.OnDataChange();
    EXPECT_EQ(dlg.aufrufe, 1);
    EXPECT_EQ(doc.m_fEndzeit, 10.0f);
    EXPECT_EQ(doc.m_arrRatenZeit, std::vector<std::string> { kZeile });
    EXPECT_EQ(doc.m_bNeuRechnen, 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_arrErgebnis[0], "alter Bericht");
    EXPECT_EQ(ansicht.updates, 0);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(BefehlTest, WithoutADialogItIsACancel)
{
    doc.SetInputDialog(nullptr);
    doc.OnDataChange();
    EXPECT_EQ(doc.m_arrErgebnis[0], "alter Bericht");
    EXPECT_EQ(ansicht.updates, 0);
}

TEST_F(BefehlTest, OkWithoutAChangeStillRuns)
{
    // Both starting states are needed: an OK without a change must neither set the modified flag
    // nor clear it.
    for (const bool vorher : { false, true }) {
        SCOPED_TRACE(vorher);
        doc.SetModifiedFlag(vorher);
        // Starts at 1 so that the expected 0 must have been written by the command.
        doc.m_bNeuRechnen = 1;
        ansicht.updates = 0;
        doc.m_arrErgebnis = TextLines { "alter Bericht" };
        Ok([](DlgInputDaten&) {});
        doc.OnDataChange();
        EXPECT_EQ(doc.m_bNeuRechnen, 0);
        EXPECT_EQ(doc.IsModified(), vorher);
        EXPECT_TRUE(NeuGerechnet());
        EXPECT_EQ(ansicht.updates, 1);
        EXPECT_TRUE(messages.texts.empty());
    }
}

TEST_F(BefehlTest, WhatCountsAsAChange)
{
    // One edit per case. The last member tells whether it counts as a change, which sets
    // m_bNeuRechnen and the modified flag; edits that don't count are still taken over and still
    // followed by a run.
    struct Fall {
        const char* was;
        std::function<void(DlgInputDaten&)> edit;
        bool aenderung;
    };
    const Fall faelle[] = {
        { "start time", [](DlgInputDaten& d) { d.m_fStartzeit = 1; }, true },
        { "end time", [](DlgInputDaten& d) { d.m_fEndzeit = 11; }, true },
        { "time step", [](DlgInputDaten& d) { d.m_fZeitschritt = 0.5f; }, true },
        { "initial pressure", [](DlgInputDaten& d) { d.m_fStartdruck = 201; }, true },
        { "trend", [](DlgInputDaten& d) { d.m_fDrucktrend = 0.1f; }, true },
        { "volume factor", [](DlgInputDaten& d) { d.m_fFormationsvolumenfaktor = 1.1f; }, true },
        { "thickness", [](DlgInputDaten& d) { d.m_fMaechtigkeit = 2; }, true },
        { "permeability", [](DlgInputDaten& d) { d.m_fPermeabilitaet = 2; }, true },
        { "viscosity", [](DlgInputDaten& d) { d.m_fViskositaet = 2; }, true },
        { "porosity, by one ulp", [](DlgInputDaten& d) { d.m_fPorositaet = std::nextafter(0.2f, 1.0f); },
            true },
        { "compressibility", [](DlgInputDaten& d) { d.m_fKompressibilitaet = 2; }, true },
        { "days", [](DlgInputDaten& d) { d.m_bTage = 1; }, true },
        { "well count",
            [](DlgInputDaten& d) {
                // A second well needs its own schedule line as well. With the count alone the run
                // would report that the schedule has fewer wells than entered, and this test
                // expects no message.
                d.m_nBohrungen = 2;
                d.m_fAbstand[1] = 50;
                d.m_arrRatenZeit.push_back("    2 10 10");
            },
            true },
        { "distance of well 1", [](DlgInputDaten& d) { d.m_fAbstand[0] = 101; }, true },
        { "distance of well 2", [](DlgInputDaten& d) { d.m_fAbstand[1] = 1; }, true },
        { "distance of well 3", [](DlgInputDaten& d) { d.m_fAbstand[2] = 1; }, true },
        { "fault count",
            [](DlgInputDaten& d) {
                // It is the count that makes this a change; the case "fault distances alone"
                // expects that distances without it don't.
                d.m_nStoerungen = 1;
                d.m_fAbstandPuls[0] = 50;
                d.m_fAbstandMess[0] = 60;
            },
            true },
        { "the dialog's change flag", [](DlgInputDaten& d) { d.m_bGeaendert = 1; }, true },
        { "detail", [](DlgInputDaten& d) { d.m_bDetail = 1; }, false },
        { "output interval", [](DlgInputDaten& d) { d.m_nAusgabe = 1; }, false },
        { "title", [](DlgInputDaten& d) { d.m_strTitel = "anders"; }, false },
        { "distance of well 4", [](DlgInputDaten& d) { d.m_fAbstand[3] = 1; }, false },
        { "distance of well 11", [](DlgInputDaten& d) { d.m_fAbstand[10] = 1; }, false },
        { "fault distances alone",
            [](DlgInputDaten& d) {
                d.m_fAbstandPuls[2] = 5;
                d.m_fAbstandMess[3] = 6;
            },
            false },
        { "schedule lines alone",
            [](DlgInputDaten& d) { d.m_arrRatenZeit = { "    1       200          10" }; }, false },
        { "measured lines alone", [](DlgInputDaten& d) { d.m_arrMesswerte = { "1 1" }; }, false },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        SetUp();
        // Cleared so that a set flag afterwards comes from this case and not from the one before.
        doc.SetModifiedFlag(false);
        Ok(f.edit);
        DlgInputDaten erwartet;
        // The expectation is built before the command, from the same record and with the same edit
        // that the dialog will apply.
        doc.InDialogKopieren(erwartet);
        f.edit(erwartet);
        messages.Clear();
        doc.OnDataChange();
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(doc.m_bNeuRechnen, f.aenderung ? 1 : 0);
        EXPECT_EQ(doc.IsModified(), f.aenderung);
        EXPECT_TRUE(NeuGerechnet());
        // Copied back whether it counted or not.
        DlgInputDaten zurueck;
        doc.InDialogKopieren(zurueck);
        EXPECT_EQ(zurueck.m_fPorositaet, erwartet.m_fPorositaet);
        EXPECT_EQ(zurueck.m_bDetail, erwartet.m_bDetail);
        EXPECT_EQ(zurueck.m_nAusgabe, erwartet.m_nAusgabe);
        EXPECT_EQ(zurueck.m_strTitel, erwartet.m_strTitel);
        EXPECT_EQ(zurueck.m_nBohrungen, erwartet.m_nBohrungen);
        EXPECT_EQ(zurueck.m_nStoerungen, erwartet.m_nStoerungen);
        EXPECT_EQ(zurueck.m_arrRatenZeit, erwartet.m_arrRatenZeit);
        EXPECT_EQ(zurueck.m_arrMesswerte, erwartet.m_arrMesswerte);
        // The run clears the distances beyond the entered wells.
        for (int i = 0; i < erwartet.m_nBohrungen; ++i)
            EXPECT_EQ(zurueck.m_fAbstand[i], erwartet.m_fAbstand[i]) << i;
        // All four pairs are compared whatever the fault count: unlike the well distances, they
        // survive the run even with no fault entered.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(zurueck.m_fAbstandPuls[k], erwartet.m_fAbstandPuls[k]) << k;
            EXPECT_EQ(zurueck.m_fAbstandMess[k], erwartet.m_fAbstandMess[k]) << k;
        }
    }
}

TEST(EingabeGeaendert, ComparesAsNotEqualDoes)
{
    // Exactly, as != compares floats: a NaN differs from itself, -0 equals 0.
    KorvelinEingabe vorher;
    // Copying keeps the NaN, so the two records hold the same content and still count as
    // different.
    vorher.m_fPorositaet = std::nanf("");
    KorvelinEingabe nachher = vorher;
    EXPECT_TRUE(EingabeGeaendert(vorher, nachher));
    // Both get an ordinary value again, otherwise the NaN would decide the following checks too.
    vorher.m_fPorositaet = nachher.m_fPorositaet = 0.2f;
    nachher.m_fStartzeit = -0.0f;
    EXPECT_FALSE(EingabeGeaendert(vorher, nachher));
    // The smallest step above zero, so there is no tolerance. Index 2 is the last distance that
    // counts; the cases above expect no change for well 4.
    nachher.m_fAbstand[2] = std::nextafter(0.0f, 1.0f);
    EXPECT_TRUE(EingabeGeaendert(vorher, nachher));
}

TEST_F(BefehlTest, TheNewReportUsesTheNewOutputInterval)
{
    doc.m_fEndzeit = 20;
    Ok([](DlgInputDaten& d) { d.m_nAusgabe = 1; });
    doc.OnDataChange();
    // Kept now because the next run replaces the report. Interval 1 prints more of the times up to
    // 20 than interval 10, so the second report must be shorter.
    const size_t jedeZeile = doc.m_arrErgebnis.size();
    Ok([](DlgInputDaten& d) { d.m_nAusgabe = 10; });
    doc.OnDataChange();
    EXPECT_GT(jedeZeile, doc.m_arrErgebnis.size());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(BefehlTest, ScheduleAndMeasuredLinesComeBackLikeThis)
{
    // No schedule lines in the dialog: the record keeps its own.
    doc.m_arrMesswerte = { "1 1", "2 2", "3 3" };
    Ok([](DlgInputDaten& d) {
        d.m_arrRatenZeit.clear();
        // Emptied measured lines are taken over as a deletion, unlike the schedule lines emptied
        // just before.
        d.m_arrMesswerte.clear();
    });
    doc.OnDataChange();
    EXPECT_EQ(doc.m_arrRatenZeit, std::vector<std::string> { kZeile });
    EXPECT_TRUE(doc.m_arrMesswerte.empty());
    EXPECT_TRUE(NeuGerechnet());
    EXPECT_EQ(doc.m_bMesswerte, 0);
}

TEST_F(BefehlTest, NoScheduleAnywhere)
{
    // Neither the record nor the dialog has a schedule now, so there is nothing to fall back on
    // and the run is refused with a message.
    doc.m_arrRatenZeit.clear();
    Ok([](DlgInputDaten& d) {
        d.m_fEndzeit = 30;
        d.m_strTitel = "neu";
    });
    doc.OnDataChange();
    EXPECT_EQ(messages.texts, std::vector<std::string> { "Das Raten-Zeit-Schema ist nicht eingegeben" });
    // The input is taken over before the schedule is checked: end time, title and modified flag
    // are new although the old report stays and no view is told.
    EXPECT_EQ(doc.m_fEndzeit, 30.0f);
    EXPECT_EQ(doc.m_strTitel, "neu");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_arrErgebnis[0], "alter Bericht");
    EXPECT_EQ(ansicht.updates, 0);
}

TEST_F(BefehlTest, FileNewResetsInPlaceAndKeepsTheReport)
{
    doc.m_arrMesswerte = { "1 1", "2 2", "3 3" };
    doc.m_fPorositaet = 0.3f;
    doc.m_nAusgabe = 2;
    doc.SetPathName("/x/alt.kor");
    doc.SetModifiedFlag(true);
    // The reset comes before the dialog, and the cancel doesn't bring the old data back.
    doc.OnFileNew(); // the dialog cancels
    ASSERT_EQ(dlg.aufrufe, 1);
    EXPECT_TRUE(dlg.gesehen.m_arrRatenZeit.empty());
    EXPECT_TRUE(dlg.gesehen.m_arrMesswerte.empty());
    EXPECT_EQ(dlg.gesehen.m_fPorositaet, 0.2f);
    EXPECT_EQ(dlg.gesehen.m_nAusgabe, 10);
    EXPECT_EQ(dlg.gesehen.m_nBohrungen, 1);
    EXPECT_EQ(dlg.gesehen.m_strTitel, "");
    EXPECT_TRUE(doc.m_arrRatenZeit.empty());
    EXPECT_TRUE(doc.m_arrMesswerte.empty());
    EXPECT_EQ(doc.m_fAbstand[0], 0.0f);
    EXPECT_EQ(doc.m_arrErgebnis.ToVector(), std::vector<std::string> { "alter Bericht" });
    EXPECT_EQ(doc.GetPathName(), "/x/alt.kor");
    // The title is the last part of the kept path, so "/x/alt.kor" gives "alt.kor".
    EXPECT_EQ(doc.GetTitle(), "alt.kor");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ansicht.updates, 0);
}

TEST_F(BefehlTest, FileNewThenConfirmedRuns)
{
    // The reset has left a distance of 0 and no schedule, so the dialog has to supply both before
    // a run is possible.
    Ok([](DlgInputDaten& d) {
        Realistisch(d);
        d.m_arrRatenZeit = { kZeile };
    });
    doc.OnFileNew();
    EXPECT_TRUE(NeuGerechnet());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ansicht.updates, 1);
}
