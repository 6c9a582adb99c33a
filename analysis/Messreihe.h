#pragma once
// The pulses of a measured curve: smoothed (analysis/Glaettung.h), its noise
// estimated from the smooth's residuals, turning points above
// max(delta, 3 x noise), the lines and numbers on the smoothed curve, their
// 95 % ranges by a residual bootstrap, and "nicht auswertbar" where the
// amplitude is not above 3 x the noise.
#include <vector>

#include "analysis/Pulsanalyse.h"

namespace analyse {

// Replicates of the bootstrap; the seed is fixed so that a run is repeated
// bit for bit.
constexpr int kStichproben = 200;

// roh: the measured samples; simuliert: the simulated pulses (the amplitude
// that decides "nicht auswertbar" where the measured curve has none). The
// harmonic response is not made here.
Kennwertreihe MessreiheAuswerten(const Kurve& roh, const std::vector<Puls>& pulse, const Umrechnung& u,
    double aufloesung, const std::vector<PulsKennwerte>& simuliert);

} // namespace analyse
