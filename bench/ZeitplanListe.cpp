// Opening a document with a long schedule in the window: from reading the
// file until the input dialog has shown its list, for 10^4, 10^5 and 10^6
// lines (the reader's limit). Filling the list must grow with the lines, not
// with their square. Offscreen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <cstdio>
#include <functional>
#include <string>

#include "BenchHilfen.h"
#include "core/CKorvelinDoc.h"
#include "dialogs/Schemaeditor.h"
#include "dialogs/qt/DlgInput.h"
#include "dialogs/qt/QtInputDialog.h"

namespace {

// A valid test of one well whose schedule has n lines.
std::string DokumentSchreiben(int64_t n)
{
    StilleMeldungen still;
    CKorvelinDoc doc(still);
    doc.OnNewDocument();
    doc.m_fEndzeit = 100;
    doc.m_fZeitschritt = 1;
    doc.m_fStartdruck = 100;
    doc.m_fFormationsvolumenfaktor = 1;
    doc.m_fMaechtigkeit = 10;
    doc.m_fPermeabilitaet = 100;
    doc.m_fViskositaet = 1;
    doc.m_fPorositaet = 0.2f;
    doc.m_fKompressibilitaet = 1;
    doc.m_nBohrungen = 1;
    doc.m_nAusgabe = 10;
    doc.m_fAbstand[0] = 100;
    doc.m_arrRatenZeit.clear();
    for (int64_t i = 0; i < n; ++i)
        doc.m_arrRatenZeit.push_back(
            SchemaZeile(1, 100.0f - static_cast<float>(i % 7), static_cast<float>(i + 1)));
    const std::string pfad
        = QDir::temp().filePath(QStringLiteral("korvelin-bench-zeitplan-%1.kor").arg(n)).toStdString();
    if (!doc.OnSaveDocument(pfad))
        return {};
    return pfad;
}

void Oeffnen(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const std::string pfad = DokumentSchreiben(n);
    if (pfad.empty()) {
        state.SkipWithError("document not written");
        return;
    }
    StilleMeldungen still;
    int gezeigt = 0;
    for (auto _ : state) {
        CKorvelinDoc doc(still);
        QtInputDialog eingabe(still);
        // Shown and painted once, then cancelled: the user sees the dialog.
        eingabe.m_zeigen = [&](DlgInput& dlg) {
            dlg.show();
            QImage bild(dlg.size(), QImage::Format_ARGB32_Premultiplied);
            dlg.render(&bild);
            gezeigt += dlg.m_lbRatenZeit->count() == n ? 1 : 0;
            dlg.reject();
            return dlg.result();
        };
        doc.SetInputDialog(&eingabe);
        benchmark::DoNotOptimize(doc.OnOpenDocument(pfad));
        QCoreApplication::processEvents();
    }
    if (gezeigt != static_cast<int>(state.iterations()))
        state.SkipWithError("the list did not show every line");
    std::remove(pfad.c_str());
}

} // namespace

void ZeitplanRegistrieren()
{
    for (int64_t n : { 10000, 100000, 1000000 })
        benchmark::RegisterBenchmark(("Zeitplan/oeffnen/" + std::to_string(n)).c_str(), Oeffnen)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

void ZeitplanZusammenfassen(const std::function<double(const std::string&)>& zeit)
{
    const std::vector<double> t
        = Zeiten(zeit, { "Zeitplan/oeffnen/10000", "Zeitplan/oeffnen/100000", "Zeitplan/oeffnen/1000000" });
    if (t.empty())
        return;
    const double a = t[0], b = t[1], c = t[2];
    std::printf(
        "\nDokument mit langem Raten-Zeit-Schema öffnen, bis der Eingabedialog die Liste zeigt: "
        "10^4 Zeilen %.0f ms, 10^5 %.0f ms (%.1f x), 10^6 %.0f ms (%.1f x; linear wäre 10 x und 100 x)\n",
        a * 1e3, b * 1e3, b / a, c * 1e3, c / a);
}
