#pragma once
// What the fit's files share about a parameter: the table of the fields
// other than the distances and the parameter's column of the Jacobian.
#include "fit/Anpassung.h"

namespace fit_intern {

// The parameters other than the distances (one per well, handled beside
// them), in the order of FitGroesse: the JSON name, the place in the
// model's values, the bounds and the record's field.
struct Feld {
    const char* name;
    double ModellWerte::*wert;
    double (FitGrenzen::*grenzen)[2];
    float KorvelinRecord::*record;
};

// The field of a parameter that is not a distance.
const Feld& FeldVon(FitGroesse g);

// The model's columns that the derivative in the parameter needs.
void SpalteVerlangen(const FitParameter& p, ModellSpalten& spalten);

// d p / d of the parameter at the i-th time (zeit), in its own unit or, with
// logRaum, in its logarithm; wert is its value, abstand the index of its
// column among the distances.
double Ableitung(const FitParameter& p, const ModellAuswertung& a, size_t abstand, int i, double zeit,
    double wert, bool logRaum);

// Startdruck and Drucktrend: they enter the pressure linearly.
bool Linear(FitGroesse g);

} // namespace fit_intern
