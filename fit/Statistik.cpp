#include "fit/Statistik.h"

#include <algorithm>
#include <cmath>

#include <boost/math/distributions/students_t.hpp>

#include "fit/ParameterFelder.h"
#include "platform/Format.h"

double StudentT(double p, int freiheitsgrade)
{
    const boost::math::students_t verteilung(freiheitsgrade);
    return boost::math::quantile(verteilung, p);
}

namespace fit_intern {

namespace {

// "A", "A und B", "A, B und C".
std::string Aufzaehlung(const std::vector<std::string>& namen)
{
    std::string s;
    for (size_t i = 0; i < namen.size(); ++i)
        s += (i == 0 ? "" : i + 1 == namen.size() ? " und " : ", ") + namen[i];
    return s;
}

} // namespace

// Refuses a singular problem: the Jacobian in own units j (n x p, column
// k for parameter k), scaled to unit columns. Empty when it is regular.
std::string Singulaer(const Eigen::MatrixXd& j, const std::vector<FitParameter>& frei, Eigen::MatrixXd* kov)
{
    const Eigen::Index p = j.cols();
    Eigen::VectorXd norm(p);
    std::vector<std::string> ohne;
    for (Eigen::Index k = 0; k < p; ++k) {
        norm[k] = j.col(k).norm();
        if (!(norm[k] > 0) || !std::isfinite(norm[k]))
            ohne.push_back(frei[k].Name());
    }
    if (!ohne.empty())
        return Format("Die Aufgabe ist singulär: %s %s sich an keiner Meßzeit auf den Druck aus.",
            Aufzaehlung(ohne).c_str(), ohne.size() == 1 ? "wirkt" : "wirken");
    const Eigen::MatrixXd js = j * norm.cwiseInverse().asDiagonal();
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(js, Eigen::ComputeThinV);
    const Eigen::VectorXd& s = svd.singularValues();
    if (s[p - 1] < 1e-9 * s[0]) {
        const Eigen::VectorXd v = svd.matrixV().col(p - 1);
        std::vector<std::string> namen;
        for (Eigen::Index k = 0; k < p; ++k)
            if (std::fabs(v[k]) > 0.1)
                namen.push_back(frei[k].Name());
        return Format("Die Aufgabe ist singulär: %s lassen sich aus diesen Meßwerten nicht voneinander "
                      "unterscheiden.",
            Aufzaehlung(namen).c_str());
    }
    if (kov) {
        // (J^T J)^-1 = D^-1 V S^-2 V^T D^-1.
        const Eigen::MatrixXd& v = svd.matrixV();
        const Eigen::VectorXd s2 = s.cwiseProduct(s).cwiseInverse();
        const Eigen::MatrixXd inner = v * s2.asDiagonal() * v.transpose();
        *kov = norm.cwiseInverse().asDiagonal() * inner * norm.cwiseInverse().asDiagonal();
    }
    return {};
}

// The Jacobian of the pressure in the parameters' own units at w.
Eigen::MatrixXd JacobiEigen(const DruckModell& basis, const ModellWerte& w, const FitEingabe& e)
{
    DruckModell m = basis;
    m.SetzeWerte(w);
    ModellSpalten sp;
    for (const FitParameter& p : e.frei)
        SpalteVerlangen(p, sp);
    const int n = static_cast<int>(e.zeit.size());
    ModellAuswertung a;
    m.Auswerten(e.zeit.data(), n, sp, a);
    Eigen::MatrixXd j(n, static_cast<Eigen::Index>(e.frei.size()));
    size_t abstand = 0;
    for (size_t k = 0; k < e.frei.size(); ++k) {
        const FitParameter& p = e.frei[k];
        const double wert = p.Wert(w);
        for (int i = 0; i < n; ++i)
            j(i, static_cast<Eigen::Index>(k)) = Ableitung(p, a, abstand, i, e.zeit[i], wert, false);
        if (p.groesse == FitGroesse::Abstand)
            ++abstand;
    }
    return j;
}

// Residuals at r.werte and their statistics for p free parameters.
void RestStatistik(const DruckModell& modell, const FitEingabe& e, int p, FitErgebnis& r)
{
    const int n = static_cast<int>(e.zeit.size());
    DruckModell loesung = modell;
    loesung.SetzeWerte(r.werte);
    ModellAuswertung a;
    loesung.Auswerten(e.zeit.data(), n, ModellSpalten(), a);
    r.zeit = e.zeit;
    r.gemessen = e.druck;
    r.simuliert = a.druck;
    r.rest.resize(static_cast<size_t>(n));
    double rss = 0, summe = 0;
    for (int i = 0; i < n; ++i) {
        r.rest[i] = e.druck[i] - a.druck[i];
        rss += r.rest[i] * r.rest[i];
        summe += r.rest[i];
    }
    r.rss = rss;
    r.freiheitsgrade = n - p;
    r.rmse = std::sqrt(rss / n);
    r.standardabweichung = std::sqrt(rss / r.freiheitsgrade);
    r.mittlererRest = summe / n;
    double z = 0, nenner = 0, dw = 0;
    for (int i = 0; i < n; ++i) {
        const double d = r.rest[i] - r.mittlererRest;
        nenner += d * d;
        if (i > 0) {
            z += d * (r.rest[i - 1] - r.mittlererRest);
            dw += (r.rest[i] - r.rest[i - 1]) * (r.rest[i] - r.rest[i - 1]);
        }
    }
    r.autokorrelation1 = nenner > 0 ? z / nenner : 0.0;
    r.durbinWatson = rss > 0 ? dw / rss : 0.0;
}

// Standard errors, confidence intervals, bounds reached and the correlation
// matrix of the free parameters from their covariance kov (up to the variance).
void ParameterStatistik(const DruckModell& modell, const FitEingabe& e, const Aufgabe& aufgabe,
    const Eigen::MatrixXd& kov, FitErgebnis& r)
{
    const int p = static_cast<int>(e.frei.size());
    const double varianz = r.rss / r.freiheitsgrade;
    r.tQuantil = StudentT(0.975, r.freiheitsgrade);
    r.korrelation.assign(static_cast<size_t>(p), std::vector<double>(static_cast<size_t>(p), 0.0));
    for (int k = 0; k < p; ++k) {
        for (int j = 0; j < p; ++j)
            r.korrelation[k][j] = k == j ? 1.0 : kov(k, j) / std::sqrt(kov(k, k) * kov(j, j));
        FitParameterErgebnis pe;
        pe.parameter = e.frei[k];
        pe.name = e.frei[k].Name();
        pe.start = e.frei[k].Wert(modell.Werte());
        pe.wert = e.frei[k].Wert(r.werte);
        pe.standardfehler = std::sqrt(kov(k, k) * varianz);
        pe.vertrauensbereich[0] = pe.wert - r.tQuantil * pe.standardfehler;
        pe.vertrauensbereich[1] = pe.wert + r.tQuantil * pe.standardfehler;
        double lo, hi;
        aufgabe.Grenzen(e.frei[k], lo, hi);
        const double tol = 1e-9 * std::max(1.0, std::fabs(pe.wert));
        if (pe.wert <= lo + tol) {
            pe.amRand = "untere";
            pe.grenze = lo;
        } else if (pe.wert >= hi - tol) {
            pe.amRand = "obere";
            pe.grenze = hi;
        }
        r.parameter.push_back(pe);
    }
}

} // namespace fit_intern
