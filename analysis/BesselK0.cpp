#include "analysis/BesselK0.h"

#include <acb_hypgeom.h>

#include <cmath>
#include <stdexcept>

// K0 from Arb's acb_hypgeom_bessel_k (Debian's libflint-arb): ball arithmetic
// that bounds its own error. It is evaluated at 64 bits and then at 128 bits
// when the ball is not yet tighter than 1e-17 of the value, so the result is
// the correctly rounded double or within an ulp of it. Boost.Math has no
// complex argument for the Bessel functions; Arb is the maintained library
// Debian has that does.

namespace {

class Acb {
public:
    Acb() { acb_init(m_wert); }
    ~Acb() { acb_clear(m_wert); }
    Acb(const Acb&) = delete;
    Acb& operator=(const Acb&) = delete;
    acb_t& operator*() { return m_wert; }

private:
    acb_t m_wert;
};

double Mitte(const arb_t x)
{
    return arf_get_d(arb_midref(x), ARF_RND_NEAR);
}

// Whether the ball's radius is below 1e-17 of its size.
bool Genau(const acb_t w)
{
    const double re = Mitte(acb_realref(w)), im = Mitte(acb_imagref(w));
    const double betrag = std::hypot(re, im);
    const double rr = mag_get_d(arb_radref(acb_realref(w)));
    const double ri = mag_get_d(arb_radref(acb_imagref(w)));
    return std::hypot(rr, ri) <= 1e-17 * betrag;
}

} // namespace

std::complex<double> analyse::BesselK0(std::complex<double> z)
{
    if (!(z.real() > 0) || !std::isfinite(z.imag()) || !std::isfinite(z.real()))
        throw std::domain_error("K0 is only evaluated for Re z > 0");
    Acb arg, nu, k;
    acb_set_d_d(*arg, z.real(), z.imag());
    acb_zero(*nu);
    for (slong bits : { 64, 128, 256 }) {
        acb_hypgeom_bessel_k(*k, *nu, *arg, bits);
        if (Genau(*k))
            break;
    }
    return { Mitte(acb_realref(*k)), Mitte(acb_imagref(*k)) };
}

double analyse::K0Phase(double x)
{
    // arg(K0(z) e^z) stays between -pi/8 and 0 on this ray (K0(z) e^z
    // sqrt(2 z / pi) tends to 1), so only -x/sqrt(2) carries the winding.
    // K0 e^z is formed in the ball arithmetic, which keeps it accurate where
    // K0 itself is tiny.
    if (!(x > 0))
        throw std::domain_error("K0Phase needs x > 0");
    const double a = x / std::sqrt(2.0);
    Acb arg, nu, k;
    acb_set_d_d(*arg, a, a);
    acb_zero(*nu);
    acb_hypgeom_bessel_k_scaled(*k, *nu, *arg, 128);
    // k = e^z K0(z); its phase has no jump on this ray.
    return std::atan2(Mitte(acb_imagref(*k)), Mitte(acb_realref(*k))) - a;
}
