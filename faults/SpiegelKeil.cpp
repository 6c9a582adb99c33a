/*
 * Tells parallel faults from a wedge, and derives the wedge's angle from the well distances;
 * KeilBohrungen turns that angle, in degrees, into a well count.
 */
#include "faults/SpiegelKeil.h"

#include <cmath>

#include "faults/Konstanten.h"

bool ZweiStoerungenParallel(float p1, float p2, float m1, float m2)
{
    return std::fabs(p1 + p2 - m1 - m2) < 0.1;
}

KeilWinkel KeilWinkelBerechnen(float p1, float p2, float m1, float m2, float r0)
{
    KeilWinkel k;
    float x1q = r0 * r0 - (p1 - m1) * (p1 - m1);
    float x2q = r0 * r0 - (p2 - m2) * (p2 - m2);
    // Rounding can push a true zero slightly below it; such values must not set negativ.
    if (x1q < 0 && x1q > -0.0001f)
        x1q = 0;
    if (x2q < 0 && x2q > -0.0001f)
        x2q = 0;
    k.x1 = x1q > 0 ? std::sqrt(x1q) : 0;
    k.x2 = x2q > 0 ? std::sqrt(x2q) : 0;
    k.negativ = x1q < 0 || x2q < 0;
    float y1y2 = (p1 - m1) * (p2 - m2);
    // With r0 = 100 and both differences 60, x1 and x2 are 80, the cosine is 2800 / 10000 = 0.28
    // and the angle about 73.7 degrees, giving 5 wells.
    float cosbeta = (k.x1 * k.x2 - y1y2) / (r0 * r0);
    k.imBereich = cosbeta >= -1 && cosbeta <= 1;
    // Contradictory distances can push the cosine out of range, and wells at
    // one point (r0 = 0) leave it undefined; keep acos defined either way.
    if (!(cosbeta <= 1))
        cosbeta = 1;
    if (cosbeta < -1)
        cosbeta = -1;
    k.cosbeta = cosbeta;
    k.betages = std::acos(cosbeta) * kGrad;
    return k;
}

int KeilBohrungen(float betages)
{
    if (betages <= 30)
        return 7;
    if (betages < 65)
        return 6;
    if (betages < 85)
        return 5;
    if (betages <= 130)
        return 4;
    if (betages <= 160)
        return 3;
    return 2;
}
