// The vector floors: the C library's vector exp and log (glibc's libmvec,
// 4 lanes with AVX2, 8 with AVX-512) over the spread of u, ns per value on
// one core, and the kernel's Ei in its lanes on the series range alone (u
// below 0.26) and on the rational range alone (0.35 to 155). The main
// branch is set against the exp floor, the series branch against the log
// floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Arbeitslast.h"
#include "BenchHilfen.h"
#include "core/CKorvelinDoc.h"
#include "core/kernel/KernelArbeiter.h"
#include "core/kernel/KernelDruck.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KORVELIN_VEKTORBODEN 1
extern "C" {
__m256d _ZGVdN4v_exp(__m256d);
__m256d _ZGVdN4v_log(__m256d);
__m512d _ZGVeN8v_exp(__m512d);
__m512d _ZGVeN8v_log(__m512d);
}
#endif

namespace {

// The spread's u within [von, bis), in its scattered order.
std::vector<double> Teil(double von, double bis)
{
    std::vector<double> u;
    for (double x : Spanne())
        if (x >= von && x < bis)
            u.push_back(x);
    while (u.size() % 8 != 0)
        u.pop_back();
    return u;
}

#ifdef KORVELIN_VEKTORBODEN
// The arguments: -u for exp, u for log.
std::vector<double> Argumente(bool log)
{
    std::vector<double> a = Spanne();
    if (!log)
        for (double& x : a)
            x = -x;
    return a;
}

__attribute__((target("avx2,fma"))) double Summe4(const std::vector<double>& a, bool log)
{
    __m256d s = _mm256_setzero_pd();
    for (size_t i = 0; i + 4 <= a.size(); i += 4) {
        const __m256d x = _mm256_loadu_pd(a.data() + i);
        s = _mm256_add_pd(s, log ? _ZGVdN4v_log(x) : _ZGVdN4v_exp(x));
    }
    double t[4];
    _mm256_storeu_pd(t, s);
    _mm256_zeroupper();
    return t[0] + t[1] + t[2] + t[3];
}

__attribute__((target("avx512f"))) double Summe8(const std::vector<double>& a, bool log)
{
    __m512d s = _mm512_set1_pd(0.0);
    for (size_t i = 0; i + 8 <= a.size(); i += 8) {
        const __m512d x = _mm512_loadu_pd(a.data() + i);
        s = _mm512_add_pd(s, log ? _ZGVeN8v_log(x) : _ZGVeN8v_exp(x));
    }
    double t[8];
    _mm512_storeu_pd(t, s);
    _mm256_zeroupper();
    return ((t[0] + t[1]) + (t[2] + t[3])) + ((t[4] + t[5]) + (t[6] + t[7]));
}

void Libmvec(benchmark::State& state, int breite, bool log)
{
    __builtin_cpu_init();
    if ((breite == 8 && !__builtin_cpu_supports("avx512f"))
        || (breite == 4 && !__builtin_cpu_supports("avx2"))) {
        state.SkipWithError("Befehlssatz fehlt");
        return;
    }
    const std::vector<double> a = Argumente(log);
    for (auto _ : state)
        benchmark::DoNotOptimize(breite == 8 ? Summe8(a, log) : Summe4(a, log));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(a.size()));
}
#endif

void EiTeil(benchmark::State& state, double von, double bis)
{
    const std::vector<double> u = Teil(von, bis);
    std::vector<double> e(u.size());
    for (auto _ : state) {
        KernelDruck::EiFuer(u.data(), e.data(), static_cast<int>(u.size()), KernelDruck::Gewaehlt());
        benchmark::DoNotOptimize(e.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(u.size()));
}

} // namespace

void VektorBodenRegistrieren()
{
#ifdef KORVELIN_VEKTORBODEN
    benchmark::RegisterBenchmark("Boden/exp/avx2", Libmvec, 4, false);
    benchmark::RegisterBenchmark("Boden/exp/avx512", Libmvec, 8, false);
    benchmark::RegisterBenchmark("Boden/log/avx2", Libmvec, 4, true);
    benchmark::RegisterBenchmark("Boden/log/avx512", Libmvec, 8, true);
#endif
    benchmark::RegisterBenchmark("Ei/vektor/reihe", EiTeil, 0.0, 0.26);
    benchmark::RegisterBenchmark("Ei/vektor/rational", EiTeil, 0.35, 155.0);
}

// ns per value of the named floor or Ei part (0 when it was not measured).
double VektorBodenNs(const std::string& name, double sekunden)
{
    size_t n = 0;
    if (name == "Ei/vektor/reihe")
        n = Teil(0.0, 0.26).size();
    else if (name == "Ei/vektor/rational")
        n = Teil(0.35, 155.0).size();
    else
        n = Spanne().size();
    return n > 0 ? sekunden * 1e9 / static_cast<double>(n) : 0.0;
}

void VektorBodenZusammenfassen(const std::function<double(const std::string&)>& zeit,
    const std::vector<std::pair<std::string, double>>& nsJeEi)
{
    auto ns = [&](const char* name) { return VektorBodenNs(name, zeit(name)); };
    const double exp4 = ns("Boden/exp/avx2"), exp8 = ns("Boden/exp/avx512");
    const double log4 = ns("Boden/log/avx2"), log8 = ns("Boden/log/avx512");
    std::printf("\nVektor-Boden (libmvec, 1 Kern, ns je Wert): exp AVX2 %.3f, AVX-512 %.3f; log AVX2 %.3f, "
                "AVX-512 %.3f\n",
        exp4, exp8, log4, log8);
    const double reihe = ns("Ei/vektor/reihe"), rational = ns("Ei/vektor/rational");
    if (log8 > 0 && exp8 > 0)
        std::printf("Ei in den Spuren: Reihe (u < 0.26) %.3f ns = %.2f x log AVX-512 (%.2f x AVX2); rational "
                    "(0.35 bis 155) %.3f ns = %.2f x exp AVX-512 (%.2f x AVX2)\n",
            reihe, reihe / log8, log4 > 0 ? reihe / log4 : 0.0, rational, rational / exp8,
            exp4 > 0 ? rational / exp4 : 0.0);
    for (const auto& [name, wert] : nsJeEi) {
        const bool reiheLast = name == "W1" || name == "W4";
        const double b8 = reiheLast ? log8 : exp8, b4 = reiheLast ? log4 : exp4;
        if (b8 > 0 && wert > 0)
            std::printf("  %s, 1 Faden, ganzer Lauf: %.2f ns je Ei = %.2f x %s AVX-512 (%.2f x AVX2)\n",
                name.c_str(), wert, wert / b8, reiheLast ? "log" : "exp", b4 > 0 ? wert / b4 : 0.0);
    }
}

// The same ratios in interleaved rounds (7, the best of 3 each): a whole
// one-thread run's ns per Ei (W1 and W4 against the log floor, W2 and W3
// against the exp floor) and the Ei branches alone, against AVX-512's floor.
void VektorBodenPaare(const std::vector<Arbeitslast>& lasten)
{
#ifdef KORVELIN_VEKTORBODEN
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx512f"))
        return;
    const std::vector<double> expArg = Argumente(false), logArg = Argumente(true);
    const double n = static_cast<double>(expArg.size());
    // A floor call is repeated to about a run's length, so that both take alike long.
    auto boden = [&](bool log, int mal) {
        return [&, log, mal] {
            for (int i = 0; i < mal; ++i)
                benchmark::DoNotOptimize(Summe8(log ? logArg : expArg, log));
        };
    };
    std::printf(
        "\n=== Gegen den Vektor-Boden (AVX-512, libmvec) in verschränkten Runden (ns je Ei / ns je Wert)\n");
    auto zeigen = [](const std::string& was, const Runden& r, double teilA, double teilB) {
        Paare p;
        for (const std::vector<double>& t : r.Zeiten())
            p.verhaeltnisse.push_back((t[0] / teilA) / (t[1] / teilB));
        std::printf("  %s: %s\n", was.c_str(), p.Text().c_str());
    };
    for (const bool log : { true, false }) {
        const std::vector<double> u = log ? Teil(0.0, 0.26) : Teil(0.35, 155.0);
        std::vector<double> e(u.size());
        const int mal = 200;
        const Runden r(7, 3,
            { [&] {
                 for (int i = 0; i < mal; ++i)
                     KernelDruck::EiFuer(
                         u.data(), e.data(), static_cast<int>(u.size()), KernelDruck::Gewaehlt());
             },
                boden(log, mal) });
        zeigen(log ? "Ei-Reihe (u < 0.26) gegen log" : "Ei rational (0.35 bis 155) gegen exp", r,
            mal * static_cast<double>(u.size()), mal * n);
    }
    for (const Arbeitslast& a : lasten) {
        const bool log = a.name == "W1" || a.name == "W4";
        StilleMeldungen still;
        CKorvelinDoc doc(still);
        const auto lauf = [&] {
            KernelArbeiter::SetzeFaeden(1);
            static_cast<KorvelinRecord&>(doc) = a.vorlage;
            doc.Berechnung();
            KernelArbeiter::SetzeFaeden(0);
        };
        const auto t0 = std::chrono::steady_clock::now();
        lauf();
        const double tLauf = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const int mal = std::max(1, static_cast<int>(tLauf / (n * 0.6e-9)));
        const Runden r(7, 3, { lauf, boden(log, mal) });
        zeigen(a.name + ", 1 Faden, ganzer Lauf, gegen " + (log ? "log" : "exp"), r,
            static_cast<double>(a.auswertungen), mal * n);
    }
#else
    (void)lasten;
#endif
}
