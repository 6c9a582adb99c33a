#pragma once
// The least-squares problem as the solver sees it: the iterated parameters
// in solver space, Startdruck and Drucktrend eliminated by projection, and
// the residuals with their Jacobian.
#include <cmath>
#include <cstdint>
#include <vector>

#include "fit/Anpassung.h"

namespace fit_intern {

// One parameter as the solver iterates it: in log space when it is
// positive.
struct Iteriert {
    FitParameter p;
    bool log = true;
    double lo = 0, hi = 0; // bounds in own units
};

class Aufgabe {
public:
    Aufgabe(const DruckModell& modell, const FitEingabe& e, bool eliminieren);

    void Grenzen(const FitParameter& p, double& lo, double& hi) const;

    const std::vector<Iteriert>& IterierteParameter() const { return m_iteriert; }
    const std::vector<FitParameter>& LineareParameter() const { return m_linear; }
    int Punkte() const { return m_n; }
    const ModellWerte& Start() const { return m_modell.Werte(); }

    // Solver space from values and back.
    double Nach(const Iteriert& it, double wert) const { return it.log ? std::log(wert) : wert; }
    double Von(const Iteriert& it, double x) const { return it.log ? std::exp(x) : x; }

    ModellWerte WerteVon(const double* x) const;

    // Residuals (and their Jacobian, row-major n x m) at x; the eliminated
    // parameters' values go to linear when asked for. False when the model
    // cannot take the values.
    bool Auswerten(const double* x, double* rest, double* jac, std::vector<double>* linear) const;

    mutable int modellAuswertungen = 0;
    mutable int jacobiAuswertungen = 0;
    mutable int64_t eiAuswertungen = 0;

private:
    static double Punkt(const std::vector<double>& a, const std::vector<double>& b);
    static double Punkt(const std::vector<double>& a, const double* b);

    // v minus its part in the span of the eliminated columns; c gets the
    // coefficients of that part on the columns themselves.
    void Projizieren(double* v, std::vector<double>* c) const;

    const DruckModell& m_modell;
    const FitEingabe& m_e;
    int m_n;
    std::vector<Iteriert> m_iteriert;
    std::vector<FitParameter> m_linear;
    std::vector<std::vector<double>> m_q, m_r;
    mutable DruckModell m_arbeit = m_modell;
    mutable int64_t m_eiJeAuswertung = -1;
    mutable ModellAuswertung m_a;
};

} // namespace fit_intern
