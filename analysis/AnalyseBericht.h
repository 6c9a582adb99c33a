#pragma once
// The pulse analysis as German text lines, for the batch program and the
// window's table: the pulses with their metrics, the harmonic response and
// the design figures, with more digits than the run's report.
#include <string>
#include <vector>

#include "analysis/Pulsanalyse.h"

namespace analyse {

std::vector<std::string> AnalyseBericht(const PulsanalyseErgebnis& e, const std::string& titel);

// The table of one series of pulses (heading lines, then a line per pulse).
std::vector<std::string> PulsTabelle(const std::vector<PulsKennwerte>& pulse);

// The pulses in a narrow table (at most 96 characters a line): status, lag
// and amplitude, simulated and then measured with their 95 % ranges.
std::vector<std::string> PulsUebersicht(const PulsanalyseErgebnis& e, const std::string& titel);

// The measured series' noise, threshold and the ranges of its pulses.
std::vector<std::string> BereichTabelle(const Kennwertreihe& r);

// The kind of a pulse as the table names it.
const char* PulsArt(const Puls& p);

} // namespace analyse
