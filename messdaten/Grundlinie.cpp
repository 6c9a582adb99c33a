#include "messdaten/Grundlinie.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>

#include "platform/Format.h"

bool GrundlinieAnpassen(const std::vector<double>& t, const std::vector<double>& p, Grundlinie& g)
{
    const size_t n = t.size();
    if (n < 3 || p.size() != n)
        return false;
    // Centred sums: the times of a baseline lie far from 0 compared with their
    // spread only when shifted, and the pressures are large against their
    // changes; centring keeps both sums exact enough.
    double mt = 0, mp = 0;
    for (size_t i = 0; i < n; ++i) {
        mt += t[i];
        mp += p[i];
    }
    mt /= static_cast<double>(n);
    mp /= static_cast<double>(n);
    double sxx = 0, sxy = 0;
    for (size_t i = 0; i < n; ++i) {
        sxx += (t[i] - mt) * (t[i] - mt);
        sxy += (t[i] - mt) * (p[i] - mp);
    }
    if (!(sxx > 0))
        return false;
    g.n = n;
    g.steigung = sxy / sxx;
    g.achsenabschnitt = mp - g.steigung * mt;
    double sse = 0;
    for (size_t i = 0; i < n; ++i) {
        const double r = p[i] - (g.achsenabschnitt + g.steigung * t[i]);
        sse += r * r;
    }
    const double df = static_cast<double>(n - 2);
    g.standardfehler = std::sqrt(sse / df / sxx);
    const boost::math::students_t verteilung(df);
    g.tKritisch = boost::math::quantile(boost::math::complement(verteilung, 0.025));
    if (g.standardfehler > 0) {
        g.tWert = g.steigung / g.standardfehler;
        g.pWert = 2 * boost::math::cdf(boost::math::complement(verteilung, std::fabs(g.tWert)));
        g.signifikant = std::fabs(g.tWert) > g.tKritisch;
    } else {
        // A perfect line: any slope other than 0 is certain.
        g.tWert = g.steigung == 0 ? 0 : std::copysign(INFINITY, g.steigung);
        g.pWert = g.steigung == 0 ? 1 : 0;
        g.signifikant = g.steigung != 0;
    }
    return true;
}

std::string GrundlinieText(const Grundlinie& g, bool tage)
{
    const char* e = tage ? "bar/d" : "bar/h";
    return Format(
        "Drucktrend vor dem Teststart: %.6g %s, Standardfehler %.3g %s, t = %.3f bei %d Freiheitsgraden "
        "(kritisch %.3f, p = %.3g): %s",
        g.steigung, e, g.standardfehler, e, g.tWert, static_cast<int>(g.n) - 2, g.tKritisch, g.pWert,
        g.signifikant ? "signifikant (5 %)" : "nicht signifikant (5 %)");
}

std::string DrucktrendFehler(const Grundlinie& g, bool tage)
{
    if (std::fabs(g.steigung) <= std::numeric_limits<float>::max())
        return {};
    return Format(
        "Die Steigung der Grundlinie ist %g bar/%s; ein Dokument nimmt als Drucktrend nur Zahlen bis "
        "%g auf. Grundlinie und Meßwerte prüfen; es wurde nichts geschrieben.",
        g.steigung, tage ? "Tag" : "Stunde", static_cast<double>(std::numeric_limits<float>::max()));
}
