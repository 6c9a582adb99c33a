#pragma once
// A pulse sequence as schedule lines: n pulses of one well, each the rate for
// dauer and then no rate for pause, from time 0. Lines as the input dialog's
// "Zeile einfügen" writes them.
#include <cstdint>
#include <string>
#include <vector>

// Empty when n < 1; the caller checks the lines as any schedule is checked.
std::vector<std::string> Pulsfolge(int32_t bohrung, int n, float dauer, float pause, float rate);
