// The results a reservoir engineer carries on (transmissibility, storage,
// diffusivity) and the fit's verdict with its notes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/kernel/KernelArbeiter.h"
#include "core/kernel/Konstanten.h"
#include "fit/ParameterFelder.h"
#include "fit/Profil.h"
#include "fit/Statistik.h"
#include "platform/Format.h"

namespace fit_intern {

namespace {

int Index(const FitErgebnis& r, FitGroesse g)
{
    for (size_t k = 0; k < r.parameter.size(); ++k)
        if (r.parameter[k].parameter.groesse == g)
            return static_cast<int>(k);
    return -1;
}

// The diffusivity's own profile: for each value the sum of squares
// minimised over k with phi c following, and over the other free parameters.
class DiffusivitaetsProfil {
public:
    DiffusivitaetsProfil(const DruckModell& modell, const FitEingabe& e, const Aufgabe& a,
        const FitErgebnis& r, int ik, int ix)
        : m_modell(modell)
        , m_e(e)
        , m_r(r)
        , m_pk(r.parameter[static_cast<size_t>(ik)].parameter)
        , m_px(r.parameter[static_cast<size_t>(ix)].parameter)
        , m_mu(modell.Viskositaet())
        // The factor of phi c that is not free.
        , m_y(m_px.groesse == FitGroesse::Porositaet ? r.werte.kompressibilitaet : r.werte.porositaet)
    {
        a.Grenzen(m_pk, m_k[0], m_k[1]);
        a.Grenzen(m_px, m_x[0], m_x[1]);
        m_nurLinear = std::all_of(r.parameter.begin(), r.parameter.end(), [&](const FitParameterErgebnis& q) {
            return &q.parameter == &m_pk || &q.parameter == &m_px || Linear(q.parameter.groesse);
        });
    }

    // ln of the diffusivity at the bounds of k and phi c.
    double Grenze(int seite) const
    {
        return seite == 0 ? std::log(kDiffusivitaet * m_k[0] / (m_mu * m_x[1] * m_y))
                          : std::log(kDiffusivitaet * m_k[1] / (m_mu * m_x[0] * m_y));
    }

    // The profiled sum at ln eta = s; kWarm is the last k, the start.
    double Rss(double s, double& kWarm) const
    {
        const double eta = std::exp(s);
        const double kmin = std::max(m_k[0], eta * m_x[0] * m_y * m_mu / kDiffusivitaet);
        const double kmax = std::min(m_k[1], eta * m_x[1] * m_y * m_mu / kDiffusivitaet);
        if (!(kmin <= kmax))
            return std::numeric_limits<double>::quiet_NaN();
        const auto rssBei = [&](double kehr) {
            const double k = 1 / kehr;
            const double x = std::clamp(kDiffusivitaet * k / (m_mu * m_y * eta), m_x[0], m_x[1]);
            return ProfilRss(m_modell, m_e, { { m_pk, k }, { m_px, x } }, m_r.werte, nullptr);
        };
        // With u held by eta, the pressure is linear in A = 1/k (up to the
        // other free parameters): parabolic steps in A, within its range.
        double a0 = 1 / std::clamp(kWarm, kmin, kmax);
        for (int schritt = 0; schritt < (m_nurLinear ? 1 : 4); ++schritt) {
            const double h = 0.02 * a0;
            const double rm = rssBei(a0 - h), r0 = rssBei(a0), rp = rssBei(a0 + h);
            const double kruemmung = (rp - 2 * r0 + rm) / (h * h);
            const double a1 = kruemmung > 0
                ? std::clamp(a0 - (rp - rm) / (2 * h) / kruemmung, 1 / kmax, 1 / kmin)
                : (rp < rm ? 1 / kmin : 1 / kmax);
            const bool fertig = std::fabs(a1 - a0) <= 1e-9 * a0;
            a0 = a1;
            if (fertig)
                break;
        }
        kWarm = 1 / a0;
        return rssBei(a0);
    }

private:
    const DruckModell& m_modell;
    const FitEingabe& m_e;
    const FitErgebnis& m_r;
    const FitParameter& m_pk;
    const FitParameter& m_px;
    double m_mu, m_y;
    double m_k[2] = {}, m_x[2] = {};
    bool m_nurLinear = false;
};

// The diffusivity's own profile interval when k and phi (or c) are both free.
void DiffusivitaetProfil(const DruckModell& modell, const FitEingabe& e, const Aufgabe& a,
    const FitErgebnis& r, int ik, int ix, FitAbgeleitet& d)
{
    DruckModell einzeln = modell;
    einzeln.Einfaedig(true);
    FitEingabe ohne = e;
    ohne.weiter = nullptr;
    const ProfilAbbruch abbruch(e);
    const DiffusivitaetsProfil profil(einzeln, ohne, a, r, ik, ix);
    const double niveau = r.rss * (1 + r.tQuantil * r.tQuantil / r.freiheitsgrade);
    const double s0 = std::log(d.wert);
    const double schritt = std::clamp(r.tQuantil * d.standardfehler / d.wert, 1e-6, 1.0);
    // Both sides on the kernel's threads, each evaluating on its own.
    KernelArbeiter::Gemeinsam().Fuer(2, [&](int seite) {
        double kWarm = r.werte.permeabilitaet;
        const auto f = [&](double s) { return abbruch.Jetzt() ? 1e300 : profil.Rss(s, kWarm) - niveau; };
        bool amRand = false;
        d.vertrauensbereich[seite] = std::exp(ProfilSeite(f, s0, schritt, profil.Grenze(seite), amRand));
    });
}

// The interval of parameter i mapped through v -> faktor v, or with kehrwert
// through v -> faktor / v.
void Abbilden(const FitParameterErgebnis& p, double faktor, bool kehrwert, FitAbgeleitet& d)
{
    for (int seite = 0; seite < 2; ++seite)
        d.vertrauensbereich[seite]
            = kehrwert ? faktor / p.vertrauensbereich[1 - seite] : faktor * p.vertrauensbereich[seite];
}

} // namespace

void Abgeleitete(const DruckModell& modell, const FitEingabe& e, const Aufgabe& a, const Eigen::MatrixXd& kov,
    FitErgebnis& r)
{
    const int ik = Index(r, FitGroesse::Permeabilitaet);
    const int iphi = Index(r, FitGroesse::Porositaet);
    const int ix = iphi >= 0 ? iphi : Index(r, FitGroesse::Kompressibilitaet);
    const double h = modell.Maechtigkeit(), mu = modell.Viskositaet();
    const double k = r.werte.permeabilitaet, phi = r.werte.porositaet, c = r.werte.kompressibilitaet;
    const double varianz = r.rss / r.freiheitsgrade;
    const auto p = static_cast<Eigen::Index>(r.parameter.size());
    const auto standardfehler = [&](const Eigen::VectorXd& g) { return std::sqrt(g.dot(kov * g) * varianz); };
    const auto x = [&]() { return r.parameter[static_cast<size_t>(ix)]; };
    if (ik >= 0) {
        FitAbgeleitet d { "transmissibilitaet", "Transmissibilität (mD·m/cP)", k * h / mu };
        Eigen::VectorXd g = Eigen::VectorXd::Zero(p);
        g[ik] = h / mu;
        d.standardfehler = standardfehler(g);
        Abbilden(r.parameter[static_cast<size_t>(ik)], h / mu, false, d);
        r.abgeleitet.push_back(d);
    }
    if (ix >= 0) {
        FitAbgeleitet d { "speichervermoegen", "Speichervermögen (m/(10⁵ bar))", phi * c * h };
        Eigen::VectorXd g = Eigen::VectorXd::Zero(p);
        g[ix] = d.wert / x().wert;
        d.standardfehler = standardfehler(g);
        Abbilden(x(), d.wert / x().wert, false, d);
        r.abgeleitet.push_back(d);
    }
    if (ik >= 0 || ix >= 0) {
        FitAbgeleitet d { "diffusivitaet", "Diffusivität (m²/h)", kDiffusivitaet * k / (phi * mu * c) };
        Eigen::VectorXd g = Eigen::VectorXd::Zero(p);
        if (ik >= 0)
            g[ik] = d.wert / k;
        if (ix >= 0)
            g[ix] = -d.wert / x().wert;
        d.standardfehler = standardfehler(g);
        if (ik >= 0 && ix >= 0 && e.profile)
            DiffusivitaetProfil(modell, e, a, r, ik, ix, d);
        else if (ik >= 0) // (with both free but no profiles, k's interval stands in)
            Abbilden(r.parameter[static_cast<size_t>(ik)], d.wert / k, false, d);
        else
            Abbilden(x(), d.wert * x().wert, true, d);
        r.abgeleitet.push_back(d);
    }
}

namespace {

// The pairs among the parameters not on a bound whose |correlation| exceeds
// 0.99, as notes; true when there is one.
bool Unbestimmbar(
    const DruckModell& modell, const FitEingabe& e, const FitErgebnis& r, std::vector<std::string>& hinweise)
{
    std::vector<Eigen::Index> innen;
    std::vector<FitParameter> frei;
    for (size_t k = 0; k < r.parameter.size(); ++k)
        if (r.parameter[k].amRand.empty()) {
            innen.push_back(static_cast<Eigen::Index>(k));
            frei.push_back(r.parameter[k].parameter);
        }
    if (innen.size() < 2)
        return false;
    const Eigen::MatrixXd j = JacobiEigen(modell, r.werte, e);
    Eigen::MatrixXd teil(j.rows(), static_cast<Eigen::Index>(innen.size()));
    for (size_t k = 0; k < innen.size(); ++k)
        teil.col(static_cast<Eigen::Index>(k)) = j.col(innen[k]);
    Eigen::MatrixXd kov;
    const std::string singulaer = Singulaer(teil, frei, &kov);
    if (!singulaer.empty()) {
        hinweise.push_back(singulaer);
        return true;
    }
    bool unbestimmbar = false;
    for (Eigen::Index a = 0; a < kov.rows(); ++a)
        for (Eigen::Index b = a + 1; b < kov.rows(); ++b) {
            const double kor = kov(a, b) / std::sqrt(kov(a, a) * kov(b, b));
            if (std::fabs(kor) <= 0.99)
                continue;
            unbestimmbar = true;
            hinweise.push_back(Format("%s und %s lassen sich aus diesen Meßwerten nicht voneinander "
                                      "unterscheiden: ihre Korrelation ist %.4f.",
                frei[static_cast<size_t>(a)].Name().c_str(), frei[static_cast<size_t>(b)].Name().c_str(),
                kor));
        }
    return unbestimmbar;
}

} // namespace

void Bewerten(const DruckModell& modell, const FitEingabe& e, const Aufgabe&, FitErgebnis& r)
{
    std::vector<std::string> hinweise;
    bool grenze = false;
    for (const FitParameterErgebnis& p : r.parameter)
        if (!p.amRand.empty()) {
            grenze = true;
            hinweise.push_back(Format("%s endet an der %sn Grenze %g des Eingabebereichs.", p.name.c_str(),
                p.amRand.c_str(), p.grenze));
        }
    const bool unbestimmbar = Unbestimmbar(modell, e, r, hinweise);
    const double rho = r.autokorrelation1;
    if (rho > 0.3) {
        const double faktor = std::sqrt((1 + rho) / std::max(1 - rho, 1e-12));
        for (FitParameterErgebnis& p : r.parameter) {
            p.ar1 = true;
            p.ar1Bereich[0] = p.wert - faktor * r.tQuantil * p.standardfehler;
            p.ar1Bereich[1] = p.wert + faktor * r.tQuantil * p.standardfehler;
        }
        hinweise.push_back(Format("Die Reste sind stark autokorreliert (Autokorrelation %.3g, Durbin-Watson "
                                  "%.3g): die Meßfehler sind nicht unabhängig, Standardfehler und "
                                  "Vertrauensbereiche sind zu eng. Die Vertrauensbereiche nach AR(1) sind um "
                                  "den Faktor %.3g weiter.",
            rho, r.durbinWatson, faktor));
    }
    hinweise.insert(hinweise.end(), r.hinweise.begin(), r.hinweise.end());
    r.hinweise = hinweise;
    r.bewertung = grenze ? FitBewertung::AnGrenze
        : unbestimmbar   ? FitBewertung::NichtBestimmbar
                         : FitBewertung::Konvergiert;
}

} // namespace fit_intern

const char* BewertungName(FitBewertung b)
{
    switch (b) {
    case FitBewertung::Konvergiert:
        return "konvergiert";
    case FitBewertung::AnGrenze:
        return "an_grenze";
    case FitBewertung::NichtBestimmbar:
        return "nicht_bestimmbar";
    }
    return "";
}
