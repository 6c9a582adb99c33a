// The batch input on a document: the schedule goes to the dialog and back
// (no copy of a long schedule), and the document keeps all of it, confirmed
// or refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CKorvelinDoc.h"
#include "dialogs/BatchEingabe.h"
#include "platform/Format.h"
#include "support/ScriptedMessages.h"
#include "support/Testdaten.h"

namespace {

// More lines than a run reads (KorvelinRecord::kMaxSchema).
std::vector<std::string> LangesSchema()
{
    std::vector<std::string> z;
    for (int i = 0; i < 150; ++i)
        z.push_back(Format("    1    %10g   %12g", i % 2 == 0 ? 100.0 : 0.0, 0.5 * (i + 1)));
    return z;
}

void Vorbereiten(CKorvelinDoc& doc)
{
    DlgInputDaten d;
    GueltigeEingabe(d);
    static_cast<KorvelinEingabe&>(doc) = d;
    doc.m_arrRatenZeit = LangesSchema();
}

} // namespace

TEST(BatchEingabe, ConfirmedKeepsTheWholeScheduleAndRunsAsInPlace)
{
    RecordingMessages m;
    CKorvelinDoc doc(m);
    Vorbereiten(doc);
    RecordingMessages direktM;
    CKorvelinDoc direkt(direktM);
    static_cast<KorvelinRecord&>(direkt) = doc;
    direkt.Berechnung();

    BatchEingabe eingabe(m);
    doc.SetInputDialog(&eingabe);
    doc.OnDataChange();
    EXPECT_TRUE(eingabe.WurdeGezeigt());
    EXPECT_FALSE(eingabe.Abgelehnt());
    EXPECT_EQ(doc.m_arrRatenZeit, LangesSchema());
    EXPECT_GT(doc.m_arrErgebnis.size(), 100u);
    EXPECT_EQ(doc.m_arrErgebnis, direkt.m_arrErgebnis);
    EXPECT_EQ(m.texts, direktM.texts);
}

TEST(BatchEingabe, RefusedKeepsTheWholeSchedule)
{
    RecordingMessages m;
    CKorvelinDoc doc(m);
    Vorbereiten(doc);
    doc.m_fEndzeit = 0; // not after the start
    BatchEingabe eingabe(m);
    doc.SetInputDialog(&eingabe);
    doc.OnDataChange();
    EXPECT_TRUE(eingabe.Abgelehnt());
    EXPECT_EQ(doc.m_arrRatenZeit, LangesSchema());
    EXPECT_EQ(m.texts, std::vector<std::string> { "Die Endzeit muß größer als die Startzeit sein!" });
}
