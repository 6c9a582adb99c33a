#pragma once
// Axis scaling of the graph: the data ranges of the series, readable tick
// steps and first ticks, and one common interval count for the two vertical
// axes, so that pressure and rate ticks share the horizontal grid lines.
struct KorvelinRecord;

class GrafikSkala {
public:
    double xmin = 0, xmax = 0; // time axis
    double ymin = 0, ymax = 0; // pressure axis (left), measured pressures too
    double y1min = 0, y1max = 0; // rate axis (right)
    double xstart = 0, ystart = 0, y1start = 0;
    double deltax = 1, deltay = 1, deltay1 = 1;
    // Interval counts of the pressure and the rate axis from the last scale().
    int m_y1 = 0, m_y2 = 0;

    // Data ranges of the computed and the measured points. With no computed
    // point the ranges keep their values and only measured points widen them.
    void extreme(const KorvelinRecord& doc);
    // Rounds the ranges to axis ranges with steps and first ticks.
    void scale();

    // Tick step for a range of width r: the range spans 4 to 10 steps of
    // 1, 2 or 5 times a power of ten.
    static double delta(double r);
    // First tick for minimum m and step d: m itself when it is a whole
    // multiple of d, else the largest multiple below it.
    static double start(double m, double d);
};
