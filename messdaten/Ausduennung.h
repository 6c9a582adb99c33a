#pragma once
// Thinning a long series of readings to what a graph and a fit need. The
// points kept are readings as they were taken; only "Mittelwert je
// Intervall" forms means.
#include <cstddef>
#include <cstdint>
#include <vector>

enum class Ausduennung {
    Keine, // every reading (at the file's time resolution)
    Logarithmisch, // a chosen count, log-spaced in time from the test start
    Intervall, // the first reading of every interval of fixed length
    Mittelwert // the mean of time and pressure of every interval
};

// One reading of each run of equal written times (`gedruckt`, the time as the
// measured-values file holds it): the one closest to its written time. Two
// lines with the same time there would stop the graph.
std::vector<size_t> JeSchluesselNaechster(const std::vector<double>& t, const std::vector<double>& gedruckt);

// From readings at increasing times t >= 0: indices of at most `anzahl`
// readings (never fewer than it allows) such that each kept reading lies at
// least a common step s beyond the one kept before it on the ln t axis, s the
// smallest step that gives no more than `anzahl`. Where readings lie farther
// apart than s (at the start) every one is kept. The reading at t = 0 and
// the last reading are always kept.
std::vector<size_t> LogarithmischAusduennen(const std::vector<double>& t, size_t anzahl);

// Indices of the first reading in every interval [k*d, (k+1)*d).
std::vector<size_t> IntervallAusduennen(const std::vector<double>& t, double intervall);

// The mean time and mean pressure of the readings in every interval.
void MittelwertJeIntervall(const std::vector<double>& t, const std::vector<double>& p, double intervall,
    std::vector<double>& tMittel, std::vector<double>& pMittel);
