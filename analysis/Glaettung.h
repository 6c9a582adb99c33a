#pragma once
// The smoothing of a measured pressure curve before its turning points and
// tangents are looked for: a local cubic least-squares fit over a moving
// window of 2 k + 1 samples (Savitzky-Golay for uneven times), each window
// solved with Eigen's Householder QR. k is chosen by generalised
// cross-validation among a few widths no wider than half the shortest pulse.
// No window straddles a rate change (grenzen): the pressure turns there
// faster than sparse samples show, and a fit across it would take the turn
// for noise. A stretch between changes with fewer than 5 samples is kept.
// The smoothed values and slopes at the samples define a C1 curve (Boost's
// cubic Hermite interpolation), so that turning points and touching points
// are refined between samples.
#include <functional>
#include <vector>

namespace analyse {

struct Glaettung {
    int halbbreite = 0; // k, samples on each side
    std::vector<double> t, p, steigung; // smoothed values and slopes at the samples
    std::vector<double> hut; // the diagonal of the smoother's hat matrix
    double rauschen = 0; // sqrt(RSS / (n - trace H)), bar
    double gcv = 0; // n RSS / (n - trace H)^2
};

// The smooth with the half-width k (at least 2; the window is shifted at
// the ends so that it always holds 2 k + 1 samples). Needs n >= 2 k + 1.
Glaettung GlaettenMit(const std::vector<double>& t, const std::vector<double>& p, int k,
    const std::vector<double>& grenzen = {});

// The smooths with the half-width k of several series on the same times t,
// as GlaettenMit gives each: each sample's weights are found once for all
// of them.
std::vector<Glaettung> GlaettenMitVielen(const std::vector<double>& t,
    const std::vector<std::vector<double>>& reihen, int k, const std::vector<double>& grenzen = {});

// The smooth whose k has the least GCV among those with 2 k + 1 <= n and a
// window of at most maxBreite (time); k = 2 when none is that narrow.
Glaettung Glaetten(const std::vector<double>& t, const std::vector<double>& p, double maxBreite,
    const std::vector<double>& grenzen = {});

// The smoothed curve as a function of time (cubic Hermite through the
// smoothed values with their slopes), constant beyond the ends.
std::function<double(double)> GlattFunktion(const Glaettung& g);

} // namespace analyse
