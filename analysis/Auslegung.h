#pragma once
// The design figures of the pulse analysis: time to the peak, radius of
// investigation, when each entered fault shows, what the run could see
// without one (the farthest fault, the least change of k and phi c at
// 3 delta), the sensitivities, and a plain sentence for each.
#include <vector>

#include "analysis/Pulsanalyse.h"
#include "fit/Modell.h"

namespace analyse {

// t: the simulated curve's grid.
void Auslegung(PulsanalyseErgebnis& erg, const DruckModell& modell, const KorvelinRecord& rec,
    const std::vector<double>& t, double aufloesung);

// The largest |pressure| over the times t of a well at the distance rho
// from the observation well with the rate changes (zeit, dq) of well b and
// the model's values: the image of a straight sealing fault.
double SpiegelGroesstwert(const DruckModell& modell, const ModellBohrung& b, const KorvelinRecord& rec,
    double rho, const std::vector<double>& t);

} // namespace analyse
