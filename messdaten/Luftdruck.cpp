#include "messdaten/Luftdruck.h"

bool LinearInterpolieren(const std::vector<double>& tb, const std::vector<double>& b,
    const std::vector<double>& t, std::vector<double>& aus, size_t& erster)
{
    aus.resize(t.size());
    if (tb.empty()) {
        erster = 0;
        return t.empty();
    }
    // Both series are sorted: one pass over each.
    size_t j = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] < tb.front() || t[i] > tb.back()) {
            erster = i;
            return false;
        }
        while (j + 1 < tb.size() && tb[j + 1] < t[i])
            ++j;
        if (j + 1 == tb.size() || t[i] == tb[j]) {
            aus[i] = b[j];
            continue;
        }
        const double w = (t[i] - tb[j]) / (tb[j + 1] - tb[j]);
        aus[i] = b[j] + w * (b[j + 1] - b[j]);
    }
    return true;
}

bool LuftdruckAbziehen(const std::vector<double>& tb, const std::vector<double>& b, double effizienz,
    double tBezug, const std::vector<double>& t, std::vector<double>& p, size_t& ausserhalb)
{
    std::vector<double> bei;
    if (!LinearInterpolieren(tb, b, t, bei, ausserhalb))
        return false;
    std::vector<double> bezug;
    size_t unbenutzt = 0;
    if (!LinearInterpolieren(tb, b, { tBezug }, bezug, unbenutzt)) {
        ausserhalb = p.size();
        return false;
    }
    for (size_t i = 0; i < p.size(); ++i)
        p[i] -= effizienz * (bei[i] - bezug[0]);
    return true;
}
