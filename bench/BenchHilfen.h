#pragma once
// Small pieces the parts of korvelin-bench share.
#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "platform/StilleMeldungen.h"

// u from 1e-6 to 200, log-uniform, in a scattered order (no branch pattern
// to learn): 4096 values.
std::vector<double> Spanne();

// The C library's exp over u: the calls are independent (their sum is
// kept), so that the processor overlaps them as well as it can.
void ExpMessen(benchmark::State& state, const std::vector<double>& u);

// What the shell command writes to its standard output (empty when it could
// not be started).
std::string Befehlsausgabe(const std::string& befehl);

// The best times of the named benchmarks, in their order; empty when one of
// them was not measured (filtered out or failed).
std::vector<double> Zeiten(
    const std::function<double(const std::string&)>& zeit, std::initializer_list<const char*> namen);

// A loaded machine: while it lives, one thread per processor runs a loop
// of independent exp calls (trivially parallel, never waiting).
class Belastung {
public:
    explicit Belastung(int faeden);
    ~Belastung();
    Belastung(const Belastung&) = delete;
    Belastung& operator=(const Belastung&) = delete;

private:
    std::atomic<bool> m_ende { false };
    std::vector<std::thread> m_faeden;
};

// Rounds of interleaved measurements: in each round every function is
// timed (the best of `je` calls), the order turned round from one round to
// the next, so that a drift of the machine's load falls on all of them.
// Zeiten()[r][i]: seconds of function i in round r.
class Runden {
public:
    Runden(int runden, int je, const std::vector<std::function<void()>>& f);
    const std::vector<std::vector<double>>& Zeiten() const { return m_t; }

private:
    std::vector<std::vector<double>> m_t;
};

// Ratios, one a round: median and range.
struct Paare {
    std::vector<double> verhaeltnisse;
    double Median() const;
    double Kleinstes() const;
    double Groesstes() const;
    // "1.23 (1.10–1.31, 7 Paare)"
    std::string Text() const;
};
// The ratio of function b's time to a's in each round (how many times
// faster a is).
Paare Verhaeltnis(const Runden& r, size_t a, size_t b);
