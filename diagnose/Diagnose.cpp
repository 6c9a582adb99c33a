#include "diagnose/Diagnose.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>

#include "core/KorvelinRecord.h"
#include "core/Messreihe.h"
#include "diagnose/Bourdet.h"
#include "fit/Modell.h"
#include "platform/Format.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Superposition {
    std::vector<Ratenaenderung> a; // up to t_n
    double X(double t) const
    {
        double x = 0;
        for (const Ratenaenderung& r : a)
            x += r.dq / a.back().dq * std::log(t - r.zeit);
        return x;
    }
    double dXdt(double t) const
    {
        double d = 0;
        for (const Ratenaenderung& r : a)
            d += r.dq / a.back().dq / (t - r.zeit);
        return d;
    }
};

double Vorzeichen(double v)
{
    return v < 0 ? -1.0 : 1.0;
}

// The rate changes up to the chosen period's (0: the last before tEnde),
// its start, end (tEnde becomes the next change) and opening change; false
// with the reason in d when there is none.
bool PeriodeWaehlen(
    Diagnose& d, Superposition& s, const std::vector<Ratenaenderung>& aenderungen, int periode, double& tEnde)
{
    for (const Ratenaenderung& r : aenderungen)
        if (r.dq != 0 && r.zeit < tEnde)
            s.a.push_back(r);
    if (s.a.empty()) {
        d.grund = "Vor dem Ende der Zeiten ändert keine Pulsbohrung ihre Rate.";
        return false;
    }
    d.perioden = static_cast<int>(s.a.size());
    if (periode < 0 || periode > d.perioden) {
        d.grund = Format("Die Periode %d gibt es nicht: vor dem Ende der Zeiten gibt es %d (1 bis %d).",
            periode, d.perioden, d.perioden);
        return false;
    }
    d.periode = periode == 0 ? d.perioden : periode;
    if (d.periode < d.perioden)
        tEnde = s.a[static_cast<size_t>(d.periode)].zeit;
    s.a.resize(static_cast<size_t>(d.periode));
    d.beginn = s.a.back().zeit;
    d.ende = tEnde;
    d.dq = s.a.back().dq;
    d.aenderungen = s.a.size();
    return true;
}

} // namespace

Diagnose DiagnoseBerechnen(const std::vector<Ratenaenderung>& aenderungen, const std::vector<double>& tMess,
    const std::vector<double>& pMess, double trend, const ModellFunktion& modell, double tEnde, double L,
    bool tage, int periode, double volumenfaktor)
{
    Diagnose d;
    d.tage = tage;
    d.L = L;
    if (!tMess.empty())
        tEnde = std::max(tEnde, tMess.back());
    Superposition s;
    if (!PeriodeWaehlen(d, s, aenderungen, periode, tEnde))
        return d;
    const double tn = s.a.back().zeit;

    // The model's curve.
    std::vector<double> pn, dn;
    modell({ tn }, pn, dn);
    const double bezugModell = pn[0] - trend * tn;
    const double laenge = tEnde - tn;
    std::vector<double> t;
    for (int i = 0; i <= 80; ++i)
        t.push_back(tn + laenge * std::pow(10.0, -4 + i / 20.0));
    std::vector<double> p, dpdt;
    modell(t, p, dpdt);
    for (size_t i = 0; i < t.size(); ++i) {
        const double dp = p[i] - trend * t[i] - bezugModell;
        const double dx = s.dXdt(t[i]);
        d.simuliert.dt.push_back(t[i] - tn);
        d.simuliert.dp.push_back(std::fabs(dp));
        d.simuliert.ableitung.push_back(dx > 0 ? Vorzeichen(dp) * (dpdt[i] - trend) / dx : kNaN);
    }

    // The readings after t_n.
    const auto erster = std::upper_bound(tMess.begin(), tMess.end(), tn);
    if (erster != tMess.end()) {
        double bezug = bezugModell;
        if (!tMess.empty() && tMess.front() <= tn) {
            const size_t k = static_cast<size_t>(erster - tMess.begin());
            const double w = (tn - tMess[k - 1]) / (tMess[k] - tMess[k - 1]);
            bezug = pMess[k - 1] + w * (pMess[k] - pMess[k - 1]) - trend * tn;
        }
        std::vector<double> x, y;
        for (auto it = erster; it != tMess.end() && *it <= tEnde; ++it) {
            const size_t i = static_cast<size_t>(it - tMess.begin());
            const double dt = tMess[i] - tn;
            const double dp = pMess[i] - trend * tMess[i] - bezug;
            // The superposition time rises as long as dX/dt > 0; beyond that
            // the derivative has no meaning.
            if (s.dXdt(tMess[i]) <= 0)
                break;
            d.gemessen.dt.push_back(dt);
            d.gemessen.dp.push_back(std::fabs(dp));
            x.push_back(s.X(tMess[i]));
            y.push_back(dp);
        }
        d.gemessen.ableitung = BourdetAbleitung(x, y, L);
        for (size_t i = 0; i < y.size(); ++i)
            d.gemessen.ableitung[i] *= Vorzeichen(y[i]);
    }
    d.simuliert.bereiche = FliessbereicheFinden(d.simuliert.dt, d.simuliert.ableitung, d.dq, volumenfaktor);
    d.gemessen.bereiche = FliessbereicheFinden(d.gemessen.dt, d.gemessen.ableitung, d.dq, volumenfaktor);
    d.ok = true;
    return d;
}

void MesswerteAusZeilen(
    const std::vector<std::string>& zeilen, std::vector<double>& t, std::vector<double>& p)
{
    Messreihe r = MessreiheAusZeilen(zeilen);
    t = std::move(r.zeit);
    p = std::move(r.druck);
}

Diagnose DiagnoseAusRecord(const KorvelinRecord& rec, double L, int periode)
{
    const DruckModell modell(rec);
    std::map<double, double> summe;
    for (const ModellBohrung& b : modell.Bohrungen())
        if (!b.spiegel)
            for (size_t j = 0; j < b.zeit.size() && j < b.dq.size(); ++j)
                summe[b.zeit[j]] += b.dq[j];
    std::vector<Ratenaenderung> aenderungen;
    aenderungen.reserve(summe.size());
    for (const auto& [zeit, dq] : summe)
        aenderungen.push_back({ zeit, dq });
    std::vector<double> t, p;
    MesswerteAusZeilen(rec.m_arrMesswerte, t, p);
    ModellSpalten spalten;
    spalten.zeit = true;
    const ModellFunktion f = [&modell, &spalten](const std::vector<double>& ts, std::vector<double>& ps,
                                 std::vector<double>& ds) {
        ModellAuswertung a;
        modell.Auswerten(ts.data(), static_cast<int>(ts.size()), spalten, a);
        ps = std::move(a.druck);
        ds = std::move(a.dZeit);
    };
    return DiagnoseBerechnen(aenderungen, t, p, modell.Werte().drucktrend, f, modell.Endzeit(), L,
        modell.Tage(), periode, rec.m_fFormationsvolumenfaktor);
}
