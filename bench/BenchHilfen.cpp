#include "BenchHilfen.h"

#include <algorithm>
#include <chrono>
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

Belastung::Belastung(int faeden)
{
    for (int i = 0; i < faeden; ++i)
        m_faeden.emplace_back([this, i] {
            const std::vector<double> u = Spanne();
            double summe = 0;
            while (!m_ende.load(std::memory_order_relaxed))
                for (double x : u)
                    summe += std::exp(-x + 1e-3 * i);
            benchmark::DoNotOptimize(summe);
        });
}

Belastung::~Belastung()
{
    m_ende.store(true);
    for (std::thread& t : m_faeden)
        t.join();
}

namespace {

double BesteZeit(int je, const std::function<void()>& f)
{
    double beste = 1e300;
    for (int i = 0; i < je; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        beste = std::min(beste, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return beste;
}

} // namespace

Runden::Runden(int runden, int je, const std::vector<std::function<void()>>& f)
{
    for (int r = 0; r < runden; ++r) {
        std::vector<double> t(f.size());
        for (size_t k = 0; k < f.size(); ++k) {
            const size_t i = r % 2 == 0 ? k : f.size() - 1 - k;
            t[i] = BesteZeit(je, f[i]);
        }
        m_t.push_back(t);
    }
}

Paare Verhaeltnis(const Runden& r, size_t a, size_t b)
{
    Paare p;
    for (const std::vector<double>& t : r.Zeiten())
        p.verhaeltnisse.push_back(t[b] / t[a]);
    return p;
}

double Paare::Median() const
{
    if (verhaeltnisse.empty())
        return 0;
    std::vector<double> v = verhaeltnisse;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Paare::Kleinstes() const
{
    return verhaeltnisse.empty() ? 0 : *std::min_element(verhaeltnisse.begin(), verhaeltnisse.end());
}

double Paare::Groesstes() const
{
    return verhaeltnisse.empty() ? 0 : *std::max_element(verhaeltnisse.begin(), verhaeltnisse.end());
}

std::string Paare::Text() const
{
    char b[96];
    std::snprintf(
        b, sizeof b, "%.2f (%.2f–%.2f, %zu Paare)", Median(), Kleinstes(), Groesstes(), verhaeltnisse.size());
    return b;
}
