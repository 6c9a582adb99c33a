// Large inputs finish and take memory in proportion to what they hold: a run
// of a million steps with a report line for each, the 77 wells of four faults
// with ten rate changes, a million measured lines, an aus.txt of a million
// lines. No timing is asserted.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "core/CKorvelinDoc.h"
#include "dialogs/EingabePruefung.h"
#include "dialogs/Messwertdatei.h"
#include "platform/Format.h"
#include "support/ScriptedInputDialog.h"
#include "support/ScriptedMessages.h"
#include "support/Testdaten.h"

namespace {

void EineBohrung(CKorvelinDoc& d)
{
    d.OnNewDocument();
    Rechenbeispiel(d);
    d.m_arrRatenZeit.push_back("    1             0             20");
}

size_t Zeilenbytes(const TextLines& t)
{
    size_t n = 0;
    for (size_t i = 0; i < t.size(); ++i)
        n += t[i].size();
    return n;
}

TEST(RobustGross, AMillionStepsWithALineEach)
{
    RecordingMessages m;
    CKorvelinDoc doc(m);
    EineBohrung(doc);
    doc.m_fEndzeit = 1000;
    doc.m_fZeitschritt = 0.001f;
    ScriptedInputDialog ok(Bestaetigend(m));
    doc.SetInputDialog(&ok);
    doc.OnDataChange();
    ASSERT_TRUE(ok.antwort);
    EXPECT_EQ(m.texts.size(), 1u); // the dialog's note that the graph holds 500 points

    const size_t n = doc.m_arrErgebnis.size();
    EXPECT_GT(n, 990000u);
    EXPECT_LT(n, 1010000u);
    EXPECT_EQ(doc.m_arrErgebnis[n - 4], "    BERECHNUNG ABGESCHLOSSEN");
    EXPECT_EQ(doc.m_MaxWerte, 500);
    // The report is one buffer of its characters and one offset per line.
    EXPECT_LE(doc.m_arrErgebnis.MemoryBytes(), 2 * (Zeilenbytes(doc.m_arrErgebnis) + 8 * n));

    // aus.txt of a million lines: written whole, read back to its first 1000
    // pieces.
    char muster[] = "/tmp/korvelin-gross-XXXXXX";
    ASSERT_NE(mkdtemp(muster), nullptr);
    char alt[4096];
    ASSERT_NE(getcwd(alt, sizeof alt), nullptr);
    ASSERT_EQ(chdir(muster), 0);
    m.Clear();
    doc.OnErgebnisseSpeichern();
    EXPECT_EQ(m.texts, std::vector<std::string> { "Die Ergebnisse sind in die Datei aus.txt geschrieben!" });
    std::ifstream aus("aus.txt", std::ios::binary | std::ios::ate);
    EXPECT_EQ(
        static_cast<size_t>(aus.tellg()), Zeilenbytes(doc.m_arrErgebnis) + n + doc.GetTitle().size() + 1);
    const std::string letzte = doc.m_arrErgebnis.at(n - 1);
    m.Clear();
    doc.OnErgebnisseEinlesen();
    EXPECT_EQ(m.texts, std::vector<std::string> { "1000 Zeilen wurden eingelesen" });
    EXPECT_EQ(doc.m_arrErgebnis.size(), 1000u);
    EXPECT_EQ(doc.m_arrErgebnis[0], doc.GetTitle());
    std::remove("aus.txt");
    ASSERT_EQ(chdir(alt), 0);
    rmdir(muster);
}

// Four faults give 76 image wells; every step sums 77 wells of ten entries.
// Ten thousand steps keep the test short; the work per step is the largest
// the record allows with one pulse well.
TEST(RobustGross, FourFaultsWithTenRateChanges)
{
    RecordingMessages m;
    CKorvelinDoc doc(m);
    EineBohrung(doc);
    doc.m_fZeitschritt = 0.5f;
    doc.m_fEndzeit = 5000;
    doc.m_fAbstand[0] = 500;
    doc.m_nStoerungen = 4;
    const float mess[4] = { 100, 200, 900, 800 }, puls[4] = { 400, 600, 600, 400 };
    std::copy(mess, mess + 4, doc.m_fAbstandMess);
    std::copy(puls, puls + 4, doc.m_fAbstandPuls);
    doc.m_arrRatenZeit.clear();
    for (int k = 1; k <= 10; ++k)
        doc.m_arrRatenZeit.push_back(Format("1 %d %d", k == 10 ? 0 : (k % 2 ? 100 : -100), 10 * k));
    ScriptedInputDialog ok(Bestaetigend(m));
    doc.SetInputDialog(&ok);
    doc.OnDataChange();
    ASSERT_TRUE(ok.antwort);
    EXPECT_EQ(doc.m_nSpiegelbohrungen, 76);
    const size_t n = doc.m_arrErgebnis.size();
    ASSERT_GT(n, 10000u);
    EXPECT_EQ(doc.m_arrErgebnis[n - 4], "    BERECHNUNG ABGESCHLOSSEN");
    EXPECT_EQ(doc.m_nBohrungen, 1);
    EXPECT_EQ(doc.m_MaxWerte, 500);
}

TEST(RobustGross, AMillionMeasuredLines)
{
    char muster[] = "/tmp/korvelin-mess-XXXXXX";
    ASSERT_NE(mkdtemp(muster), nullptr);
    const std::string pfad = std::string(muster) + "/mess.txt";
    {
        std::ofstream f(pfad, std::ios::binary);
        f << "Zeit Druck\n";
        for (int i = 1; i <= 1000000; ++i)
            f << i << ".25 " << 100 - i * 1e-5 << "\n";
    }
    RecordingMessages m;
    MesswertdateiErgebnis e = MesswertdateiLesen(pfad, m);
    std::remove(pfad.c_str());
    rmdir(muster);
    EXPECT_EQ(m.texts, std::vector<std::string> { pfad + " wird geöffnet" });
    ASSERT_EQ(e.zeilen.size(), 1000000u);
    EXPECT_EQ(e.status, "1000000 Zeilen wurden eingelesen");
    EXPECT_EQ(e.zeilen.back(), "1000000.25 90");
    size_t speicher = e.zeilen.capacity() * sizeof(std::string);
    for (const std::string& z : e.zeilen)
        speicher += z.capacity() + 1;
    EXPECT_LT(speicher, 100u * e.zeilen.size());

    // The run draws 500 of them over the whole record.
    CKorvelinDoc doc(m);
    EineBohrung(doc);
    doc.m_fEndzeit = 20;
    doc.m_fZeitschritt = 1;
    ScriptedInputDialog ok([&](DlgInputDaten& d) {
        d.m_arrMesswerte = std::move(e.zeilen);
        return EingabeBestaetigen(d, m);
    });
    doc.SetInputDialog(&ok);
    m.Clear();
    doc.OnDataChange();
    ASSERT_TRUE(ok.antwort);
    EXPECT_EQ(m.texts,
        std::vector<std::string> {
            "Es werden in der Grafik 500 von 1000000 Punkten gezeichnet, über die ganze Meßzeit verteilt." });
    EXPECT_EQ(doc.m_arrMesswerte.size(), 1000000u);
    EXPECT_EQ(doc.m_Max3Werte, 500);
    EXPECT_EQ(doc.m_fXMess[0], 1.25f);
    EXPECT_EQ(doc.m_fXMess[499], 1000000.25f);
}

} // namespace
