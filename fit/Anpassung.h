#pragma once
// The fit of the model (fit/Modell.h) to measured pressures: least squares
// with Ceres Solver's Levenberg-Marquardt on an analytic Jacobian, the
// statistics of the solution and its refusals.
//
// Free parameters are named by their JSON field names: Permeabilitaet,
// Porositaet, Kompressibilitaet, Startdruck, Drucktrend, Abstand.N. The
// positive ones are iterated in log space; each is held within its bounds
// (the input dialog's ranges). Startdruck and Drucktrend enter the pressure
// linearly: they are solved exactly for every step of the others (variable
// projection: the residual is the part of the data the two cannot explain,
// and since their columns 1 and t do not depend on the other parameters, its
// Jacobian is the projected model Jacobian, exactly). Only when that exact
// solution lies outside their bounds are they iterated with the others,
// within the bounds.
//
// Standard errors: sqrt(diag((J^T J)^-1) RSS / (n - p)) at the solution, J
// the Jacobian in the parameters' own units (all free parameters, the linear
// ones included), from Eigen's singular value decomposition of the
// column-scaled J; intervals: value +- t(0.975, n - p) times the standard
// error, the quantile from Boost.Math. They assume independent errors.
//
// The result does not depend on the number of threads: the model gives the
// same bits for any, every sum over the points runs in one fixed order, and
// the solver runs on one thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fit/Modell.h"

enum class FitGroesse { Permeabilitaet, Porositaet, Kompressibilitaet, Startdruck, Drucktrend, Abstand };

struct FitParameter {
    FitGroesse groesse = FitGroesse::Permeabilitaet;
    int bohrung = 0; // N of Abstand.N, 1-based

    // The JSON field name ("Abstand.2" for the distance of pulse well 2).
    std::string Name() const;
    // Its value in w.
    double Wert(const ModellWerte& w) const;
    void Setzen(ModellWerte& w, double wert) const;
};

// The bounds of each parameter in its own units; a distance is further held
// at or above the smallest distance its image wells allow.
struct FitGrenzen {
    // The input dialog's ranges, taken from its checks (fit/EingabeGrenzen.cpp).
    FitGrenzen();
    double permeabilitaet[2] = {};
    double porositaet[2] = {};
    double kompressibilitaet[2] = {};
    double startdruck[2] = {};
    double drucktrend[2] = {};
    double abstand[2] = { 0, 1e30 }; // above the lower one
};

// Reads a list "NAME,NAME,..." of free parameters (blanks around the names
// are ignored). Refuses, with a German sentence in fehler naming what is
// wrong: an empty or unknown name, a name given twice, Porositaet together
// with Kompressibilitaet, Abstand.N of a well that does not exist or whose
// distance cannot be free (DruckModell::AbstandNichtAnpassbar).
bool FitParameterLesen(const std::string& liste, const DruckModell& modell, std::vector<FitParameter>& frei,
    std::string& fehler);

// The measured points, read from the measured-value lines of the document
// ("%f %f", time in the test's unit and pressure in bar). Refuses lines
// without two numbers and times that do not increase, naming the line.
bool MesspunkteLesen(const std::vector<std::string>& zeilen, std::vector<double>& zeit,
    std::vector<double>& druck, std::string& fehler);

struct FitEingabe {
    std::vector<double> zeit; // measured times, increasing, test's unit
    std::vector<double> druck; // measured pressures, bar
    std::vector<FitParameter> frei;
    FitGrenzen grenzen;
    int maxIterationen = 200;
    // The 95 % profile intervals (of the parameters and the diffusivity);
    // without them the fit ends with the least-squares solution and its
    // linear statistics (for setting it beside a plain solver).
    bool profile = true;
    // Called after each iteration with its number and the sum of squares;
    // returning false cancels the fit.
    std::function<bool(int iteration, double rss)> weiter;
};

struct FitParameterErgebnis {
    FitParameter parameter;
    std::string name;
    double start = 0; // the document's value
    double wert = 0;
    double standardfehler = 0;
    // 95 %: the profile interval (where the residual sum of squares,
    // minimised over the other free parameters within their bounds, reaches
    // RSS (1 + t^2 / (n - p))); a side that meets the input range's bound
    // first is that bound (profilAmRand).
    double vertrauensbereich[2] = { 0, 0 };
    bool profilAmRand[2] = { false, false };
    double linear[2] = { 0, 0 }; // value -+ t times the standard error
    // The linear interval widened by sqrt((1 + rho) / (1 - rho)), set when
    // the residuals' lag-1 autocorrelation rho exceeds 0.3.
    bool ar1 = false;
    double ar1Bereich[2] = { 0, 0 };
    // Set when the value ended on a bound (within 1e-9 relative): "untere"
    // or "obere", and the bound.
    std::string amRand;
    double grenze = 0;
};

// How far a converged fit can be trusted.
enum class FitBewertung {
    Konvergiert, // interior optimum, every |correlation| <= 0.99
    AnGrenze, // some parameter on a bound of its input range
    NichtBestimmbar, // some |correlation| > 0.99 among the parameters not on a bound
};

// A result derived from the fitted values: the transmissibility k h / mu,
// the storage phi c h, the diffusivity 36 k / (phi mu c).
struct FitAbgeleitet {
    std::string name; // JSON key: transmissibilitaet, speichervermoegen, diffusivitaet
    std::string titel; // as a user reads it, with its unit
    double wert = 0;
    double standardfehler = 0; // delta method on the covariance
    double vertrauensbereich[2] = { 0, 0 }; // 95 %, its own profile interval
};

enum class FitStatus {
    Konvergiert,
    Abgelehnt, // refused before the solver started (meldung says why)
    Singulaer, // parameters that cannot be told apart (meldung names them)
    NichtKonvergiert,
    Abgebrochen, // cancelled through FitEingabe::weiter
};

struct FitErgebnis {
    FitStatus status = FitStatus::Abgelehnt;
    std::string meldung; // German, for every status but Konvergiert

    std::vector<FitParameterErgebnis> parameter; // in the order of FitEingabe::frei
    std::vector<std::vector<double>> korrelation;
    ModellWerte werte; // all values of the model at the solution
    int punkte = 0;
    int freiheitsgrade = 0;
    double rss = 0;
    double rmse = 0; // sqrt(RSS / n)
    double standardabweichung = 0; // sqrt(RSS / (n - p))
    double mittlererRest = 0;
    double autokorrelation1 = 0; // lag-1 autocorrelation of the residuals
    double durbinWatson = 0;
    double tQuantil = 0; // t(0.975, n - p)
    int iterationen = 0;
    std::string abbruchgrund; // why the solver stopped, German
    bool linearEliminiert = false; // Startdruck and Drucktrend solved exactly within each step
    int modellAuswertungen = 0; // evaluations of the residuals
    int jacobiAuswertungen = 0; // of which with the Jacobian
    int64_t eiAuswertungen = 0; // Ei evaluations, each with its derivative
    std::vector<double> zeit, gemessen, simuliert, rest; // rest = gemessen - simuliert

    FitBewertung bewertung = FitBewertung::Konvergiert;
    // German sentences: a bound reached, a pair that cannot be told apart,
    // high autocorrelation, an interval that meets a bound.
    std::vector<std::string> hinweise;
    std::vector<FitAbgeleitet> abgeleitet;
};

// "konvergiert", "an_grenze" or "nicht_bestimmbar".
const char* BewertungName(FitBewertung b);

// The fit, starting from the model's values. Refuses (status Abgelehnt) no
// measured values, fewer points than parameters plus one, measured times
// outside the model's time range and parameters that are not free to fit.
FitErgebnis Anpassen(const DruckModell& modell, const FitEingabe& eingabe);

// The fitted values written into the record (single precision), as the
// input dialog would hold them.
void FitUebernehmen(const FitErgebnis& ergebnis, KorvelinRecord& rec);

// Student's t quantile t(p, freiheitsgrade), from Boost.Math.
double StudentT(double p, int freiheitsgrade);
