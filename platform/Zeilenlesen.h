#pragma once
// Reading the program's text lines with scanf-style patterns, in the C locale
// and whatever the process locale is. Numbers are decimal only (no
// hexadecimal, no NaN or infinity words), as the files and fields have them.
#include <cstdint>
#include <string>

// "%d %f %f": a well number, a rate and a time. Returns how many of the three
// were read, in order; the rest keep their values.
int ZeileLesenDFF(const std::string& zeile, int32_t& d, float& f1, float& f2);
// "%f %f": two numbers. Returns how many were read.
int ZeileLesenFF(const std::string& zeile, float& f1, float& f2);
