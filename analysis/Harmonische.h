#pragma once
// The first harmonic of the pressure at the frequency of a periodic rate,
// and its inversion for permeability and storage through the line source.
//
// Phasors: a periodic x(t) with period T has the fundamental
// Re[X e^{i omega (t - t0)}], omega = 2 pi / T, X = (2/T) integral over one
// cycle of x(t) e^{-i omega (t - t0)} dt. The pressure's X comes from the
// least-squares fit p(t) ~ c0 + c1 (t - t0) + a cos omega (t - t0)
// + b sin omega (t - t0) over whole cycles, X = a - i b; the line c0 + c1 t
// takes the initial pressure and a trend, so the fit is robust to drift.
//
// The line source answers a rate Q e^{i omega t} with the drawdown
// 2 A K0(r sqrt(i omega / eta)) Q e^{i omega t}, A = 9.329 B mu / (k h),
// eta = 36 k / (phi mu c) m^2/h (the kernel's u = r^2 / (4 eta t)). So
// H = -P / Q, the drawdown per rate, gives x = r sqrt(omega / eta) from its
// phase (arg K0(x e^{i pi/4}) falls steadily with x) and then k from its
// magnitude.
#include <complex>
#include <string>
#include <vector>

namespace analyse {

struct HarmonischeAnpassung {
    bool ok = false;
    std::complex<double> zeiger; // X of the pressure, bar
    double mittel = 0; // c0, bar
    double steigung = 0; // c1, bar per time unit
    int punkte = 0;
    double restStreuung = 0; // root mean square of the fit's residuals, bar
};

// The fit over the samples (t, p), only those with t in [von, bis].
HarmonischeAnpassung HarmonischAnpassen(const std::vector<double>& t, const std::vector<double>& p,
    double omega, double t0, double von, double bis);

// One rate period of a cycle: its length and rate.
struct Ratenabschnitt {
    double dauer = 0;
    double rate = 0; // m3/day
};
// X of a rate that runs through the periods of one cycle in order, the cycle
// starting at t0: exact, the rate being constant on each. For two periods
// q_on for F' T and q_off for the rest, |X| = (2/pi) |q_on - q_off| sin(pi F').
std::complex<double> RatenZeiger(const std::vector<Ratenabschnitt>& zyklus);

// What the inversion needs besides H.
struct LinienquelleDaten {
    double abstand = 0; // r, m
    double maechtigkeit = 0; // h, m
    double viskositaet = 0; // mu, cp
    double formationsvolumenfaktor = 0; // B
    double omegaProStunde = 0; // rad/h
};

struct Inversion {
    bool ok = false;
    double permeabilitaet = 0; // mD
    double phiC = 0; // porosity times compressibility in 1/(1e5 bar)
    double x = 0; // r sqrt(omega / eta)
    double phase = 0; // arg H as used, continued below 0
    std::string grund; // German, when not ok
};

// k and phi c from H (bar per m3/day). arg H is known only up to 2 pi: of
// the continuations below 0, the one nearest phaseVorgabe is taken (the
// phase the document's values give).
Inversion PhasorInvertieren(std::complex<double> H, const LinienquelleDaten& d, double phaseVorgabe);

// The line source's H for given values: 2 A K0(r sqrt(i omega / eta)), for
// the permeability k.
std::complex<double> LinienquelleAntwort(const LinienquelleDaten& d, double k, double phiC);

} // namespace analyse
