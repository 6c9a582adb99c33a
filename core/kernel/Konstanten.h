#pragma once
// The physics' constants in the units of the input (k in mD, h and r in m,
// mu in cP, c in 1/(1e5 bar), q in m^3/d, t in hours or days, p in bar),
// named once for the kernel, the fit's model and the analysis. Their types
// are part of the results' bits: an int stays an int where it meets a
// float, so that the operation stays the one in single precision.

// dp = kDruckFaktor B q / T S(u): the line source's pressure factor, bar
// per (m^3/d cP / (mD m)).
constexpr double kDruckFaktor = 9.329;

// The compressibility's unit: c is given in 1/(kKompressibilitaetsEinheit bar).
constexpr int kKompressibilitaetsEinheit = 100000;

// u = r^2 / (kEtaFaktor eta dt F) kUFaktor, eta = k / (phi mu c): the unit
// factors of the argument of Ei, 1 (their ratio is kDiffusivitaet below).
constexpr double kEtaFaktor = 3.6;
constexpr double kUFaktor = 2500.0;

// eta' = kDiffusivitaet k / (phi mu c), m^2/h, with c in 1/bar * 1e-5 as
// above: u = r^2 / (4 eta' t) (kEtaFaktor kKompressibilitaetsEinheit /
// kUFaktor / 4).
constexpr double kDiffusivitaet = 36.0;

// Hours of a day: F = kStundenProTag when the test's time unit is days.
constexpr int kStundenProTag = 24;
