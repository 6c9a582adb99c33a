// The run through a LaufAusfuehrung: on a copy of the record, its messages
// shown after it in their order, nothing taken over when it was cancelled.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CKorvelinDoc.h"
#include "platform/LaufAusfuehrung.h"
#include "support/ScriptedInputDialog.h"
#include "support/ScriptedMessages.h"
#include "support/Testdaten.h"
#include "support/ZaehlendeAnsicht.h"

namespace {

// Runs at once; cancels from the start when asked to (the window's
// cancelling during a run is tested with the window, tests/qt/LaufTest.cpp).
class SkriptAusfuehrung : public LaufAusfuehrung {
public:
    bool vorherAbbrechen = false;
    int aufrufe = 0;
    double letzterFortschritt = -1;

    bool Ausfuehren(const std::function<void(LaufSteuerung&)>& arbeit) override
    {
        ++aufrufe;
        LaufSteuerung s;
        if (vorherAbbrechen)
            s.Abbrechen();
        arbeit(s);
        letzterFortschritt = s.Fortschritt();
        return !s.Abgebrochen();
    }
};

class BerechnungLauf : public ::testing::Test {
protected:
    RecordingMessages msg;
    CKorvelinDoc doc { msg };
    ZaehlendeAnsicht ansicht;

    void SetUp() override
    {
        doc.Standardwerte();
        Rechenbeispiel(doc);
        doc.m_fEndzeit = 50;
        doc.m_fZeitschritt = 0.5f;
        // Two wells entered, one in the schedule: a message of the run.
        doc.m_nBohrungen = 2;
        doc.m_fAbstand[1] = 200;
        doc.m_arrRatenZeit = { "1 100 10", "1 0 20" };
        doc.AddView(&ansicht);
    }
    void TearDown() override { doc.RemoveView(&ansicht); }
};

} // namespace

TEST_F(BerechnungLauf, WithoutHookTheRunHappensInPlace)
{
    EXPECT_TRUE(doc.BerechnungAusfuehren());
    EXPECT_EQ(msg.texts.size(), 1u);
    EXPECT_EQ(ansicht.updates, 1);
    EXPECT_GT(doc.m_arrErgebnis.size(), 100u);
}

TEST_F(BerechnungLauf, HookKeepsTheLinesARunDoesNotRead)
{
    // More lines than a run reads: the run's copy takes the first ones only,
    // the document keeps them all and gets the report of a run in place.
    for (int i = 2; i < KorvelinRecord::kMaxSchema + 50; ++i)
        doc.m_arrRatenZeit.push_back("1 " + std::to_string(i % 2 * 100) + " " + std::to_string(20 + i));
    const std::vector<std::string> schema = doc.m_arrRatenZeit;
    RecordingMessages direktMsg;
    CKorvelinDoc direkt(direktMsg);
    static_cast<KorvelinRecord&>(direkt) = doc;
    direkt.Berechnung();

    SkriptAusfuehrung a;
    doc.SetLaufAusfuehrung(&a);
    EXPECT_TRUE(doc.BerechnungAusfuehren());
    EXPECT_EQ(doc.m_arrRatenZeit, schema);
    EXPECT_EQ(doc.m_arrErgebnis, direkt.m_arrErgebnis);
    EXPECT_EQ(msg.texts, direktMsg.texts);
}

TEST_F(BerechnungLauf, HookGivesTheRecordOfARunInPlace)
{
    RecordingMessages direktMsg;
    CKorvelinDoc direkt(direktMsg);
    static_cast<KorvelinRecord&>(direkt) = doc;
    direkt.Berechnung();

    SkriptAusfuehrung a;
    doc.SetLaufAusfuehrung(&a);
    EXPECT_TRUE(doc.BerechnungAusfuehren());
    EXPECT_EQ(a.aufrufe, 1);
    EXPECT_EQ(doc.m_arrErgebnis, direkt.m_arrErgebnis);
    EXPECT_TRUE(std::equal(std::begin(doc.m_fY), std::end(doc.m_fY), std::begin(direkt.m_fY)));
    EXPECT_EQ(doc.m_MaxWerte, direkt.m_MaxWerte);
    EXPECT_EQ(doc.m_nBohrungen, 2); // the entered count, restored
    EXPECT_EQ(doc.m_fAbstand[1], 200.0f);
    EXPECT_EQ(msg.texts, direktMsg.texts); // shown afterwards, in their order
    EXPECT_EQ(ansicht.updates, 1);
    EXPECT_EQ(a.letzterFortschritt, 1.0);
    EXPECT_EQ(doc.GetLaufSteuerung(), nullptr);
}

TEST_F(BerechnungLauf, CancelledRunChangesNothing)
{
    doc.Berechnung(); // a previous report and graph
    msg.Clear();
    const KorvelinRecord vorher = doc;
    doc.m_fEndzeit = 60; // the confirmed input of the new run
    doc.SetModifiedFlag(true);

    {
        SkriptAusfuehrung a;
        a.vorherAbbrechen = true;
        doc.SetLaufAusfuehrung(&a);
        EXPECT_FALSE(doc.BerechnungAusfuehren());
        EXPECT_EQ(doc.m_arrErgebnis, vorher.m_arrErgebnis);
        EXPECT_TRUE(std::equal(std::begin(doc.m_fX), std::end(doc.m_fX), std::begin(vorher.m_fX)));
        EXPECT_EQ(doc.m_MaxWerte, vorher.m_MaxWerte);
        EXPECT_EQ(doc.m_fEndzeit, 60.0f);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(msg.texts.empty()); // the run's messages are dropped too
        EXPECT_EQ(ansicht.updates, 0);
    }
}

TEST_F(BerechnungLauf, OnDataChangeRunsThroughTheHook)
{
    ScriptedInputDialog dialog([](DlgInputDaten& d) {
        d.m_fEndzeit = 30;
        return true;
    });
    SkriptAusfuehrung a;
    a.vorherAbbrechen = true;
    doc.SetInputDialog(&dialog);
    doc.SetLaufAusfuehrung(&a);
    doc.OnDataChange();
    EXPECT_EQ(a.aufrufe, 1);
    EXPECT_EQ(doc.m_fEndzeit, 30.0f); // taken over, although the run was cancelled
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.m_arrErgebnis.empty());
}
