#pragma once
// The modified Bessel function of the second kind and order 0 at a complex
// argument: the line source's answer to a rate that swings with one frequency.
#include <complex>

namespace analyse {

// K0(z) for Re z > 0 (the only half-plane the pulse analysis needs; there K0
// has no branch cut and no zero). Throws Programmfehler elsewhere. Range,
// method and accuracy in BesselK0.cpp.
std::complex<double> BesselK0(std::complex<double> z);

// The phase of K0(x e^{i pi/4}) for x > 0, continued without jumps of 2 pi:
// it falls from 0 (x -> 0) like -pi/8 - x/sqrt(2) for large x. This is the
// phase by which the pressure at distance r trails a rate swinging with
// frequency omega, x = r sqrt(omega / eta).
double K0Phase(double x);

} // namespace analyse
