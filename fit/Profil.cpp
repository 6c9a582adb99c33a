#include "fit/Profil.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/math/tools/roots.hpp>

#include "core/kernel/KernelArbeiter.h"
#include "fit/ParameterFelder.h"
#include "fit/Statistik.h"
#include "platform/Format.h"

namespace fit_intern {

double Rss(const DruckModell& modell, const ModellWerte& w, const FitEingabe& e)
{
    if (!modell.WerteFehler(w).empty())
        return std::numeric_limits<double>::quiet_NaN();
    DruckModell m = modell;
    m.SetzeWerte(w);
    ModellAuswertung a;
    const int n = static_cast<int>(e.zeit.size());
    m.Auswerten(e.zeit.data(), n, ModellSpalten(), a);
    double rss = 0;
    for (int i = 0; i < n; ++i)
        rss += (e.druck[i] - a.druck[i]) * (e.druck[i] - a.druck[i]);
    return rss;
}

int AufGrenze(const Aufgabe& a, const FitParameter& p, const ModellWerte& w)
{
    double lo, hi;
    a.Grenzen(p, lo, hi);
    const double v = p.Wert(w);
    if (v <= lo + 1e-9 * std::fabs(lo))
        return -1;
    if (v >= hi - 1e-9 * std::fabs(hi))
        return 1;
    return 0;
}

namespace {

// d RSS / d parameter, in own units, at w.
std::vector<double> Gradient(const DruckModell& modell, const FitEingabe& e, const ModellWerte& w)
{
    const Eigen::MatrixXd j = JacobiEigen(modell, w, e);
    DruckModell m = modell;
    m.SetzeWerte(w);
    ModellAuswertung a;
    const int n = static_cast<int>(e.zeit.size());
    m.Auswerten(e.zeit.data(), n, ModellSpalten(), a);
    std::vector<double> g(e.frei.size(), 0.0);
    for (size_t k = 0; k < g.size(); ++k)
        for (int i = 0; i < n; ++i)
            g[k] -= 2 * (e.druck[i] - a.druck[i]) * j(i, static_cast<Eigen::Index>(k));
    return g;
}

// Which parameters stay held on their bound at w: those on one whose
// gradient does not point inwards.
std::vector<bool> Festgehalten(
    const DruckModell& modell, const FitEingabe& e, const Aufgabe& a, const ModellWerte& w, double rss)
{
    std::vector<bool> fest(e.frei.size(), false);
    std::vector<double> g;
    for (size_t k = 0; k < e.frei.size(); ++k) {
        const int seite = AufGrenze(a, e.frei[k], w);
        if (seite == 0)
            continue;
        if (g.empty())
            g = Gradient(modell, e, w);
        const double v = std::max(std::fabs(e.frei[k].Wert(w)), 1.0);
        // Moving inwards lowers the sum: the bound is no longer active.
        fest[k] = !(seite * g[k] * v > 1e-9 * rss);
    }
    return fest;
}

} // namespace

bool GrenzenNachloesen(
    const DruckModell& modell, const FitEingabe& e, const Aufgabe& a, Loesung& l, FitErgebnis& r)
{
    const size_t p = e.frei.size();
    std::vector<bool> zuletzt(p, false);
    double rss = Rss(modell, l.werte, e);
    for (size_t runde = 0; runde < 2 * p + 2; ++runde) {
        const std::vector<bool> fest = Festgehalten(modell, e, a, l.werte, rss);
        const auto zahl = static_cast<size_t>(std::count(fest.begin(), fest.end(), true));
        if (zahl == 0 || zahl == p || fest == zuletzt)
            break;
        zuletzt = fest;
        DruckModell m = modell;
        m.SetzeWerte(l.werte);
        FitEingabe rest = e;
        rest.frei.clear();
        for (size_t k = 0; k < p; ++k)
            if (!fest[k])
                rest.frei.push_back(e.frei[k]);
        std::unique_ptr<Aufgabe> aufgabe;
        bool linear = false;
        const Loesung neu = LoesenMitRueckfall(m, rest, aufgabe, linear);
        r.modellAuswertungen += aufgabe->modellAuswertungen;
        r.jacobiAuswertungen += aufgabe->jacobiAuswertungen;
        r.eiAuswertungen += aufgabe->eiAuswertungen;
        if (neu.ceres)
            r.iterationen += neu.summary.num_successful_steps + neu.summary.num_unsuccessful_steps;
        if (neu.abgebrochen)
            return !OhneLoesung(neu, r);
        if (neu.fehlgeschlagen)
            break;
        const double rssNeu = Rss(modell, neu.werte, e);
        if (!(rssNeu <= rss))
            break;
        l.werte = neu.werte;
        rss = rssNeu;
    }
    // On the bound exactly, not a rounding of its logarithm beyond it.
    for (const FitParameter& q : e.frei)
        if (const int seite = AufGrenze(a, q, l.werte)) {
            double lo, hi;
            a.Grenzen(q, lo, hi);
            q.Setzen(l.werte, seite < 0 ? lo : hi);
        }
    return true;
}

double ProfilRss(const DruckModell& modell, const FitEingabe& e,
    const std::vector<std::pair<FitParameter, double>>& gehalten, const ModellWerte& start,
    ModellWerte* loesung)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ModellWerte w = start;
    for (const auto& [q, v] : gehalten)
        q.Setzen(w, v);
    if (!modell.WerteFehler(w).empty())
        return nan;
    DruckModell m = modell;
    m.SetzeWerte(w);
    FitEingabe rest = e;
    rest.frei.clear();
    for (const FitParameter& q : e.frei)
        if (std::none_of(gehalten.begin(), gehalten.end(),
                [&](const std::pair<FitParameter, double>& h) { return h.first.Name() == q.Name(); }))
            rest.frei.push_back(q);
    if (!rest.frei.empty()) {
        std::unique_ptr<Aufgabe> aufgabe;
        bool linear = false;
        Loesung l = LoesenMitRueckfall(m, rest, aufgabe, linear);
        FitErgebnis zaehler;
        if (l.abgebrochen || l.fehlgeschlagen || !GrenzenNachloesen(m, rest, *aufgabe, l, zaehler))
            return nan;
        w = l.werte;
    }
    if (loesung)
        *loesung = w;
    return Rss(m, w, rest);
}

double ProfilSeite(
    const std::function<double(double)>& f, double s0, double schritt, double sGrenze, bool& amRand)
{
    amRand = false;
    const double richtung = sGrenze > s0 ? 1.0 : -1.0;
    // Where the solver gives nothing the profile counts as above the level.
    const auto g = [&](double s) {
        const double y = f(s);
        return std::isfinite(y) ? y : 1e300;
    };
    double a = s0, fa = -1, h = schritt;
    for (int i = 0; i < 64 && sGrenze != s0; ++i) {
        double b = s0 + richtung * h;
        if ((b - sGrenze) * richtung >= 0)
            b = sGrenze;
        const double fb = g(b);
        if (fb >= 0) {
            boost::math::tools::eps_tolerance<double> genau(30);
            std::uintmax_t schritte = 60;
            const auto [u, o] = richtung > 0
                ? boost::math::tools::toms748_solve(g, a, b, fa, fb, genau, schritte)
                : boost::math::tools::toms748_solve(g, b, a, fb, fa, genau, schritte);
            return (u + o) / 2;
        }
        if (b == sGrenze)
            break;
        a = b;
        fa = fb;
        h *= 2;
    }
    amRand = true;
    return sGrenze;
}

namespace {

const char* Seitenname(int seite)
{
    return seite == 0 ? "untere" : "obere";
}

} // namespace

namespace {

// One side (0 lower, 1 upper) of parameter k's profile interval; amRand when
// it is the bound.
double ProfilSeiteVon(const DruckModell& modell, const FitEingabe& e, const Aufgabe& a, const FitErgebnis& r,
    const ProfilAbbruch& abbruch, size_t k, int seite, bool& amRand)
{
    const FitParameterErgebnis& pe = r.parameter[k];
    double grenzen[2];
    a.Grenzen(pe.parameter, grenzen[0], grenzen[1]);
    amRand = true;
    if (pe.amRand == Seitenname(seite))
        return pe.grenze;
    const double niveau = r.rss * (1 + r.tQuantil * r.tQuantil / r.freiheitsgrade);
    const bool log = !Linear(pe.parameter.groesse);
    const auto nach = [log](double v) { return log ? std::log(v) : v; };
    const auto von = [log](double s) { return log ? std::exp(s) : s; };
    const double s0 = nach(pe.wert);
    double schritt = log ? r.tQuantil * pe.standardfehler / pe.wert : r.tQuantil * pe.standardfehler;
    if (!(schritt > 0) || !std::isfinite(schritt))
        schritt = log ? 0.1 : 1e-3 * std::max(1.0, std::fabs(pe.wert));
    if (log)
        schritt = std::clamp(schritt, 1e-6, 1.0);
    // Each solve starts from the last one's solution.
    ModellWerte warm = r.werte;
    const auto f = [&](double s) {
        if (abbruch.Jetzt())
            return 1e300;
        ModellWerte w;
        const double rss = ProfilRss(modell, e, { { pe.parameter, von(s) } }, warm, &w);
        if (std::isfinite(rss))
            warm = w;
        return rss - niveau;
    };
    const double sGrenze = log && !(grenzen[seite] > 0) ? s0 - 50 : nach(grenzen[seite]);
    const double s = ProfilSeite(f, s0, schritt, sGrenze, amRand);
    return amRand ? grenzen[seite] : von(s);
}

} // namespace

void ProfilBereiche(const DruckModell& modell, const FitEingabe& e, const Aufgabe& a, FitErgebnis& r)
{
    // The sides on the kernel's threads, each evaluating on its own.
    DruckModell einzeln = modell;
    einzeln.Einfaedig(true);
    FitEingabe ohne = e;
    ohne.weiter = nullptr;
    const ProfilAbbruch abbruch(e);
    const size_t p = r.parameter.size();
    std::vector<double> wert(2 * p);
    std::vector<char> amRand(2 * p);
    KernelArbeiter::Gemeinsam().Fuer(static_cast<int>(2 * p), [&](int i) {
        bool rand = false;
        wert[i] = ProfilSeiteVon(einzeln, ohne, a, r, abbruch, static_cast<size_t>(i / 2), i % 2, rand);
        amRand[i] = rand;
    });
    for (size_t k = 0; k < p; ++k) {
        FitParameterErgebnis& pe = r.parameter[k];
        for (int seite = 0; seite < 2; ++seite) {
            pe.vertrauensbereich[seite] = wert[2 * k + seite];
            pe.profilAmRand[seite] = amRand[2 * k + seite] != 0;
            if (pe.profilAmRand[seite] && pe.amRand != Seitenname(seite))
                r.hinweise.push_back(
                    Format("Der 95%%-Vertrauensbereich von %s reicht bis an die %s Grenze %g "
                           "des Eingabebereichs.",
                        pe.name.c_str(), Seitenname(seite), pe.vertrauensbereich[seite]));
        }
    }
}

} // namespace fit_intern
