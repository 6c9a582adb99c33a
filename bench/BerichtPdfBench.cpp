// The report as printed pages against the report's own text: the PDF writer
// of its own, the pages through Qt's PDF engine (text layout and font
// embedding for every line, as the print path does) and the plain text as
// aus.txt holds it, all for one report of 20,000 lines (339 pages).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <cstdio>
#include <functional>

#include "platform/Cp1252.h"
#include "platform/Format.h"
#include "platform/TextLines.h"
#include "views/BerichtPdf.h"
#include "views/qt/Druckausgabe.h"

namespace {

constexpr int kZeilen = 20000;

// The static is built on the first call and kept, so the three benchmarks and the summary use the
// same lines. For i = 10000 the line reads 1000.0, 199.000, 10.000 and 5.000.
const TextLines& Bericht()
{
    static const TextLines zeilen = [] {
        TextLines z;
        for (int i = 0; i < kZeilen; ++i)
            z.push_back(
                Format("%10.1f   %10.3f   %10.3f   %10.3f", 0.1 * i, 200.0 - 1e-4 * i, 1e-3 * i, 5.0));
        return z;
    }();
    return zeilen;
}

void Text(benchmark::State& state)
{
    // Declared outside the loop so that its buffer can be reused: clear() empties the text, while
    // common libraries keep the capacity.
    std::string aus;
    for (auto _ : state) {
        aus.clear();
        const TextLines& z = Bericht();
        for (size_t i = 0; i < z.size(); ++i) {
            aus += ToCp1252(z[i]);
            aus += '\n';
        }
        benchmark::DoNotOptimize(aus.data());
    }
}

void PdfEigen(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        // The sink only adds up the lengths of the pieces, so the time is that of making the PDF,
        // not of storing it.
        BerichtPdfSchreiben(Bericht(), "/tmp/bericht.kor", "Bericht", [&](std::string_view t) {
            bytes += t.size();
            return 0;
        });
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void PdfQt(benchmark::State& state)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray daten;
        QBuffer puffer(&daten);
        puffer.open(QIODevice::WriteOnly);
        {
            // The writer has a scope of its own: it is destroyed, with that work inside the timed
            // part, before the size of daten is read.
            QPdfWriter pdf(&puffer);
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
            pdf.setResolution(600);
            BerichtDrucken(pdf, Bericht(), "/tmp/bericht.kor");
        }
        bytes = daten.size();
        benchmark::DoNotOptimize(daten.data());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

} // namespace

void BerichtPdfRegistrieren()
{
    // Only the first element spells out the pair type; the list type is deduced from it and the
    // other braces convert to it. The names must match those that BerichtPdfZusammenfassen asks
    // for.
    for (const auto& [name, f] :
        { std::pair<const char*, void (*)(benchmark::State&)> { "BerichtPdf/Text", Text },
            { "BerichtPdf/eigen", PdfEigen }, { "BerichtPdf/Qt", PdfQt } })
        benchmark::RegisterBenchmark(name, f)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BerichtPdfZusammenfassen(const std::function<double(const std::string&)>& zeit)
{
    const double text = zeit("BerichtPdf/Text"), eigen = zeit("BerichtPdf/eigen"), qt = zeit("BerichtPdf/Qt");
    // The ratios need all three times; a benchmark that was filtered out or failed comes as 0 and
    // drops the whole block.
    if (!(text > 0 && eigen > 0 && qt > 0))
        return;
    std::printf(
        "\n=== Bericht als PDF (%d Zeilen, %d Seiten)\n", kZeilen, BerichtPdfUmfang(Bericht()).seiten);
    std::printf("  Text wie aus.txt        %10.2f ms\n", text * 1e3);
    std::printf("  PDF, eigener Schreiber  %10.2f ms  (%.1f x Text)\n", eigen * 1e3, eigen / text);
    std::printf("  PDF über Qt             %10.2f ms  (%.1f x Text, %.1f x eigener)\n", qt * 1e3, qt / text,
        qt / eigen);
}
