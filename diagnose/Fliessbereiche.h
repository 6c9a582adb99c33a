#pragma once
// The flow regimes the derivative shows: a flat stretch (infinite-acting
// radial flow), and after it a lasting rise (a sealing boundary) or fall (a
// constant-pressure boundary or leakage).
//
// The derivative is taken as the median of each twentieth of a decade of dt
// (so that noise and the number of readings do not decide). The flat
// stretch is the earliest run of such bins, at least half a decade long and
// then as long as it goes, whose largest value is at most 1.1 times its
// smallest; its level is their median. After it, the first bin that leaves
// the level by more than 10 %
// and stays on that side for the rest (a tenth of the bins may stray) is
// where the rise or fall starts. With the level L of the derivative
// against the superposition time (normalised by the last change dq),
// k h / mu = 9.329 B |dq| / L (mD m / cP).
#include <string>
#include <vector>

struct Fliessbereiche {
    bool radial = false;
    double von = 0, bis = 0; // dt of the flat stretch, test's unit
    double niveau = 0; // bar
    double khMu = 0; // mD m / cP
    int spaeter = 0; // +1 rise, -1 fall, 0 neither
    double ab = 0; // dt where it starts
};

Fliessbereiche FliessbereicheFinden(
    const std::vector<double>& dt, const std::vector<double>& ableitung, double dq, double volumenfaktor);

// The regimes as German sentences (einheit "h" or "d").
std::vector<std::string> FliessbereicheText(const Fliessbereiche& f, const char* einheit);
