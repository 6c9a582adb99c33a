#include "analysis/Messreihe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "analysis/Glaettung.h"

namespace {

using namespace analyse;

// The window may not be wider than half the shortest pulse, so that a
// pulse's turn is not smoothed away.
double GroessteBreite(const std::vector<Puls>& pulse, double spanne)
{
    double b = spanne;
    for (const Puls& p : pulse)
        if (p.dauer > 0)
            b = std::min(b, p.dauer);
    return 0.5 * b;
}

// The pulse without numbers, with the status given.
void Leeren(PulsKennwerte& w, PulsStatus status)
{
    PulsKennwerte leer;
    leer.puls = w.puls;
    leer.extremum = w.extremum;
    leer.wendepunkt = w.wendepunkt;
    leer.status = status;
    w = leer;
}

struct Gelesen {
    Kurve kurve; // smoothed, with its function
    std::vector<Extremum> extrema;
    std::vector<PulsKennwerte> pulse;
};

Gelesen Lesen(const Glaettung& g, double schwelle, const std::vector<Puls>& pulse, const Umrechnung& u,
    double aufloesung)
{
    Gelesen l;
    l.kurve.t = g.t;
    l.kurve.p = g.p;
    l.kurve.f = GlattFunktion(g);
    l.extrema = Extrema(l.kurve, schwelle);
    l.pulse = PulseAuswerten(l.kurve, l.extrema, pulse, u, aufloesung);
    return l;
}

// The q-quantile of sorted values (linear between order statistics).
double Quantil(const std::vector<double>& x, double q)
{
    const double pos = q * static_cast<double>(x.size() - 1);
    const size_t i = static_cast<size_t>(std::floor(pos));
    const size_t j = std::min(i + 1, x.size() - 1);
    return x[i] + (pos - static_cast<double>(i)) * (x[j] - x[i]);
}

// The basic bootstrap range 2 est - q(0.975) .. 2 est - q(0.025): it takes
// off the smoother's bias, which the replicates repeat.
void Bereich(std::vector<double>& x, double schaetzung, double& von, double& bis)
{
    std::sort(x.begin(), x.end());
    von = std::min(schaetzung, 2 * schaetzung - Quantil(x, 0.975));
    bis = std::max(schaetzung, 2 * schaetzung - Quantil(x, 0.025));
}

// Replicates: the smooth plus residuals drawn with replacement (scaled by
// 1/sqrt(1 - h_ii), centred), smoothed with the same window and read with
// the same threshold. A pulse that a twentieth of the replicates cannot
// read gets no range and is "unbestimmt".
void Bootstrap(Kennwertreihe& r, const Glaettung& g, const Kurve& roh, const std::vector<Puls>& pulse,
    const std::vector<double>& grenzen, const Umrechnung& u, double aufloesung)
{
    const size_t n = g.t.size();
    std::vector<double> rest(n);
    double mittel = 0;
    for (size_t i = 0; i < n; ++i) {
        rest[i] = (roh.p[i] - g.p[i]) / std::sqrt(std::max(1e-3, 1 - g.hut[i]));
        mittel += rest[i];
    }
    mittel /= static_cast<double>(n);
    std::mt19937_64 zufall(20270105u);
    std::vector<std::vector<double>> verzug(pulse.size()), amplitude(pulse.size());
    // Replicates in batches: the smoother's weights are found once a batch.
    constexpr int kBuendel = 20;
    std::vector<std::vector<double>> p;
    for (int b = 0; b < kStichproben; b += kBuendel) {
        p.assign(static_cast<size_t>(std::min(kBuendel, kStichproben - b)), std::vector<double>(n));
        for (std::vector<double>& q : p)
            for (size_t i = 0; i < n; ++i)
                q[i] = g.p[i] + rest[static_cast<size_t>(zufall() % n)] - mittel;
        for (const Glaettung& gb : GlaettenMitVielen(g.t, p, g.halbbreite, grenzen)) {
            const Gelesen l = Lesen(gb, r.schwelle, pulse, u, aufloesung);
            for (size_t i = 0; i < l.pulse.size() && i < pulse.size(); ++i)
                if (l.pulse[i].Ok()) {
                    verzug[i].push_back(l.pulse[i].zeitverzug);
                    amplitude[i].push_back(l.pulse[i].amplitude);
                }
        }
    }
    r.stichproben = kStichproben;
    for (size_t i = 0; i < r.pulse.size() && i < pulse.size(); ++i) {
        PulsKennwerte& w = r.pulse[i];
        if (!w.Ok())
            continue;
        if (20 * verzug[i].size() < 19 * static_cast<size_t>(kStichproben)) {
            Leeren(w, PulsStatus::unbestimmt);
            continue;
        }
        w.bereich = true;
        Bereich(verzug[i], w.zeitverzug, w.zeitverzugVon, w.zeitverzugBis);
        Bereich(amplitude[i], w.amplitude, w.amplitudeVon, w.amplitudeBis);
    }
}

// What the sampling leaves open at t*: the turn lies somewhere between the
// samples around it, and the curve between them between their chord and the
// two tangents (slopes of the smooth) that meet between them. The ranges
// take both in.
void Abtastung(PulsKennwerte& w, const Glaettung& g)
{
    const Tangente& L = w.tangente;
    const auto it = std::upper_bound(g.t.begin(), g.t.end(), L.tStern);
    if (it == g.t.begin() || it == g.t.end())
        return;
    const size_t j = static_cast<size_t>(it - g.t.begin()), i = j - 1;
    w.zeitverzugVon = std::min(w.zeitverzugVon, g.t[i] - w.puls.ende);
    w.zeitverzugBis = std::max(w.zeitverzugBis, g.t[j] - w.puls.ende);
    const double ds = g.steigung[j] - g.steigung[i];
    if (ds == 0)
        return;
    const double tx = (g.p[i] - g.p[j] + g.steigung[j] * g.t[j] - g.steigung[i] * g.t[i]) / ds;
    if (!(tx > g.t[i] && tx < g.t[j]))
        return;
    // The two sources add: the noise's spread and the unseen turn.
    const double a = std::fabs(g.p[i] + g.steigung[i] * (tx - g.t[i]) - L.L(tx));
    w.amplitudeVon -= std::max(0.0, w.amplitude - a);
    w.amplitudeBis += std::max(0.0, a - w.amplitude);
}

} // namespace

analyse::Kennwertreihe analyse::MessreiheAuswerten(const Kurve& roh, const std::vector<Puls>& pulse,
    const Umrechnung& u, double aufloesung, const std::vector<PulsKennwerte>& simuliert)
{
    Kennwertreihe r;
    r.kurve = roh;
    if (roh.size() < 5)
        return r;
    r.vorhanden = true;
    std::vector<double> grenzen;
    grenzen.reserve(pulse.size() + 1);
    for (const Puls& p : pulse)
        grenzen.push_back(p.beginn);
    if (!pulse.empty())
        grenzen.push_back(pulse.back().ende);
    const Glaettung g = Glaetten(roh.t, roh.p, GroessteBreite(pulse, roh.t.back() - roh.t.front()), grenzen);
    r.rauschen = g.rauschen;
    r.halbbreite = g.halbbreite;
    r.schwelle = std::max(aufloesung, 3 * r.rauschen);
    Gelesen l = Lesen(g, r.schwelle, pulse, u, aufloesung);
    r.extrema = std::move(l.extrema);
    r.pulse = std::move(l.pulse);
    Bootstrap(r, g, roh, pulse, grenzen, u, aufloesung);
    for (PulsKennwerte& w : r.pulse)
        if (w.bereich)
            Abtastung(w, g);
    // The amplitude that decides: the measured one (the low end of its
    // range: it must be above 3 x the noise at 95 %), else the simulated one.
    for (size_t i = 0; i < r.pulse.size(); ++i) {
        PulsKennwerte& w = r.pulse[i];
        double a = -1;
        if (w.Ok())
            a = w.bereich ? w.amplitudeVon : w.amplitude;
        else if (i < simuliert.size() && simuliert[i].Ok())
            a = simuliert[i].amplitude;
        if (a >= 0 && !(a > 3 * r.rauschen))
            Leeren(w, PulsStatus::nichtAuswertbar);
    }
    r.glatt.t = l.kurve.t;
    r.glatt.p = l.kurve.p;
    return r;
}
