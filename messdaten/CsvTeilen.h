#pragma once
// Splitting the lines of a gauge table into fields. Comma, semicolon and tab
// separate one field from the next (two separators in a row give an empty
// field); blanks mean any run of spaces and tabs, leading and trailing ones
// ignored. A field may stand in double quotes, a doubled quote inside it
// stands for one quote; the separator inside quotes is part of the field.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class Trennzeichen { Komma, Semikolon, Tab, Leerzeichen };

// "Komma", "Semikolon", "Tabulator", "Leerzeichen".
const char* TrennzeichenName(Trennzeichen t);

// The separator of the first data lines: the one whose fields look most like
// numbers, dates and times (see the .cpp for the order of ties). With a
// decimal comma the comma is never the separator.
Trennzeichen TrennzeichenErkennen(const std::vector<std::string_view>& zeilen, bool dezimalkomma = false);

// The fields of one line, viewing into it (quotes removed, a doubled quote
// left doubled: numbers and times never hold one). Returns false for a line
// whose quote is not closed.
bool FelderTeilen(std::string_view zeile, Trennzeichen t, std::vector<std::string_view>& felder);

// How many fields a line has, and up to the last one that holds more than
// blanks.
struct Feldzahl {
    size_t alle = 0;
    size_t bisGefuellt = 0;
};

// As above, keeping only the first `hoechstens` fields but counting all: a
// line's memory is bounded by what is used of it, not by its separators.
bool FelderTeilen(std::string_view zeile, Trennzeichen t, std::vector<std::string_view>& felder,
    size_t hoechstens, Feldzahl& zahl);

// A field as text: quotes removed and doubled quotes made single (for header
// names).
std::string FeldText(std::string_view feld);
