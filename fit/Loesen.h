#pragma once
// The solver call: Ceres' Levenberg-Marquardt on the problem, with the
// fall-back to iterating Startdruck and Drucktrend when their exact solution
// leaves their bounds.
#include <memory>
#include <string>
#include <vector>

#include <ceres/ceres.h>

#include "fit/Aufgabe.h"

namespace fit_intern {

struct Loesung {
    std::vector<double> x; // solver space
    ModellWerte werte;
    ceres::Solver::Summary summary;
    bool ceres = false;
    bool abgebrochen = false;
    bool fehlgeschlagen = false;
};

Loesung Loesen(const Aufgabe& a, const FitEingabe& e);

// Why the solver stopped, German (Ceres' English texts are not passed on).
std::string Abbruchgrund(const ceres::Solver::Summary& s);
// Why a solver run gave no solution, German: its failure, or, after one that
// did not fail, that the model cannot be evaluated at its solution.
std::string Fehlschlag(const ceres::Solver::Summary& s);

// Solves with Startdruck and Drucktrend eliminated where they are free; when
// that solution leaves their bounds, once more with them iterated, the
// evaluations counted over both runs. `aufgabe` is the problem solved last.
Loesung LoesenMitRueckfall(const DruckModell& modell, const FitEingabe& e, std::unique_ptr<Aufgabe>& aufgabe,
    bool& linearEliminiert);

// Status and message of a solver run that gave no solution; false when it did.
bool OhneLoesung(const Loesung& l, FitErgebnis& r);

} // namespace fit_intern
