#pragma once
// What the first rows of a gauge table suggest for the import's choices: a
// decimal comma, the unit in a column's header name and the test start. Only
// suggestions: the user can change each of them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messdaten/MesswertImport.h"

// "Druck [psi]", "p (kPa)", "Level m": the unit a header name carries
// (psi, kPa, MPa, bar, m), if any.
std::optional<Werteinheit> EinheitAusName(std::string_view name);

// True when numbers in the rows are written with a decimal comma ("1450,10")
// and none with a decimal point.
bool DezimalkommaErkennen(const std::vector<std::vector<std::string>>& zeilen);

// The date-time of the first row whose field spalte (from 0) holds one; empty
// when no row does (a second header line such as "Date/Time" is passed over).
std::string TeststartVorschlag(const std::vector<std::vector<std::string>>& zeilen, size_t spalte);
