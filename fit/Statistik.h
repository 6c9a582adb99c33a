#pragma once
// The statistics of the solution: the singularity check and covariance from
// the Jacobian in own units, the residuals' statistics and the parameters'
// standard errors, intervals and correlations.
#include <string>
#include <vector>

#include <Eigen/Dense>

#include "fit/Aufgabe.h"

namespace fit_intern {

// Refuses a singular problem: the Jacobian in own units j (n x p, column
// k for parameter k), scaled to unit columns. Empty when it is regular.
std::string Singulaer(const Eigen::MatrixXd& j, const std::vector<FitParameter>& frei, Eigen::MatrixXd* kov);

// The Jacobian of the pressure in the parameters' own units at w.
Eigen::MatrixXd JacobiEigen(const DruckModell& basis, const ModellWerte& w, const FitEingabe& e);

// Residuals at r.werte and their statistics for p free parameters.
void RestStatistik(const DruckModell& modell, const FitEingabe& e, int p, FitErgebnis& r);

// Standard errors, confidence intervals, bounds reached and the correlation
// matrix of the free parameters from their covariance kov (up to the variance).
void ParameterStatistik(const DruckModell& modell, const FitEingabe& e, const Aufgabe& aufgabe,
    const Eigen::MatrixXd& kov, FitErgebnis& r);

} // namespace fit_intern
