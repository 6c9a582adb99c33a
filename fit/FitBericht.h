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

// The parameter's name with its unit as a user reads it ("Permeabilität (mD)").
std::string FitAnzeigename(const FitParameter& p, bool tage);

// A number the record holds in single precision, in its shortest form
// ("0.3", not "0.30000001").
std::string KurzeZahl(double x);

// Value and standard error to the digits the error warrants: two
// significant digits of the error, the value to the same place
// ("150.023", "0.033").
struct GerundeteZahl {
    std::string wert, fehler;
};
GerundeteZahl Gerundet(double wert, double standardfehler);
// A bound of an interval to the same place as the value.
std::string GerundetWie(double x, double standardfehler);
