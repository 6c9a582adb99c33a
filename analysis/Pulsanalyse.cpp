#include "analysis/Pulsanalyse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "analysis/Auslegung.h"
#include "analysis/BesselK0.h"
#include "analysis/Messreihe.h"
#include "core/LaufAufbau.h"
#include "core/Messreihe.h"
#include "core/kernel/Konstanten.h"
#include "fit/Modell.h"
#include "platform/Format.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Relative tolerance for equal cycle lengths; the until-times are single
// precision.
constexpr double kGleich = 1e-5;
// Whole cycles after the start-up the harmonic response needs.
constexpr int kMindestZyklen = 3;

bool Gleich(double a, double b, double bezug)
{
    return std::fabs(a - b) <= kGleich * std::max(std::fabs(bezug), 1e-30);
}

// The measured values by the one reader's rule, as long as the times rise.
analyse::Kurve Messkurve(const KorvelinRecord& rec)
{
    Messreihe r = MessreiheAusZeilen(rec.m_arrMesswerte);
    analyse::Kurve k;
    k.t = std::move(r.zeit);
    k.p = std::move(r.druck);
    return k;
}

// The grid of the simulated curve: equal steps over the run, 200 to the
// shortest pulse, between 2001 and 200001 points.
std::vector<double> Raster(double von, double bis, const std::vector<analyse::Puls>& pulse)
{
    double kuerzester = bis - von;
    for (const auto& p : pulse)
        if (p.dauer > 0)
            kuerzester = std::min(kuerzester, p.dauer);
    const double schritt = kuerzester / 200;
    const double n = std::clamp(std::ceil((bis - von) / schritt), 2000.0, 200000.0);
    const int m = static_cast<int>(n);
    std::vector<double> t(static_cast<size_t>(m) + 1);
    for (int i = 0; i <= m; ++i)
        t[static_cast<size_t>(i)] = von + (bis - von) * i / m;
    return t;
}

// The schedule tables of the run with pulse well 1's entries replaced by
// its mean rate from the first change on (until after the end), the other
// wells' entries kept in their order.
KorvelinRecord MittelwertSchema(const KorvelinRecord& rec, double t0, double qMittel, double bis)
{
    KorvelinRecord r = rec;
    r.m_arrErgebnis = TextLines();
    SchemaTabellenLesen(r);
    const int zeilen
        = static_cast<int>(std::min<size_t>(rec.m_arrRatenZeit.size(), KorvelinRecord::kMaxSchema));
    std::vector<int32_t> bohrung;
    std::vector<float> rate, bisZeit;
    if (t0 > 0) {
        bohrung.push_back(1);
        rate.push_back(0.0f);
        bisZeit.push_back(static_cast<float>(t0));
    }
    bohrung.push_back(1);
    rate.push_back(static_cast<float>(qMittel));
    bisZeit.push_back(static_cast<float>(std::max(bis, t0) + 1));
    for (int i = 0; i < zeilen; ++i)
        if (r.m_nBohrung[i] != 1) {
            bohrung.push_back(r.m_nBohrung[i]);
            rate.push_back(r.m_fRate[i]);
            bisZeit.push_back(r.m_fBisZeit[i]);
        }
    for (size_t i = 0; i < static_cast<size_t>(KorvelinRecord::kMaxSchema); ++i) {
        const bool da = i < bohrung.size();
        r.m_nBohrung[i] = da ? bohrung[i] : 0;
        r.m_fRate[i] = da ? rate[i] : 0.0f;
        r.m_fBisZeit[i] = da ? bisZeit[i] : 0.0f;
    }
    return r;
}

// The pressure change of pulse well 1 (with its image wells) under its mean
// rate, from the first change on, at the times t: what the fit takes off
// before it looks for the harmonic.
std::vector<double> MittelwertAntwort(
    const KorvelinRecord& rec, double t0, double qMittel, double bis, const std::vector<double>& t)
{
    const DruckModell m(MittelwertSchema(rec, t0, qMittel, bis), DruckModell::AusSchemaTabellen());
    std::vector<double> dp;
    m.Beitraege(t.data(), static_cast<int>(t.size()), dp);
    const size_t nb = m.Bohrungen().size();
    std::vector<double> aus(t.size(), 0.0);
    for (size_t s = 0; s < t.size(); ++s)
        for (size_t i = 0; i < nb; ++i)
            if (m.Bohrungen()[i].puls == 1)
                aus[s] += dp[s * nb + i];
    return aus;
}

} // namespace

std::vector<analyse::Puls> analyse::PulseBilden(
    const std::vector<double>& zeit, const std::vector<double>& rate, double ende)
{
    std::vector<Puls> aus;
    double vorher = 0;
    for (size_t j = 0; j < zeit.size() && j < rate.size(); ++j) {
        if (rate[j] == vorher)
            continue;
        if (!aus.empty() && zeit[j] <= aus.back().beginn)
            aus.pop_back(); // a period of no length is no pulse
        Puls p;
        p.beginn = zeit[j];
        p.rate = rate[j];
        p.aenderung = rate[j] - vorher;
        if (!aus.empty())
            aus.back().ende = p.beginn;
        aus.push_back(p);
        vorher = rate[j];
    }
    if (!aus.empty())
        aus.back().ende = std::max(ende, aus.back().beginn);
    for (size_t n = 0; n < aus.size(); ++n) {
        aus[n].nummer = static_cast<int>(n) + 1;
        aus[n].dauer = aus[n].ende - aus[n].beginn;
    }
    for (size_t n = 0; n < aus.size(); ++n) {
        const size_t ungerade = n % 2 == 0 ? n : n - 1;
        const double fluss = aus[ungerade].dauer;
        const double pause = ungerade + 1 < aus.size() ? aus[ungerade + 1].dauer : 0;
        aus[n].zyklus = fluss + pause;
        aus[n].fStrich = aus[n].zyklus > 0 ? fluss / aus[n].zyklus : 0;
    }
    return aus;
}

int analyse::GleicheZyklen(const std::vector<Puls>& pulse)
{
    if (pulse.size() < 2)
        return 0;
    const Puls& a = pulse[0];
    const Puls& b = pulse[1];
    int n = 0;
    for (size_t i = 0; i + 1 < pulse.size(); i += 2) {
        const Puls& x = pulse[i];
        const Puls& y = pulse[i + 1];
        const double bezug = std::max(std::fabs(a.rate), std::fabs(b.rate));
        if (!Gleich(x.dauer, a.dauer, a.zyklus) || !Gleich(y.dauer, b.dauer, a.zyklus)
            || std::fabs(x.rate - a.rate) > 1e-6 * bezug || std::fabs(y.rate - b.rate) > 1e-6 * bezug)
            break;
        ++n;
    }
    return n;
}

namespace {

using namespace analyse;

bool AmEnde(double t, double ende, double spanne)
{
    return std::fabs(t - ende) <= 1e-9 * std::max(spanne, 1e-30);
}

// The pre-pulse line of a single pulse: the curve's value at the first
// change t0, continued with the trend, and the point farthest from it after
// t0. Not ok when the curve starts after t0.
Tangente Vorlinie(const Kurve& k, double t0, double trend, bool oben)
{
    Tangente L;
    const double spanne = k.t.back() - k.t.front();
    if (t0 < k.t.front() - 1e-9 * spanne || !(t0 < k.t.back()))
        return L;
    L.t1 = std::max(t0, k.t.front());
    L.p1 = k.Wert(L.t1);
    L.steigung = trend;
    L.t2 = k.t.back();
    L.p2 = L.L(L.t2);
    FernsterPunkt(k, oben, L);
    return L;
}

// The numbers of a pulse from its line.
void Kennzahlen(PulsKennwerte& w, const Tangente& L, const Umrechnung& u, double aufloesung)
{
    const Puls& p = w.puls;
    w.status = PulsStatus::ok;
    w.tangente = L;
    w.zeitverzug = L.tStern - p.ende;
    w.amplitude = L.amplitude;
    w.zeitverzugZuZyklus = p.zyklus > 0 ? w.zeitverzug / p.zyklus : 0;
    const double dq = std::fabs(p.aenderung);
    const double pD = u.permeabilitaet * u.maechtigkeit * w.amplitude
        / (2 * kDruckFaktor * dq * u.formationsvolumenfaktor * u.viskositaet);
    w.pdMalQuadrat = pD * w.zeitverzugZuZyklus * w.zeitverzugZuZyklus;
    w.tdZuRdQuadrat = kDiffusivitaet * u.permeabilitaet * w.zeitverzug * u.stundenProEinheit
        / (u.phiC * u.viskositaet * u.abstand * u.abstand);
    w.zuAufloesung = w.amplitude / aufloesung;
    w.unterDrei = w.zuAufloesung < 3;
}

// The line of the pulse whose turning point is extrema[e]: "unbestimmt"
// (no numbers) when it cannot be drawn or a touching point or t* lies at
// an end of the curve where no support holds it.
void Konstruieren(PulsKennwerte& w, const Kurve& k, const std::vector<Extremum>& extrema, size_t e, double t0,
    bool einzeln, const Umrechnung& u, double aufloesung)
{
    const bool minimum = w.puls.aenderung > 0;
    const double spanne = k.t.back() - k.t.front();
    w.extremum = true;
    w.wendepunkt = extrema[e];
    w.status = PulsStatus::unbestimmt;
    Tangente L;
    bool offen = false;
    if (einzeln) {
        L = Vorlinie(k, t0, u.drucktrend, minimum);
        offen = !L.ok || AmEnde(L.tStern, k.t.back(), spanne);
    } else {
        // Before the first turning points the support is the pressure at t0,
        // unless the curve starts after it.
        const bool ohneAnfang = e < 2 && t0 < k.t.front() - 1e-9 * spanne;
        const double lo = e >= 2 ? extrema[e - 2].t : std::max(k.t.front(), t0);
        const double hi = e + 2 < extrema.size() ? extrema[e + 2].t : k.t.back();
        L = TangenteBilden(k, lo, extrema[e].t, hi, minimum);
        offen = !L.ok || (e + 2 >= extrema.size() && AmEnde(L.t2, hi, spanne))
            || (ohneAnfang && AmEnde(L.t1, lo, spanne));
    }
    if (!offen)
        Kennzahlen(w, L, u, aufloesung);
}

} // namespace

const char* analyse::StatusText(PulsStatus s)
{
    switch (s) {
    case PulsStatus::ok:
        return "ok";
    case PulsStatus::keinExtremum:
        return "kein Extremum";
    case PulsStatus::unbestimmt:
        return "unbestimmt";
    case PulsStatus::nichtAuswertbar:
        return "nicht auswertbar";
    }
    return "";
}

std::vector<analyse::PulsKennwerte> analyse::PulseAuswerten(const Kurve& k,
    const std::vector<Extremum>& extrema, const std::vector<Puls>& pulse, const Umrechnung& u,
    double aufloesung)
{
    std::vector<PulsKennwerte> aus;
    if (k.size() < 3)
        return aus;
    const double t0 = pulse.empty() ? k.t.front() : pulse.front().beginn;
    const bool einzeln = pulse.size() <= 2;
    size_t naechstes = 0; // the first turning point not yet given to a pulse
    for (const Puls& p : pulse) {
        PulsKennwerte w;
        w.puls = p;
        // A rise of the rate lowers the pressure: the pulse's turning point
        // is a minimum. It is looked for within one cycle after the pulse's
        // end, after the turning point of the pulse before.
        const bool minimum = p.aenderung > 0;
        size_t e = naechstes;
        while (e < extrema.size() && (extrema[e].t <= p.ende || extrema[e].maximum == minimum)
            && extrema[e].t < p.ende + p.zyklus)
            ++e;
        if (e < extrema.size() && extrema[e].t > p.ende && extrema[e].t < p.ende + p.zyklus
            && extrema[e].maximum != minimum) {
            Konstruieren(w, k, extrema, e, t0, einzeln && p.nummer == 1, u, aufloesung);
            naechstes = e + 1;
        }
        aus.push_back(w);
    }
    return aus;
}

namespace {

using namespace analyse;

// The harmonic response of one curve (samples t, p already less the mean
// rate's response; the curve covers [erste, letzte]) for the cycles of the
// schedule.
HarmonischeAntwort Harmonisch(const std::vector<Puls>& pulse, int zyklen, const std::vector<double>& t,
    const std::vector<double>& p, double erste, double letzte, const LinienquelleDaten& d, double xVorgabe)
{
    HarmonischeAntwort h;
    h.zyklen = zyklen;
    h.periode = pulse[0].zyklus;
    h.omega = 2 * kPi / h.periode;
    h.t0 = pulse[0].beginn;
    h.ratenZeiger = RatenZeiger({ { pulse[0].dauer, pulse[0].rate }, { pulse[1].dauer, pulse[1].rate } });
    h.mittlereRate = (pulse[0].dauer * pulse[0].rate + pulse[1].dauer * pulse[1].rate) / h.periode;
    // Whole cycles inside the data; the first quarter of the schedule's
    // cycles is the start-up and is left out when later ones remain.
    auto innen = [&](int m) {
        const double a = h.t0 + m * h.periode, b = a + h.periode;
        return a >= erste - kGleich * h.periode && b <= letzte + kGleich * h.periode;
    };
    const int anlauf = (zyklen + 3) / 4;
    int von = -1, bis = -1;
    for (int m = anlauf; m < zyklen; ++m)
        if (innen(m)) {
            if (von < 0)
                von = m;
            bis = m;
        }
    const int ganze = von < 0 ? 0 : bis - von + 1;
    if (ganze < kMindestZyklen) {
        h.grund = Format("nach dem Anlauf (%d %s) bleiben %d ganze Zyklen im Zeitbereich, mindestens %d "
                         "sind nötig: die Antwort ist nicht eingeschwungen",
            anlauf, anlauf == 1 ? "Zyklus" : "Zyklen", ganze, kMindestZyklen);
        return h;
    }
    h.ersterZyklus = von;
    h.benutzteZyklen = bis - von + 1;
    h.von = h.t0 + von * h.periode;
    h.bis = h.t0 + (bis + 1) * h.periode;
    h.anpassung
        = HarmonischAnpassen(t, p, h.omega, h.t0, h.von - kGleich * h.periode, h.bis + kGleich * h.periode);
    if (!h.anpassung.ok) {
        h.grund = "zu wenige Punkte für die Anpassung";
        return h;
    }
    h.amplitude = std::abs(h.anpassung.zeiger);
    const std::complex<double> H = -h.anpassung.zeiger / h.ratenZeiger;
    h.phase = std::arg(H);
    h.inversion = PhasorInvertieren(H, d, K0Phase(xVorgabe));
    h.ok = true;
    return h;
}

// What the simulated and the measured curve are both evaluated with.
struct Auswertungsrahmen {
    const KorvelinRecord& rec;
    const std::vector<Puls>& pulse;
    double endzeit; // of the model
    Umrechnung u;
    int zyklen; // equal cycles, harmonic analysis from 2 on
    LinienquelleDaten dh;
    double xVorgabe;
};

// The mean rate of pulse well 1 over one cycle.
double MittlereRate(const std::vector<Puls>& pulse)
{
    return (pulse[0].dauer * pulse[0].rate + pulse[1].dauer * pulse[1].rate) / pulse[0].zyklus;
}

// The harmonic response of the pressures p at the times t (from `von` to
// `bis`), with the mean rate's response taken off first.
HarmonischeAntwort HarmonischOhneMittel(
    const Auswertungsrahmen& r, const std::vector<double>& t, std::vector<double> p, double von, double bis)
{
    if (r.zyklen < 2) {
        HarmonischeAntwort h;
        h.grund = "der Ablauf hat keine gleichen Zyklen";
        return h;
    }
    const std::vector<double> mittel
        = MittelwertAntwort(r.rec, r.pulse[0].beginn, MittlereRate(r.pulse), r.endzeit, t);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] -= mittel[i];
    return Harmonisch(r.pulse, r.zyklen, t, p, von, bis, r.dh, r.xVorgabe);
}

// The model's times for the harmonic analysis: 256 midpoints to a cycle, so
// that cos and sin are orthogonal over whole cycles.
std::vector<double> HarmonischeZeiten(const DruckModell& modell, const std::vector<Puls>& pulse, int zyklen)
{
    std::vector<double> th;
    const double T = pulse[0].zyklus;
    for (int m = 0; m < zyklen; ++m)
        for (int i = 0; i < 256; ++i) {
            const double z = pulse[0].beginn + m * T + (i + 0.5) * T / 256;
            if (z >= modell.Startzeit() && z <= modell.Endzeit())
                th.push_back(z);
        }
    return th;
}

Kennwertreihe SimulierteReihe(
    const DruckModell& modell, const Auswertungsrahmen& r, const std::vector<double>& t, double aufloesung)
{
    Kennwertreihe s;
    s.vorhanden = true;
    ModellAuswertung a;
    modell.Auswerten(t.data(), static_cast<int>(t.size()), ModellSpalten(), a);
    s.kurve.t = t;
    s.kurve.p = a.druck;
    s.kurve.f = [&modell](double z) { return modell.Druck(z); };
    s.extrema = Extrema(s.kurve, 1e-7);
    s.pulse = PulseAuswerten(s.kurve, s.extrema, r.pulse, r.u, aufloesung);
    std::vector<double> th;
    ModellAuswertung ah;
    if (r.zyklen >= 2) {
        th = HarmonischeZeiten(modell, r.pulse, r.zyklen);
        modell.Auswerten(th.data(), static_cast<int>(th.size()), ModellSpalten(), ah);
    }
    s.harmonisch = HarmonischOhneMittel(r, th, std::move(ah.druck), modell.Startzeit(), modell.Endzeit());
    // The function refers to the model, which the caller may not keep.
    s.kurve.f = nullptr;
    return s;
}

Kennwertreihe GemesseneReihe(const Auswertungsrahmen& r, double aufloesung, const Kennwertreihe& simuliert)
{
    const Kurve roh = Messkurve(r.rec);
    Kennwertreihe g = MessreiheAuswerten(roh, r.pulse, r.u, aufloesung, simuliert.pulse);
    if (!g.vorhanden)
        return g;
    g.harmonisch = HarmonischOhneMittel(r, roh.t, roh.p, roh.t.front(), roh.t.back());
    return g;
}

// The pulses of pulse well 1 that start within the run.
std::vector<Puls> PulseDesLaufs(const DruckModell& modell)
{
    const ModellBohrung& b1 = modell.Bohrungen()[0];
    std::vector<double> rate(b1.dq.size());
    double q = 0;
    for (size_t j = 0; j < b1.dq.size(); ++j)
        rate[j] = q += b1.dq[j];
    std::vector<Puls> pulse = PulseBilden(b1.zeit, rate, b1.letzteBisZeit);
    while (!pulse.empty() && pulse.back().beginn >= modell.Endzeit())
        pulse.pop_back();
    return pulse;
}

} // namespace

analyse::PulsanalyseErgebnis analyse::Pulsanalyse(const KorvelinRecord& rec, const AnalyseOptionen& o)
{
    PulsanalyseErgebnis erg;
    erg.tage = rec.m_bTage != 0;
    erg.aufloesung = o.aufloesung;
    erg.endzeit = rec.m_fEndzeit;
    const DruckModell modell(rec);
    if (modell.Bohrungen().empty() || modell.Pulsbohrungen() < 1) {
        erg.grund = "Die Eingabe enthält keine Pulsbohrung.";
        return erg;
    }
    erg.pulse = PulseDesLaufs(modell);
    if (erg.pulse.empty()) {
        erg.grund = "Die 1. Bohrung ändert ihre Rate im Zeitbereich nicht: es gibt keinen Puls.";
        return erg;
    }

    const ModellWerte& w = modell.Werte();
    const double F = rec.m_bTage ? kStundenProTag : 1.0;
    const double phiC = w.porositaet * w.kompressibilitaet;
    const int zyklen = GleicheZyklen(erg.pulse);
    Auswertungsrahmen r { rec, erg.pulse, modell.Endzeit(),
        Umrechnung { w.permeabilitaet, phiC, rec.m_fViskositaet, rec.m_fMaechtigkeit,
            rec.m_fFormationsvolumenfaktor, w.abstand[0], F, w.drucktrend },
        zyklen,
        LinienquelleDaten {
            w.abstand[0], rec.m_fMaechtigkeit, rec.m_fViskositaet, rec.m_fFormationsvolumenfaktor, 0 },
        1 };
    if (zyklen >= 2) {
        r.dh.omegaProStunde = 2 * kPi / (erg.pulse[0].zyklus * F);
        r.xVorgabe = w.abstand[0]
            * std::sqrt(
                r.dh.omegaProStunde * phiC * rec.m_fViskositaet / (kDiffusivitaet * w.permeabilitaet));
    }

    const std::vector<double> t = Raster(modell.Startzeit(), modell.Endzeit(), erg.pulse);
    erg.simuliert = SimulierteReihe(modell, r, t, o.aufloesung);
    if (rec.m_bMesswerte)
        erg.gemessen = GemesseneReihe(r, o.aufloesung, erg.simuliert);
    Auslegung(erg, modell, rec, t, o.aufloesung);
    erg.ok = true;
    return erg;
}
