/*
 * Supplies the benchmark's input values, a timed exp loop, the output of shell commands and the
 * lookup of several measured times at once.
 */
#include "BenchHilfen.h"

#include <cmath>
#include <cstdio>

std::vector<double> Spanne()
{
    const int n = 4096;
    std::vector<double> u(n);
    for (int i = 0; i < n; ++i) {
        // The factor is odd and n a power of two, so the product mod n meets each k from 0 to 4095
        // once: i = 1 gives 2481, i = 2 gives 866.
        const int k = static_cast<int>((static_cast<unsigned>(i) * 2654435761u) % static_cast<unsigned>(n));
        u[i] = 1e-6 * std::pow(200.0 / 1e-6, (k + 0.5) / n);
    }
    return u;
}

void ExpMessen(benchmark::State& state, const std::vector<double>& u)
{
    for (auto _ : state) {
        double summe = 0;
        for (double x : u)
            summe += std::exp(-x);
        benchmark::DoNotOptimize(summe);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(u.size()));
}

std::string Befehlsausgabe(const std::string& befehl)
{
    std::string ausgabe;
    if (FILE* p = popen(befehl.c_str(), "r")) {
        char puffer[512];
        while (std::fgets(puffer, sizeof puffer, p))
            ausgabe += puffer;
        pclose(p);
    }
    return ausgabe;
}

std::vector<double> Zeiten(
    const std::function<double(const std::string&)>& zeit, std::initializer_list<const char*> namen)
{
    std::vector<double> t;
    for (const char* name : namen) {
        const double s = zeit(name);
        // Sammler::Zeit gives 0 for a name without a measurement.
        if (s <= 0)
            return {};
        t.push_back(s);
    }
    return t;
}
