#pragma once
// Small pieces the parts of korvelin-bench share.
#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>
#include <string>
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
