#pragma once
// The fit's result as German text lines in the style of the program's
// report: the parameters with start value, fitted value, standard error and
// 95 % interval, the correlation matrix, the statistics of the residuals, the
// solver's end and the note that the errors are taken as independent.
#include <string>
#include <vector>

#include "fit/Anpassung.h"

std::vector<std::string> FitBericht(const FitErgebnis& r, const std::string& titel, bool tage);

// The unit of a parameter as the report writes it ("MD", "BAR/STUNDE", ...).
std::string FitEinheit(const FitParameter& p, bool tage);

// The sentence that the standard errors assume independent errors.
std::string FitHinweisUnabhaengig();
