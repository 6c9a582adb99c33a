// The floor of the benchmark (the C library's scalar exp) where no dirty
// upper vector state can raise it: in a child process before Qt starts.
// Qt's AVX2 fill (QImage::fill, every time) and the start of its offscreen
// platform (most times) return with the upper halves of the ymm registers
// in use (XINUSE bit 2, read with XGETBV 1); legacy SSE code on that thread,
// such as the loop around libm's exp or the one-value Ei, then pays on this
// machine's processors (2 to 2.6 times) until the next vzeroupper. The
// benchmark reports the state it found and clears it after Qt's start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "BenchHilfen.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#define KORVELIN_BODEN_X86 1
#endif

namespace {

double ExpNs(const std::vector<double>& u)
{
    double beste = 1e30;
    for (int w = 0; w < 400; ++w) {
        const auto a = std::chrono::steady_clock::now();
        double summe = 0;
        for (double x : u)
            summe += std::exp(-x);
        benchmark::DoNotOptimize(summe);
        const auto b = std::chrono::steady_clock::now();
        beste = std::min(beste, std::chrono::duration<double, std::nano>(b - a).count() / u.size());
    }
    return beste;
}

double g_kind = -1; // ns, child before Qt
int g_zustandVorQt = -1, g_zustandNachQt = -1, g_zustandVorLeeren = -1;

} // namespace

// -1 when the processor cannot tell, 0 clean, 1 the upper halves in use.
int ObererZustand()
{
#ifdef KORVELIN_BODEN_X86
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid_count(0xd, 1, &a, &b, &c, &d) || !(a & 4))
        return -1;
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo & 4) ? 1 : 0;
#else
    return -1;
#endif
}

void ObereHaelfteLeeren()
{
#ifdef KORVELIN_BODEN_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx"))
        __asm__ volatile("vzeroupper" ::: "memory");
#endif
}

// Before Qt and before any thread: the floor in a child of its own.
void ExpBodenVorQt()
{
    g_zustandVorQt = ObererZustand();
    int rohr[2];
    if (pipe(rohr) != 0)
        return;
    const pid_t kind = fork();
    if (kind == 0) {
        close(rohr[0]);
        const double ns = ExpNs(Spanne());
        const ssize_t n = write(rohr[1], &ns, sizeof ns);
        _exit(n == static_cast<ssize_t>(sizeof ns) ? 0 : 1);
    }
    close(rohr[1]);
    if (kind > 0) {
        if (read(rohr[0], &g_kind, sizeof g_kind) != static_cast<ssize_t>(sizeof g_kind))
            g_kind = -1;
        int status = 0;
        waitpid(kind, &status, 0);
    }
    close(rohr[0]);
}

void ExpBodenNachQt()
{
    g_zustandNachQt = ObererZustand();
}

// The floor on the benchmark's thread with the upper state cleared first.
void BodenExpLeer(benchmark::State& state)
{
    const std::vector<double> u = Spanne();
    g_zustandVorLeeren = ObererZustand();
    ObereHaelfteLeeren();
    ExpMessen(state, u);
}

void ExpBodenRegistrieren()
{
    benchmark::RegisterBenchmark("Boden/exp/geleert", BodenExpLeer);
}

double ExpBodenKind()
{
    return g_kind;
}

void ExpBodenZusammenfassen(const std::function<double(const std::string&)>& zeit)
{
    const double n = static_cast<double>(Spanne().size());
    auto text = [](int z) { return z < 0 ? "unbekannt" : z ? "in Gebrauch" : "leer"; };
    std::printf(
        "\nexp-Boden: im Kindprozess vor Qt %.2f ns; in diesem Prozess vor den Läufen %.2f ns, danach "
        "%.2f ns, nach vzeroupper %.2f ns. Obere Hälften der ymm-Register vor Qt %s, nach dem Start "
        "von Qt %s, vor dem Leeren %s.\n",
        g_kind, zeit("Boden/exp") * 1e9 / n, zeit("Boden/exp/danach") * 1e9 / n,
        zeit("Boden/exp/geleert") * 1e9 / n, text(g_zustandVorQt), text(g_zustandNachQt),
        text(g_zustandVorLeeren));
}
