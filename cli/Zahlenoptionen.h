#pragma once
// Numbers and choices on the command line, read as the input dialog reads its fields (a
// decimal point, an optional exponent; no hexadecimal, no words for infinity
// or NaN). A refused value is wrong usage: "--option: »text« ist …". The
// validators hand CLI11 the value written out exactly, so that its own
// conversion gives the same number.
#include <cstdint>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

// Any finite number.
CLI::Validator DezimalZahl();
// A finite number greater than 0.
CLI::Validator PositiveDezimalZahl();
// An integer from min to max.
CLI::Validator GanzeZahl(int64_t min, int64_t max);
// A column: a number from 1, or a header name (anything that is not all
// digits).
CLI::Validator SpaltenAngabe();
// One of the names (case matters); the help shows them as {a,b,…}.
CLI::Validator Auswahl(const std::vector<std::string>& namen);
// The message of a refused parse: "Korvelin: …" without the hint to --help
// for a refused value, the usual message for the rest.
std::string AufrufFehlerText(const CLI::App* app, const CLI::Error& e);
