#pragma once
// Decimal numbers of a gauge file: optional blanks around, optional sign,
// digits with a decimal point or comma, optional exponent. No thousands
// separators, no "inf" or "nan", nothing left over.
#include <string_view>

bool DezimalzahlLesen(std::string_view text, bool dezimalkomma, double& wert);

// The field without blanks (space, tab) at both ends.
std::string_view OhneRand(std::string_view text);
