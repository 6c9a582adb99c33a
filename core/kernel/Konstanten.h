#pragma once
// The physics' constants for the input's units (k in mD, h and r in m, mu in
// cP, c in 1/(1e5 bar), q in m^3/d, B in m^3/m^3, t in hours or days, p in
// bar), named once for the kernel, the fit's model and the analysis. Their
// types belong to the results' bits: an int stays an int where it meets a
// float, so that the operation stays one in single precision.

// The line source's pressure factor A in dp = A B q mu / (k h) S, in
// bar mD m / (m^3/d cP).
constexpr double kDruckFaktor = 9.329;

// The compressibility's unit: c is given in 1/(kKompressibilitaetsEinheit bar).
constexpr int kKompressibilitaetsEinheit = 100000;

// The unit factors of the argument of Ei, u = r^2 / (kEtaFaktor eta dt F)
// kUFaktor with eta = k / (phi mu c / kKompressibilitaetsEinheit); both 1.
constexpr double kEtaFaktor = 3.6;
constexpr double kUFaktor = 2500.0;

// The diffusivity factor in m^2/h per mD / (cP 1/(1e5 bar)): u = r^2 / (4
// eta t) with eta = kDiffusivitaet k / (phi mu c), t in hours; it is
// kEtaFaktor kKompressibilitaetsEinheit / kUFaktor / 4.
constexpr double kDiffusivitaet = 36.0;
static_assert(kEtaFaktor * kKompressibilitaetsEinheit / kUFaktor / 4 == kDiffusivitaet);

// Hours of a day: F = kStundenProTag when the test's time unit is days.
constexpr int kStundenProTag = 24;
