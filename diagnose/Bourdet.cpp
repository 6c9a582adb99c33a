#include "diagnose/Bourdet.h"

#include <cmath>
#include <limits>

std::vector<double> BourdetAbleitung(const std::vector<double>& x, const std::vector<double>& y, double L)
{
    const size_t n = x.size();
    std::vector<double> d(n, std::numeric_limits<double>::quiet_NaN());
    // Both neighbours move forward with i: one pass.
    size_t links = 0; // the last j with x_i - x_j >= L, valid when hatLinks
    bool hatLinks = false;
    size_t rechts = 0;
    for (size_t i = 0; i < n; ++i) {
        while (links + 1 < i && x[i] - x[links + 1] >= L)
            ++links;
        hatLinks = i > 0 && x[i] - x[links] >= L;
        if (rechts <= i)
            rechts = i + 1;
        while (rechts < n && x[rechts] - x[i] < L)
            ++rechts;
        const bool hatRechts = rechts < n;
        if (hatLinks && hatRechts) {
            const double dl = x[i] - x[links], dr = x[rechts] - x[i];
            const double sl = (y[i] - y[links]) / dl, sr = (y[rechts] - y[i]) / dr;
            d[i] = (sl * dr + sr * dl) / (dl + dr);
        } else if (hatRechts) {
            d[i] = (y[rechts] - y[i]) / (x[rechts] - x[i]);
        } else if (hatLinks) {
            d[i] = (y[i] - y[links]) / (x[i] - x[links]);
        } else if (i + 1 < n) {
            // Fewer points than the window spans: the nearest one.
            d[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
        } else if (i > 0) {
            d[i] = (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        }
    }
    return d;
}
