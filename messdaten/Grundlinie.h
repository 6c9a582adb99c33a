#pragma once
// The baseline trend: a straight line fitted by least squares to the
// readings before the test starts, its slope with the standard error and a
// two-sided t-test of "no trend" at the 5 % level.
#include <cstddef>
#include <string>
#include <vector>

struct Grundlinie {
    size_t n = 0; // readings used
    double achsenabschnitt = 0; // pressure of the line at t = 0, bar
    double steigung = 0; // bar per time unit
    double standardfehler = 0; // of the slope
    double tWert = 0; // slope / standard error
    double tKritisch = 0; // two-sided 5 % point of Student's t with n - 2 degrees of freedom
    double pWert = 0; // two-sided
    bool signifikant = false; // |t| > tKritisch
};

// Needs at least three readings at two different times or more; false
// otherwise.
bool GrundlinieAnpassen(const std::vector<double>& t, const std::vector<double>& p, Grundlinie& g);

// The baseline as a line of text: slope, standard error, t-test; the slope
// per hour or per day.
std::string GrundlinieText(const Grundlinie& g, bool tage);

// Why the slope cannot become a document's Drucktrend (a float: a logger's
// overload value in the baseline would be stored as infinite and make the
// document unreadable); empty when it can.
std::string DrucktrendFehler(const Grundlinie& g, bool tage);
