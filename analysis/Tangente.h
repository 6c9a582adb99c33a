#pragma once
// The tangent construction of a pulse: the common tangent L(t) of the curve
// at the two turning points of the other kind on either side of the pulse's
// own turning point, and the point of the curve farthest from it.
#include "analysis/Kurve.h"

namespace analyse {

struct Tangente {
    bool ok = false;
    // Where L touches the curve, left and right of the pulse's turning point.
    double t1 = 0, p1 = 0, t2 = 0, p2 = 0;
    double steigung = 0; // bar per time unit
    // The farthest point of the curve from L between t1 and t2.
    double tStern = 0, pStern = 0, lStern = 0;
    double amplitude = 0; // |p(t*) - L(t*)|

    double L(double t) const { return p1 + steigung * (t - t1); }
};

// The common tangent of the curve on [lo, hi] that spans tn: a line that
// touches the curve once in [lo, tn] and once in [tn, hi] and lies above
// the curve on [lo, hi] (oben: the pulse's turning point is a minimum) or
// below it. The touching points are where the line with the slope s is
// highest above the curve on each side; s is the slope at which both sides
// give the same line (the left side's highest intercept minus the right
// side's rises with s, so a bracketing root search finds it). With a
// function the touching points and t* are refined on it.
Tangente TangenteBilden(const Kurve& k, double lo, double tn, double hi, bool oben);

// With the line L set (t1, p1, steigung, t2): the point of the curve farthest
// from it between t1 and t2 (L above the curve: oben), its values and the
// amplitude; L is ok then.
void FernsterPunkt(const Kurve& k, bool oben, Tangente& L);

} // namespace analyse
