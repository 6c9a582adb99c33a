// Import and thinning of a million gauge readings (generated here): a day
// and a half at 1 s in a CSV with ISO 8601 stamps and a temperature column,
// and the same as elapsed seconds separated by blanks. The floor is one pass
// that only finds the line ends of the same text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "BenchHilfen.h"
#include "messdaten/MesswertImport.h"

namespace {

constexpr int kZeilen = 1000000;

const std::string& IsoText()
{
    static const std::string text = [] {
        std::string s = "Zeit,Druck,Temperatur\n";
        s.reserve(size_t { 40 } * kZeilen);
        char z[96];
        for (int i = 0; i < kZeilen; ++i) {
            const int tag = 1 + i / 86400, sek = i % 86400;
            std::snprintf(z, sizeof z, "2024-03-%02dT%02d:%02d:%02d,%.4f,20.%d\n", tag, sek / 3600,
                sek / 60 % 60, sek % 60, 250 - 3e-6 * i + 1e-4 * (i % 7), i % 10);
            s += z;
        }
        return s;
    }();
    return text;
}

const std::string& SekundenText()
{
    static const std::string text = [] {
        std::string s = "t p\n";
        s.reserve(size_t { 24 } * kZeilen);
        char z[64];
        for (int i = 0; i < kZeilen; ++i) {
            std::snprintf(z, sizeof z, "%d %.4f\n", i, 250 - 3e-6 * i + 1e-4 * (i % 7));
            s += z;
        }
        return s;
    }();
    return text;
}

void Importieren(benchmark::State& state, bool iso)
{
    const std::string& text = iso ? IsoText() : SekundenText();
    ImportEinstellungen e;
    e.tabelle.zeitform = iso ? Zeitform::DatumZeit : Zeitform::Sekunden;
    e.teststart = iso ? "2024-03-01T00:00:00" : "";
    e.anzahl = 2000;
    size_t zeilen = 0;
    for (auto _ : state) {
        const ImportErgebnis r = MesswerteImportieren(text, "bench.csv", e);
        if (!r.fehler.empty())
            state.SkipWithError(r.fehler.c_str());
        zeilen = r.zeilen.size();
        benchmark::DoNotOptimize(r.zeilen.data());
    }
    state.counters["geschrieben"] = static_cast<double>(zeilen);
}

void Zeilenenden(benchmark::State& state)
{
    const std::string& text = IsoText();
    for (auto _ : state) {
        size_t n = 0;
        for (const char* p = text.data();
             (p = static_cast<const char*>(std::memchr(p, '\n', text.data() + text.size() - p))); ++p)
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

} // namespace

void MessdatenRegistrieren()
{
    benchmark::RegisterBenchmark("Messdaten/zeilenenden", Zeilenenden)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Messdaten/iso", Importieren, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Messdaten/sekunden", Importieren, false)->Unit(benchmark::kMillisecond);
}

void MessdatenZusammenfassen(const std::function<double(const std::string&)>& zeit)
{
    const std::vector<double> t
        = Zeiten(zeit, { "Messdaten/zeilenenden", "Messdaten/iso", "Messdaten/sekunden" });
    if (t.empty())
        return;
    const double boden = t[0], iso = t[1], sek = t[2];
    std::printf(
        "\nMeßdaten importieren und auf 2000 ausdünnen (10^6 Zeilen, ein Kern, Ziel unter 1 s): ISO-Zeiten "
        "%.0f ms (%.1f x die Zeilenenden), Sekunden %.0f ms (%.1f x)\n",
        iso * 1e3, iso / boden, sek * 1e3, sek / boden);
}
