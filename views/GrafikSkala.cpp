#include "views/GrafikSkala.h"

#include <algorithm>
#include <cmath>

#include "core/KorvelinRecord.h"

namespace {

// One range widened by the values it is shown; a value that is no finite
// number (a run that went wrong) never widens it.
struct Bereich {
    double& lo;
    double& hi;
    bool offen; // no value taken yet

    void Erster(float v)
    {
        if (std::isfinite(v)) {
            lo = hi = v;
            offen = false;
        }
    }
    void Weiten(float v)
    {
        if (!std::isfinite(v))
            return;
        if (offen) {
            lo = hi = v;
            offen = false;
            return;
        }
        if (v < lo)
            lo = v;
        if (v > hi)
            hi = v;
    }
};

} // namespace

void GrafikSkala::extreme(const KorvelinRecord& doc)
{
    const int n = std::clamp(doc.m_MaxWerte, 0, KorvelinRecord::kMaxPunkte);
    const int nMess = std::clamp(doc.m_Max3Werte, 0, KorvelinRecord::kMaxPunkte);
    Bereich x { xmin, xmax, false }, y { ymin, ymax, false }, y1 { y1min, y1max, false };
    if (n > 0) {
        x.offen = y.offen = y1.offen = true;
        x.Erster(doc.m_fX[0]);
        y.Erster(doc.m_fY[0]);
        y1.Erster(doc.m_fY1[0]);
    }
    for (int i = 0; i < n; ++i) {
        x.Weiten(doc.m_fX[i]);
        y.Weiten(doc.m_fY[i]);
        y1.Weiten(doc.m_fY1[i]);
        y1.Weiten(doc.m_fY2[i]);
    }
    for (int i = 0; i < nMess; ++i) {
        y.Weiten(doc.m_fYMess[i]);
        x.Weiten(doc.m_fXMess[i]);
    }
}

double GrafikSkala::delta(double r)
{
    if (r == 0)
        return 1.0;
    const double s = r / 10;
    const double p = std::pow(10.0, std::trunc(std::log10(s)));
    const double q = s / p;
    if (q >= 4)
        return 10 * p;
    if (q >= 2)
        return 5 * p;
    if (q >= 1)
        return 2 * p;
    if (q >= 0.5)
        return p;
    if (q >= 0.2)
        return 0.5 * p;
    if (q > 0.1 && q < 0.2)
        return 0.2 * p;
    if (q == 0.1)
        return 0.1 * p;
    return 1.0;
}

double GrafikSkala::start(double m, double d)
{
    if (m == 0)
        return 0;
    const double q = m / d;
    if (std::trunc(q) == q)
        return m;
    const double n = std::trunc(std::log10(q));
    if (m > 0 && std::fabs(n) > 4) {
        double t = std::pow(10.0, n) * d - d;
        // The walk takes up to 9 * 10^n steps; for a range that is tiny
        // against its distance from zero, jump close to the end first so the
        // view never stalls (the last steps are still added one by one).
        const double schritte = (m - d - t) / d;
        if (schritte > 1e7)
            t += std::floor(schritte - 1000) * d;
        while (t <= m - d)
            t += d;
        return t;
    }
    return std::trunc(q) * d - (m < 0 ? d : 0);
}

void GrafikSkala::scale()
{
    deltax = delta(xmax - xmin);
    deltay = delta(ymax - ymin);
    xstart = start(xmin, deltax);
    ystart = start(ymin, deltay);
    if (xstart < xmin)
        xmin = xstart;
    if (ystart < ymin)
        ymin = ystart;

    double t = xstart;
    while (xmax - 0.00001 > t)
        t += deltax;
    xmax = t;
    // Every point at one time: open the time axis by a step on each side, as
    // the pressure axis is opened below, instead of mapping through a range
    // of zero width.
    if (xmax == xmin) {
        xmin -= deltax;
        xmax += deltax;
    }

    t = ystart;
    while (ymax - 0.000001 > t)
        t += deltay;
    ymax = t;
    if (ymax == ymin) {
        ymax += deltay;
        ymin -= deltay;
    }

    m_y1 = 0;
    t = ymin;
    while (ymax - 0.001 > t) {
        t += deltay;
        ++m_y1;
    }

    if (y1max == y1min)
        y1max = y1min + 1.0;
    deltay1 = delta(y1max - y1min);
    y1start = start(y1min, deltay1);
    if (y1start < y1min)
        y1min = y1start;

    m_y2 = 0;
    t = y1min;
    while (y1max - 0.0001 > t) {
        t += deltay1;
        ++m_y2;
    }
    y1max = t;

    if (m_y2 > m_y1)
        ymax = ystart + m_y2 * deltay;
    else
        y1max = y1min + m_y1 * deltay1;
    // Both ranges narrower than their counting tolerance leave no interval;
    // keep one step so the rate mapping has a range.
    if (y1max == y1min)
        y1max = y1min + deltay1;
}
