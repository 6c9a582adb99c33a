#pragma once
// A pressure curve as the pulse analysis reads it: samples at rising times,
// and, for a simulated curve, the function itself, which refines what the
// samples find (extrema, tangent points, the farthest point from a tangent).
// A measured curve has only its samples; between them it is taken as the
// straight line through its neighbours, and its extrema and farthest points
// are samples.
#include <cstddef>
#include <functional>
#include <vector>

namespace analyse {

struct Kurve {
    std::vector<double> t; // rising
    std::vector<double> p; // bar
    std::function<double(double)> f; // empty for a measured curve

    size_t size() const { return t.size(); }
    bool Stetig() const { return static_cast<bool>(f); }
    // p at any time inside the samples: f when there is one, else the line
    // between the neighbouring samples.
    double Wert(double zeit) const;
};

// A turning point of the curve.
struct Extremum {
    double t = 0;
    double p = 0;
    bool maximum = false;
};

// The turning points, strictly alternating between minimum and maximum. A
// turning point counts only when the curve has moved away from it by more
// than schwelle (bar) on both sides, so that noise of that size makes none;
// the ends of the curve are never turning points. With a function the
// sample's place is refined to the function's extremum between the
// neighbouring samples.
std::vector<Extremum> Extrema(const Kurve& k, double schwelle);

// Where g is largest on [a, b] (a < b), from the samples of k inside and the
// two ends, refined with Brent's method between the neighbours of the best
// sample when k has a function (g is then evaluated on the function's
// values). g(t, p) gets a time and the curve's value there. Returns the time.
double GroesstesBei(const Kurve& k, double a, double b, const std::function<double(double, double)>& g);

} // namespace analyse
