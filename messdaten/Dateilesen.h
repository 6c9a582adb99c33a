#pragma once
// A whole gauge file into memory (a day at one reading a second is a few
// MB; a million rows some 40 MB).
#include <cstddef>
#include <string>

// The most a gauge file may hold.
constexpr size_t kGaugeDateiHoechstens = size_t { 1 } << 31;

// 0, or the errno of the failing step (EFBIG beyond the limit).
int GaugeDateiLesen(const std::string& pfad, std::string& inhalt);

// "Die Datei X kann nicht gelesen werden: <cause>."
std::string GaugeLeseFehler(const std::string& pfad, int err);
