// Painting the text view with a short and with a very long report: the time
// of one paint must not grow with the report (only the visible lines are
// drawn). Offscreen, into an image of the view's size.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "BenchHilfen.h"
#include "core/CKorvelinDoc.h"
#include "platform/Format.h"
#include "views/qt/CKorvelinView.h"

namespace {

void Malen(benchmark::State& state)
{
    const int64_t zeilen = state.range(0);
    StilleMeldungen still;
    CKorvelinDoc doc(still);
    doc.m_arrErgebnis.reserve(static_cast<size_t>(zeilen), static_cast<size_t>(zeilen) * 18);
    for (int64_t i = 0; i < zeilen; ++i)
        doc.m_arrErgebnis.push_back(Format("  %6.1f %9.3f", 0.01 * static_cast<double>(i), 200.0 - 1e-6 * i));
    CKorvelinView view(doc);
    view.resize(800, 600);
    view.OnInitialUpdate();
    // The middle of the report.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    QImage bild(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.viewport()->render(&bild);
        benchmark::DoNotOptimize(bild.constBits());
    }
}

} // namespace

void MalenRegistrieren()
{
    benchmark::RegisterBenchmark("Malen/10", Malen)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
    // A report that fills the view: what any longer one paints.
    benchmark::RegisterBenchmark("Malen/1000", Malen)
        ->Arg(1000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Malen/1000000", Malen)
        ->Arg(1000000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
