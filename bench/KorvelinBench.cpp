// korvelin-bench: whole runs (Berechnung) of the records in bench/, the
// exponential integral alone against the C library's exp, the speed-up over
// threads, the memory of a long report, an independent numpy/scipy
// implementation of the same superposition and (with the window) the
// painting of the text view. Google Benchmark measures; a summary follows.
//
//   korvelin-bench [--benchmark_repetitions=N] [--benchmark_filter=...]
//
// Figures: ns per Ei evaluation counts only evaluations with a positive
// time since the rate change, over the whole run (schedule, image wells,
// report, graph). Times are the best repetition. The exp floor is the
// C library's scalar exp over a log-uniform spread of u from 1e-6 to 200.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "Arbeitslast.h"
#include "BenchHilfen.h"
#include "core/CKorvelinDoc.h"
#include "core/kernel/KernelArbeiter.h"
#include "core/kernel/KernelDruck.h"

#ifdef KORVELIN_BENCH_GUI
#include <QApplication>
void MalenRegistrieren(); // TextAnsichtMalen.cpp
#endif
#include <functional>
#ifdef KORVELIN_BENCH_GUI
// BerichtPdfBench.cpp
void BerichtPdfRegistrieren();
void BerichtPdfZusammenfassen(const std::function<double(const std::string&)>& zeit);
// ZeitplanListe.cpp
void ZeitplanRegistrieren();
void ZeitplanZusammenfassen(const std::function<double(const std::string&)>& zeit);
#endif
// ExpBoden.cpp
void ExpBodenVorQt();
void ExpBodenNachQt();
void ObereHaelfteLeeren();
void ExpBodenRegistrieren();
double ExpBodenKind();
void ExpBodenZusammenfassen(const std::function<double(const std::string&)>& zeit);
// VektorBoden.cpp
void VektorBodenRegistrieren();
void VektorBodenZusammenfassen(const std::function<double(const std::string&)>& zeit,
    const std::vector<std::pair<std::string, double>>& nsJeEi);
void VektorBodenPaare(const std::vector<Arbeitslast>& lasten);
// Dokumentspeicher.cpp
void DokumentspeicherVorbereiten();
void DokumentspeicherZusammenfassen();
// Paarmessung.cpp
void PaareZusammenfassen(const std::vector<Arbeitslast>& lasten);
// FitBench.cpp
void FitRegistrieren();
void FitZusammenfassen(const std::function<double(const std::string&)>& zeit);
// MessdatenBench.cpp
void MessdatenRegistrieren();
void MessdatenZusammenfassen(const std::function<double(const std::string&)>& zeit);

namespace {

// The C library's exp: the lowest cost of one exp on one core.
void BodenExp(benchmark::State& state)
{
    const std::vector<double> u = Spanne();
    ExpMessen(state, u);
}

// The one-value Ei (core/kernel/Ei.cpp), the same way.
void EiAllein(benchmark::State& state)
{
    const std::vector<double> u = Spanne();
    for (auto _ : state) {
        double summe = 0;
        for (double x : u)
            summe += CKorvelinDoc::Ei(x);
        benchmark::DoNotOptimize(summe);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(u.size()));
}

// Ei in the kernel's vector lanes (the instruction set in use).
void EiVektor(benchmark::State& state)
{
    const std::vector<double> u = Spanne();
    std::vector<double> e(u.size());
    for (auto _ : state) {
        KernelDruck::EiFuer(u.data(), e.data(), static_cast<int>(u.size()), KernelDruck::Gewaehlt());
        benchmark::DoNotOptimize(e.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(u.size()));
}

std::vector<Arbeitslast> g_lasten;

// What this machine gives for a job of W2's size: 128 tasks of pure lane
// work (Ei over the spread, four times each) on the kernel's thread pool,
// with nothing sequential around them. Its speed-up over one thread is the
// ceiling a whole run could reach here and now (a shared machine often gives
// far less than its core count for jobs of a few milliseconds).
void Decke(benchmark::State& state, int faeden)
{
    KernelArbeiter::SetzeFaeden(faeden);
    const std::vector<double> u = Spanne();
    constexpr int kAufgaben = 128;
    std::vector<std::vector<double>> e(kAufgaben, std::vector<double>(u.size()));
    for (auto _ : state) {
        KernelArbeiter::Gemeinsam().Fuer(kAufgaben, [&](int i) {
            for (int w = 0; w < 4; ++w)
                KernelDruck::EiFuer(
                    u.data(), e[i].data(), static_cast<int>(u.size()), KernelDruck::Gewaehlt());
            benchmark::DoNotOptimize(e[i].data());
        });
    }
    KernelArbeiter::SetzeFaeden(0);
}

void Lauf(benchmark::State& state, const Arbeitslast* a, int faeden, KernelDruck::Befehlssatz satz,
    bool geladen = false)
{
    // The load on every processor, from before the first iteration to after
    // the last.
    std::unique_ptr<Belastung> last;
    if (geladen)
        last = std::make_unique<Belastung>(KernelArbeiter::Faeden());
    KernelArbeiter::SetzeFaeden(faeden); // 0: chosen by the run's work
    const KernelDruck::Befehlssatz vorher = KernelDruck::Gewaehlt();
    KernelDruck::Waehlen(satz);
    StilleMeldungen still;
    CKorvelinDoc doc(still);
    for (auto _ : state) {
        state.PauseTiming();
        static_cast<KorvelinRecord&>(doc) = a->vorlage;
        state.ResumeTiming();
        doc.Berechnung();
        benchmark::DoNotOptimize(doc.m_arrErgebnis.size());
    }
    state.counters["Ei"] = static_cast<double>(a->auswertungen);
    KernelDruck::Waehlen(vorher);
    KernelArbeiter::SetzeFaeden(0);
}

// The best time per iteration of every benchmark, in seconds.
class BestzeitSammler : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0)
                continue;
            const double s = r.real_accumulated_time / static_cast<double>(r.iterations);
            auto it = m_beste.find(r.run_name.function_name);
            if (it == m_beste.end() || s < it->second)
                m_beste[r.run_name.function_name] = s;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    bool Hat(const std::string& name) const { return m_beste.count(name) > 0; }
    double Zeit(const std::string& name) const { return Hat(name) ? m_beste.at(name) : 0.0; }

private:
    std::map<std::string, double> m_beste;
};

std::vector<int> Fadenzahlen()
{
    const int alle = KernelArbeiter::Faeden();
    std::vector<int> n;
    for (int f = 1; f < alle; f *= 2)
        n.push_back(f);
    n.push_back(alle);
    return n;
}

std::string LaufName(const Arbeitslast& a, int faeden, const char* satz = nullptr)
{
    std::string s = a.name;
    if (satz != nullptr)
        s += std::string("/") + satz;
    return s + "/faeden:" + std::to_string(faeden);
}

// The default count (chosen by the run's work), quiet and loaded, and one
// thread loaded.
std::string StandardName(const Arbeitslast& a, bool geladen)
{
    return a.name + (geladen ? "/geladen" : "") + "/standard";
}
std::string GeladenName(const Arbeitslast& a)
{
    return a.name + "/geladen/faeden:1";
}

// --- memory ------------------------------------------------------------------

long StatusKiB(const char* feld)
{
    std::ifstream f("/proc/self/status");
    std::string zeile;
    const std::string vorne = std::string(feld) + ":";
    while (std::getline(f, zeile)) {
        if (zeile.compare(0, vorne.size(), vorne) == 0)
            return std::strtol(zeile.c_str() + vorne.size(), nullptr, 10);
    }
    return -1;
}

struct Speicher {
    long grundKiB = -1; // resident before the run
    long spitzeKiB = -1; // peak resident during it
    size_t textBytes = 0; // characters of the report
    size_t berichtBytes = 0; // what the report holds
    size_t zeilen = 0;
};
std::vector<Speicher> g_speicher; // of each record, measured first

// In a child process of its own, so that the figures are this run's alone
// (the parent has its memory from other runs): resident size before, peak
// during the run (all threads), and what the report holds.
Speicher SpeicherMessen(const Arbeitslast& a)
{
    Speicher m;
    int rohr[2];
    if (pipe(rohr) != 0)
        return m;
    const pid_t kind = fork();
    if (kind == 0) {
        close(rohr[0]);
        StilleMeldungen still;
        Speicher k;
        k.grundKiB = StatusKiB("VmRSS");
        {
            CKorvelinDoc doc(still);
            static_cast<KorvelinRecord&>(doc) = a.vorlage;
            doc.Berechnung();
            k.spitzeKiB = StatusKiB("VmHWM");
            k.textBytes = doc.m_arrErgebnis.TextBytes();
            k.berichtBytes = doc.m_arrErgebnis.MemoryBytes();
            k.zeilen = doc.m_arrErgebnis.size();
        }
        const ssize_t geschrieben = write(rohr[1], &k, sizeof k);
        _exit(geschrieben == static_cast<ssize_t>(sizeof k) ? 0 : 1);
    }
    close(rohr[1]);
    if (kind > 0) {
        if (read(rohr[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m))
            m = Speicher();
        int status = 0;
        waitpid(kind, &status, 0);
    }
    close(rohr[0]);
    return m;
}

// --- numpy -------------------------------------------------------------------

struct NumpyErgebnis {
    bool ok = false;
    double nsJeAuswertung = 0;
    std::string meldung;
};

NumpyErgebnis NumpyMessen(const Arbeitslast& a)
{
    NumpyErgebnis e;
    const std::string json = "/tmp/korvelin-bench-" + std::to_string(getpid()) + "-" + a.name + ".json";
    std::string fehler;
    if (!FuerNumpySchreiben(a, json, fehler)) {
        e.meldung = fehler;
        return e;
    }
    const std::string befehl = std::string("/usr/bin/python3 '") + KORVELIN_BENCH_DIR
        + "/numpy_superposition.py' '" + json + "' 3 2>&1";
    const std::string ausgabe = Befehlsausgabe(befehl);
    std::remove(json.c_str());
    const auto pos = ausgabe.find("\"ns_je_auswertung\":");
    if (pos == std::string::npos) {
        e.meldung = ausgabe.empty() ? "keine Ausgabe" : ausgabe.substr(0, 200);
        return e;
    }
    e.nsJeAuswertung = std::strtod(ausgabe.c_str() + pos + 19, nullptr);
    e.ok = e.nsJeAuswertung > 0;
    return e;
}

// --- summary -------------------------------------------------------------------

void Zusammenfassung(const BestzeitSammler& s)
{
    const std::vector<int> faeden = Fadenzahlen();
    // The floor is measured in a child process before Qt starts (no dirty
    // upper vector state can raise it there); failing that, before and
    // after the runs, the lower counting.
    const double n = static_cast<double>(Spanne().size());
    const double nsExp = ExpBodenKind() > 0
        ? ExpBodenKind()
        : std::min(s.Zeit("Boden/exp") > 0 ? s.Zeit("Boden/exp") : 1e9,
              s.Zeit("Boden/exp/danach") > 0 ? s.Zeit("Boden/exp/danach") : 1e9)
            * 1e9 / n;
    const double nsEi = s.Zeit("Ei/allein") * 1e9 / n;
    const double nsEiVektor = s.Zeit("Ei/vektor") * 1e9 / n;
    std::printf("\n=== Zusammenfassung (beste Wiederholung; Befehlssatz %s; %d Prozessoren)\n",
        KernelDruck::Name(KernelDruck::Gewaehlt()), KernelArbeiter::Faeden());
    std::printf("exp der C-Bibliothek (Boden): %.2f ns; Ei allein: %.2f ns (%.2f x exp), in den Vektorspuren "
                "%.2f ns (%.2f x exp)\n",
        nsExp, nsEi, nsEi / nsExp, nsEiVektor, nsEiVektor / nsExp);
    std::vector<std::pair<std::string, double>> nsJeEi;
    for (const Arbeitslast& a : g_lasten)
        if (s.Hat(LaufName(a, 1)))
            nsJeEi.emplace_back(a.name, s.Zeit(LaufName(a, 1)) * 1e9 / static_cast<double>(a.auswertungen));
    VektorBodenZusammenfassen([&](const std::string& name) { return s.Zeit(name); }, nsJeEi);
    std::printf("\n%-4s %6s %9s %11s | %9s %6s | Beschleunigung gegen 1 Faden\n", "", "Wells", "Schritte",
        "Ei-Auswert.", "ns/Ei", "x exp");
    for (const Arbeitslast& a : g_lasten) {
        const std::string eins = LaufName(a, 1);
        if (!s.Hat(eins))
            continue;
        const double t1 = s.Zeit(eins);
        const double nsJe = t1 * 1e9 / static_cast<double>(a.auswertungen);
        std::printf("%-4s %6d %9lld %11lld | %9.2f %6.2f |", a.name.c_str(), a.bohrungen,
            static_cast<long long>(a.schritte), static_cast<long long>(a.auswertungen), nsJe, nsJe / nsExp);
        for (int f : faeden) {
            if (f == 1 || !s.Hat(LaufName(a, f)))
                continue;
            const double tf = s.Zeit(LaufName(a, f));
            std::printf(" %d: %.2f (%.2f/Faden)", f, t1 / tf, t1 / tf / f);
        }
        std::printf("\n");
        for (const char* satz : { "skalar", "avx2", "avx512" }) {
            const std::string n = LaufName(a, 1, satz);
            if (s.Hat(n))
                std::printf("     %-6s 1 Faden: %.2f ns/Ei (%.2f x exp)\n", satz,
                    s.Zeit(n) * 1e9 / static_cast<double>(a.auswertungen),
                    s.Zeit(n) * 1e9 / static_cast<double>(a.auswertungen) / nsExp);
        }
    }

    if (s.Hat("Decke/faeden:1")) {
        // The runs' speed-up as a share of what the machine gave in the same
        // run for the same amount of pure lane work.
        const double d1 = s.Zeit("Decke/faeden:1");
        std::printf("Decke  (reine Spurarbeit im Fadenpool, Größe wie W2):");
        for (int f : faeden)
            if (f > 1 && s.Hat("Decke/faeden:" + std::to_string(f)))
                std::printf(" %d: %.2f", f, d1 / s.Zeit("Decke/faeden:" + std::to_string(f)));
        std::printf("\n");
        for (const Arbeitslast& a : g_lasten) {
            if ((a.name != "W2" && a.name != "W3") || !s.Hat(LaufName(a, 1)))
                continue;
            std::printf("  %s in Teilen der Decke:", a.name.c_str());
            for (int f : faeden) {
                const std::string d = "Decke/faeden:" + std::to_string(f);
                if (f > 1 && s.Hat(d) && s.Hat(LaufName(a, f)))
                    std::printf(
                        " %d: %.2f", f, (s.Zeit(LaufName(a, 1)) / s.Zeit(LaufName(a, f))) / (d1 / s.Zeit(d)));
            }
            std::printf("\n");
        }
    }

    std::printf("\nnumpy/scipy (exp1), dieselbe Überlagerung, gegen 1 Faden:\n");
    for (const Arbeitslast& a : g_lasten) {
        if (a.name != "W2" && a.name != "W3")
            continue;
        const std::string eins = LaufName(a, 1);
        if (!s.Hat(eins))
            continue;
        const NumpyErgebnis np = NumpyMessen(a);
        const double nsJe = s.Zeit(eins) * 1e9 / static_cast<double>(a.auswertungen);
        if (np.ok)
            std::printf("  %s: numpy %.2f ns/Ei, wir %.2f ns/Ei: %.1f x schneller\n", a.name.c_str(),
                np.nsJeAuswertung, nsJe, np.nsJeAuswertung / nsJe);
        else
            std::printf("  %s: numpy nicht verfügbar (%s)\n", a.name.c_str(), np.meldung.c_str());
    }

    std::printf("\nSpeicher je Lauf (alle Fäden, jeder Lauf in einem Prozess für sich; Spitze des residenten "
                "Speichers über dem Stand davor):\n");
    for (size_t li = 0; li < g_lasten.size(); ++li) {
        const Arbeitslast& a = g_lasten[li];
        const Speicher& m = g_speicher[li];
        std::printf("  %s: %zu Zeilen, Text %.2f MiB, Bericht hält %.2f MiB (%.2f x Text); Spitze +%.2f MiB "
                    "(%.2f x Text)\n",
            a.name.c_str(), m.zeilen, m.textBytes / 1048576.0, m.berichtBytes / 1048576.0,
            m.textBytes ? static_cast<double>(m.berichtBytes) / static_cast<double>(m.textBytes) : 0.0,
            (m.spitzeKiB - m.grundKiB) / 1024.0,
            m.textBytes ? (m.spitzeKiB - m.grundKiB) * 1024.0 / static_cast<double>(m.textBytes) : 0.0);
    }
    std::printf("  Prozess: Spitze %.1f MiB resident\n", StatusKiB("VmHWM") / 1024.0);
    if (s.Hat("Malen/10") && s.Hat("Malen/1000000"))
        std::printf(
            "\nTextansicht malen (800 x 600, Mitte des Berichts): 10 Zeilen %.3f ms, 1000 Zeilen (die "
            "Ansicht voll) %.3f ms, 1000000 Zeilen %.3f ms\n",
            s.Zeit("Malen/10") * 1e3, s.Zeit("Malen/1000") * 1e3, s.Zeit("Malen/1000000") * 1e3);
}

} // namespace

int main(int argc, char** argv)
{
    DokumentspeicherVorbereiten(); // while this process is small
    benchmark::Initialize(&argc, argv);

    const struct {
        const char* name;
        const char* datei;
    } lasten[] = { { "W1", "w1.json" }, { "W2", "w2.json" }, { "W3", "w3.json" }, { "W4", "w4.json" } };
    for (const auto& l : lasten) {
        Arbeitslast a;
        std::string fehler;
        if (!ArbeitslastLaden(l.name, std::string(KORVELIN_BENCH_DIR) + "/" + l.datei, a, fehler)) {
            std::fprintf(stderr, "korvelin-bench: %s\n", fehler.c_str());
            return 1;
        }
        g_lasten.push_back(std::move(a));
    }
    // Memory first, while this process has no threads yet (each run forks).
    for (const Arbeitslast& a : g_lasten)
        g_speicher.push_back(SpeicherMessen(a));
    ExpBodenVorQt();

#ifdef KORVELIN_BENCH_GUI
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
#endif
    // Qt's start (and any QImage::fill) leaves the upper ymm halves of this
    // thread in use; the one-value code measured next (SSE2) would pay for
    // it. Noted, then cleared.
    ExpBodenNachQt();
    ObereHaelfteLeeren();

    benchmark::RegisterBenchmark("Boden/exp", BodenExp);
    ExpBodenRegistrieren();
    benchmark::RegisterBenchmark("Ei/allein", EiAllein);
    benchmark::RegisterBenchmark("Ei/vektor", EiVektor);
    VektorBodenRegistrieren();
    const KernelDruck::Befehlssatz bester = KernelDruck::Gewaehlt();
    for (int f : Fadenzahlen())
        benchmark::RegisterBenchmark(("Decke/faeden:" + std::to_string(f)).c_str(), Decke, f)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    for (const Arbeitslast& a : g_lasten) {
        for (int f : Fadenzahlen())
            benchmark::RegisterBenchmark(LaufName(a, f).c_str(), Lauf, &a, f, bester, false)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(StandardName(a, false).c_str(), Lauf, &a, 0, bester, false)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(GeladenName(a).c_str(), Lauf, &a, 1, bester, true)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(StandardName(a, true).c_str(), Lauf, &a, 0, bester, true)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        if (a.name == "W2" || a.name == "W3") {
            for (auto satz : { KernelDruck::Befehlssatz::Skalar, KernelDruck::Befehlssatz::Avx2,
                     KernelDruck::Befehlssatz::Avx512 }) {
                if (satz == bester || satz > KernelDruck::Verfuegbar())
                    continue;
                benchmark::RegisterBenchmark(
                    LaufName(a, 1, KernelDruck::Name(satz)).c_str(), Lauf, &a, 1, satz, false)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
#ifdef KORVELIN_BENCH_GUI
    MalenRegistrieren();
    BerichtPdfRegistrieren();
    ZeitplanRegistrieren();
#endif
    MessdatenRegistrieren();
    FitRegistrieren();
    benchmark::RegisterBenchmark("Boden/exp/danach", BodenExp);

    BestzeitSammler sammler;
    benchmark::RunSpecifiedBenchmarks(&sammler);
    Zusammenfassung(sammler);
#ifdef KORVELIN_BENCH_GUI
    BerichtPdfZusammenfassen([&](const std::string& n) { return sammler.Zeit(n); });
    ZeitplanZusammenfassen([&](const std::string& n) { return sammler.Zeit(n); });
#endif
    MessdatenZusammenfassen([&](const std::string& n) { return sammler.Zeit(n); });
    FitZusammenfassen([&](const std::string& n) { return sammler.Zeit(n); });
    DokumentspeicherZusammenfassen();
    if (std::getenv("KORVELIN_BENCH_OHNE_PAARE") == nullptr)
        PaareZusammenfassen(g_lasten);
    if (std::getenv("KORVELIN_BENCH_OHNE_PAARE") == nullptr)
        VektorBodenPaare(g_lasten);
    ExpBodenZusammenfassen([&](const std::string& n) { return sammler.Zeit(n); });
    benchmark::Shutdown();
    return 0;
}
