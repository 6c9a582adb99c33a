#pragma once
// The fit's two pictures with axes, units and ticks: the measured points and
// the fitted curve over time, and the residuals over time. Display lists in
// pixels (y downward).
#include <vector>

#include "platform/DisplayList.h"

// Measured points as crosses, the fitted pressures as a line; tage names the
// time unit. Empty series give the frame and axes only.
dl::DisplayList AnpassungsBild(const std::vector<double>& zeit, const std::vector<double>& gemessen,
    const std::vector<double>& simuliert, bool tage, int breite, int hoehe);

// The residuals (measured minus fitted, bar) as crosses about the zero line.
dl::DisplayList ResteBildMitAchsen(
    const std::vector<double>& zeit, const std::vector<double>& rest, bool tage, int breite, int hoehe);

// Tick values for the range lo..hi: steps of 1, 2 or 5 times a power of ten,
// about anzahl of them.
std::vector<double> Teilstriche(double lo, double hi, int anzahl);
