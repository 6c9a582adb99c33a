#include "fit/Aufgabe.h"

#include <algorithm>
#include <cmath>

#include "fit/ParameterFelder.h"

namespace fit_intern {

Aufgabe::Aufgabe(const DruckModell& modell, const FitEingabe& e, bool eliminieren)
    : m_modell(modell)
    , m_e(e)
    , m_n(static_cast<int>(e.zeit.size()))
{
    for (const FitParameter& p : e.frei) {
        if (eliminieren && Linear(p.groesse)) {
            m_linear.push_back(p);
            continue;
        }
        Iteriert it;
        it.p = p;
        it.log = p.groesse != FitGroesse::Drucktrend;
        Grenzen(p, it.lo, it.hi);
        m_iteriert.push_back(it);
    }
    // An orthonormal basis of the columns of the eliminated parameters
    // (1 and t), by modified Gram-Schmidt in a fixed order, with R so
    // that the coefficients can be recovered.
    for (const FitParameter& p : m_linear) {
        std::vector<double> s(static_cast<size_t>(m_n));
        for (int i = 0; i < m_n; ++i)
            s[i] = p.groesse == FitGroesse::Startdruck ? 1.0 : e.zeit[i];
        std::vector<double> r(m_linear.size(), 0.0);
        for (size_t k = 0; k < m_q.size(); ++k) {
            r[k] = Punkt(m_q[k], s);
            for (int i = 0; i < m_n; ++i)
                s[i] -= r[k] * m_q[k][i];
        }
        const double norm = std::sqrt(Punkt(s, s));
        r[m_q.size()] = norm;
        for (double& x : s)
            x = norm > 0 ? x / norm : 0.0;
        m_q.push_back(std::move(s));
        m_r.push_back(r);
    }
}

void Aufgabe::Grenzen(const FitParameter& p, double& lo, double& hi) const
{
    const FitGrenzen& g = m_e.grenzen;
    const double* b = p.groesse == FitGroesse::Abstand ? g.abstand : g.*FeldVon(p.groesse).grenzen;
    lo = b[0];
    hi = b[1];
    if (p.groesse == FitGroesse::Abstand)
        lo = std::max(lo, m_modell.AbstandMinimum(p.bohrung));
}

ModellWerte Aufgabe::WerteVon(const double* x) const
{
    ModellWerte w = m_modell.Werte();
    for (size_t i = 0; i < m_iteriert.size(); ++i)
        m_iteriert[i].p.Setzen(w, Von(m_iteriert[i], x[i]));
    for (const FitParameter& p : m_linear)
        p.Setzen(w, 0.0);
    return w;
}

bool Aufgabe::Auswerten(const double* x, double* rest, double* jac, std::vector<double>* linear) const
{
    ++modellAuswertungen;
    if (jac)
        ++jacobiAuswertungen;
    const ModellWerte w = WerteVon(x);
    DruckModell& m = m_arbeit;
    // Values the model cannot take end the step as the solver expects.
    if (!m.WerteFehler(w).empty())
        return false;
    m.SetzeWerte(w);
    ModellSpalten spalten;
    if (jac)
        for (const Iteriert& it : m_iteriert)
            SpalteVerlangen(it.p, spalten);
    m.Auswerten(m_e.zeit.data(), m_n, spalten, m_a);
    // The count depends on the times alone.
    if (m_eiJeAuswertung < 0)
        m_eiJeAuswertung = m.EiAuswertungen(m_e.zeit.data(), m_n);
    eiAuswertungen += m_eiJeAuswertung;
    for (int i = 0; i < m_n; ++i)
        rest[i] = m_e.druck[i] - m_a.druck[i];
    std::vector<double> c;
    Projizieren(rest, &c);
    if (linear)
        *linear = c;
    if (!jac)
        return std::all_of(rest, rest + m_n, [](double r) { return std::isfinite(r); });

    const size_t mm = m_iteriert.size();
    std::vector<double> spalte(static_cast<size_t>(m_n));
    size_t abstand = 0;
    for (size_t k = 0; k < mm; ++k) {
        const Iteriert& it = m_iteriert[k];
        const double wert = it.p.Wert(w);
        for (int i = 0; i < m_n; ++i)
            spalte[i] = -Ableitung(it.p, m_a, abstand, i, m_e.zeit[i], wert, it.log);
        if (it.p.groesse == FitGroesse::Abstand)
            ++abstand;
        Projizieren(spalte.data(), nullptr);
        for (int i = 0; i < m_n; ++i)
            jac[static_cast<size_t>(i) * mm + k] = spalte[i];
    }
    return std::all_of(rest, rest + m_n, [](double r) { return std::isfinite(r); })
        && std::all_of(jac, jac + static_cast<size_t>(m_n) * mm, [](double r) { return std::isfinite(r); });
}

double Aufgabe::Punkt(const std::vector<double>& a, const std::vector<double>& b)
{
    double s = 0;
    for (size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

double Aufgabe::Punkt(const std::vector<double>& a, const double* b)
{
    double s = 0;
    for (size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

void Aufgabe::Projizieren(double* v, std::vector<double>* c) const
{
    const size_t q = m_q.size();
    std::vector<double> a(q);
    for (size_t k = 0; k < q; ++k) {
        a[k] = Punkt(m_q[k], v);
        for (int i = 0; i < m_n; ++i)
            v[i] -= a[k] * m_q[k][i];
    }
    if (!c)
        return;
    // B = Q R with R upper triangular (column k of R in m_r[k]):
    // solve R c = a.
    c->assign(q, 0.0);
    for (size_t k = q; k-- > 0;) {
        double s = a[k];
        for (size_t j = k + 1; j < q; ++j)
            s -= m_r[j][k] * (*c)[j];
        (*c)[k] = m_r[k][k] != 0 ? s / m_r[k][k] : 0.0;
    }
}

} // namespace fit_intern
