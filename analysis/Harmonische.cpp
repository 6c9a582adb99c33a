#include "analysis/Harmonische.h"

#include <Eigen/Dense>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>

#include "analysis/BesselK0.h"
#include "core/kernel/Konstanten.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
} // namespace

analyse::HarmonischeAnpassung analyse::HarmonischAnpassen(const std::vector<double>& t,
    const std::vector<double>& p, double omega, double t0, double von, double bis)
{
    HarmonischeAnpassung aus;
    std::vector<size_t> drin;
    for (size_t i = 0; i < t.size() && i < p.size(); ++i)
        if (t[i] >= von && t[i] <= bis && std::isfinite(p[i]))
            drin.push_back(i);
    if (drin.size() < 8)
        return aus;
    const Eigen::Index n = static_cast<Eigen::Index>(drin.size());
    Eigen::MatrixXd X(n, 4);
    Eigen::VectorXd y(n);
    for (Eigen::Index j = 0; j < n; ++j) {
        const double s = t[drin[static_cast<size_t>(j)]] - t0;
        X(j, 0) = 1;
        X(j, 1) = s;
        X(j, 2) = std::cos(omega * s);
        X(j, 3) = std::sin(omega * s);
        y(j) = p[drin[static_cast<size_t>(j)]];
    }
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(X);
    if (qr.rank() < 4)
        return aus;
    const Eigen::VectorXd c = qr.solve(y);
    aus.mittel = c(0);
    aus.steigung = c(1);
    aus.zeiger = { c(2), -c(3) };
    aus.punkte = static_cast<int>(n);
    aus.restStreuung = std::sqrt((X * c - y).squaredNorm() / static_cast<double>(n));
    aus.ok = true;
    return aus;
}

std::complex<double> analyse::RatenZeiger(const std::vector<Ratenabschnitt>& zyklus)
{
    double T = 0;
    for (const auto& a : zyklus)
        T += a.dauer;
    if (!(T > 0))
        return {};
    const double omega = 2 * kPi / T;
    const std::complex<double> i(0, 1);
    std::complex<double> X;
    double s = 0;
    for (const auto& a : zyklus) {
        // (2/T) q integral from s to s + d of e^{-i omega t} dt
        X += a.rate * (std::exp(-i * omega * s) - std::exp(-i * omega * (s + a.dauer))) / (i * omega);
        s += a.dauer;
    }
    return X * (2.0 / T);
}

std::complex<double> analyse::LinienquelleAntwort(const LinienquelleDaten& d, double k, double phiC)
{
    const double A = kDruckFaktor * d.formationsvolumenfaktor * d.viskositaet / (k * d.maechtigkeit);
    const double eta = kDiffusivitaet * k / (phiC * d.viskositaet);
    const double x = d.abstand * std::sqrt(d.omegaProStunde / eta);
    return 2.0 * A * BesselK0(std::polar(x, kPi / 4));
}

analyse::Inversion analyse::PhasorInvertieren(
    std::complex<double> H, const LinienquelleDaten& d, double phaseVorgabe)
{
    Inversion aus;
    if (!(std::abs(H) > 0) || !(d.abstand > 0) || !(d.maechtigkeit > 0) || !(d.viskositaet > 0)
        || !(d.formationsvolumenfaktor > 0) || !(d.omegaProStunde > 0)) {
        aus.grund = "keine Schwingung des Drucks";
        return aus;
    }
    // Of the continuations arg H + 2 pi m below 0, the one nearest the
    // expected phase.
    double phase = std::arg(H);
    while (phase >= 0)
        phase -= 2 * kPi;
    if (phaseVorgabe < 0)
        while (std::fabs(phase - 2 * kPi - phaseVorgabe) < std::fabs(phase - phaseVorgabe))
            phase -= 2 * kPi;
    aus.phase = phase;
    constexpr double xMin = 1e-6, xMax = 200;
    auto f = [&](double x) { return K0Phase(x) - phase; };
    const double fa = f(xMin), fb = f(xMax);
    if (!(fa > 0 && fb < 0)) {
        aus.grund = "die Phase liegt außerhalb dessen, was eine Linienquelle geben kann";
        return aus;
    }
    std::uintmax_t schritte = 200;
    const auto r = boost::math::tools::toms748_solve(
        f, xMin, xMax, fa, fb, boost::math::tools::eps_tolerance<double>(50), schritte);
    const double x = 0.5 * (r.first + r.second);
    const double K = std::abs(BesselK0(std::polar(x, kPi / 4)));
    aus.x = x;
    aus.permeabilitaet
        = 2 * kDruckFaktor * d.formationsvolumenfaktor * d.viskositaet * K / (d.maechtigkeit * std::abs(H));
    aus.phiC = kDiffusivitaet * aus.permeabilitaet * x * x
        / (d.viskositaet * d.abstand * d.abstand * d.omegaProStunde);
    aus.ok = true;
    return aus;
}
