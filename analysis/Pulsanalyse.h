#pragma once
// The pulse analysis of a test: what every pulse of pulse well 1 gives at the
// observation well (time lag and amplitude by the tangent construction), the
// harmonic response of a periodic schedule and the permeability and storage
// it implies, and the design figures (what the gauge can see, when a fault
// shows, how far the test reaches, how sensitive it is to k and phi c). For
// the simulated pressure (the fit's model, in double precision) and, when
// the record holds measured values, for the measured one.
//
// The exact definitions are in the README ("Pulsanalyse").
#include <complex>
#include <string>
#include <vector>

#include "analysis/Harmonische.h"
#include "analysis/Kurve.h"
#include "analysis/Tangente.h"
#include "core/KorvelinRecord.h"

namespace analyse {

struct AnalyseOptionen {
    double aufloesung = 0.0007; // gauge resolution delta, bar (0.01 psi)
};

// A period of one rate of pulse well 1, numbered from the first change.
struct Puls {
    int nummer = 0; // 1, 2, ...; odd: a rate period, even: the pause after it
    double beginn = 0, ende = 0; // test's time unit
    double rate = 0; // m3/day during the period
    double aenderung = 0; // rate change at its start, m3/day
    double dauer = 0; // pulse length
    double zyklus = 0; // cycle length (the odd pulse and its pause)
    double fStrich = 0; // flow length / cycle length
};

// What a pulse gives: numbers, or why not.
enum class PulsStatus {
    ok, // "ok": the numbers below hold
    keinExtremum, // "kein Extremum": no turning point of the pulse's kind within a cycle after it
    unbestimmt, // "unbestimmt": a support of the line is missing or lies at an end of the curve
    nichtAuswertbar, // "nicht auswertbar": measured, the amplitude not above 3 x the noise
};
const char* StatusText(PulsStatus s);

struct PulsKennwerte {
    Puls puls;
    PulsStatus status = PulsStatus::keinExtremum;
    bool extremum = false; // a turning point was assigned to the pulse
    Extremum wendepunkt; // the curve's turning point assigned to the pulse
    Tangente tangente;
    double zeitverzug = 0; // tL = t* - end of the pulse, test's time unit
    double amplitude = 0; // |p(t*) - L(t*)|, bar
    double zeitverzugZuZyklus = 0; // tL / cycle length
    double pdMalQuadrat = 0; // pD (tL / cycle)^2, pD = k h dp / (2 9.329 |dq| B mu)
    double tdZuRdQuadrat = 0; // (tL)_D / rD^2 = 36 k tL / (phi mu c r^2), tL in hours
    double zuAufloesung = 0; // amplitude / delta
    bool unterDrei = false; // amplitude / delta below 3
    // Measured: 95 % ranges of the lag and the amplitude (residual bootstrap).
    bool bereich = false;
    double zeitverzugVon = 0, zeitverzugBis = 0, amplitudeVon = 0, amplitudeBis = 0;
    bool Ok() const { return status == PulsStatus::ok; }
};

struct HarmonischeAntwort {
    bool ok = false;
    std::string grund; // German, when not ok
    double periode = 0; // test's time unit
    double omega = 0; // rad per time unit
    double t0 = 0; // the first change, where the phases are counted from
    int zyklen = 0; // equal cycles of the schedule
    int ersterZyklus = 0; // first cycle used (0-based), the earlier ones are the start-up
    int benutzteZyklen = 0;
    double von = 0, bis = 0; // time range of the fit
    double mittlereRate = 0; // m3/day, whose response is taken off first
    std::complex<double> ratenZeiger; // Q, m3/day
    HarmonischeAnpassung anpassung;
    double amplitude = 0; // |P|, bar
    double phase = 0; // arg(-P / Q): the drawdown against the rate's fundamental, rad
    Inversion inversion;
};

struct StoerungsSicht {
    int stoerung = 0; // 1-based
    bool erkennbar = false; // false: "nicht erkennbar"
    double zeit = 0; // first time its contribution exceeds 3 delta
};

// What the run can see at 3 delta without a fault entered.
struct Sichtweite {
    bool ok = false;
    // The largest distance of a straight sealing fault parallel to the line
    // between pulse well 1 and the observation well, at that distance from
    // both, whose image exceeds 3 delta within the run, m (0: none).
    double stoerungsabstand = 0;
    double spiegelabstand = 0; // its image's distance from the observation well, m
    // The smallest relative changes of k and of phi c the run would see:
    // 3 delta / largest |dp/d ln k| (first order).
    double relK = 0, relPhiC = 0;
};

struct Empfindlichkeit {
    std::vector<double> t, dLnK, dLnPhiC; // bar
    double maxLnK = 0, tMaxLnK = 0; // value of the largest |dp/d ln k| and its time
    double maxLnPhiC = 0, tMaxLnPhiC = 0;
    double korrelation = 0; // sum a b / sqrt(sum a^2 sum b^2)
};

struct Kennwertreihe {
    bool vorhanden = false;
    Kurve kurve; // what the curve was (samples; with the model's function when simulated)
    std::vector<Extremum> extrema;
    std::vector<PulsKennwerte> pulse;
    HarmonischeAntwort harmonisch;
    // Measured: the smoothed curve the pulses were read from (samples only),
    // the noise's estimated standard deviation and the turning-point
    // threshold used (bar), the smoother's half-width and the bootstrap.
    Kurve glatt;
    double rauschen = 0, schwelle = 0;
    int halbbreite = 0;
    int stichproben = 0;
};

struct PulsanalyseErgebnis {
    bool ok = false;
    std::string grund; // German, when not ok
    bool tage = false; // times in days
    double aufloesung = 0;
    std::vector<Puls> pulse;
    Kennwertreihe simuliert, gemessen;
    std::vector<double> tPeak; // per pulse well, test's time unit
    double untersuchungsradius = 0; // m, at the end time
    double endzeit = 0;
    std::vector<StoerungsSicht> stoerungen;
    Empfindlichkeit empfindlichkeit;
    Sichtweite sicht;
    std::vector<std::string> saetze; // the design figures in plain German, one sentence each
    std::vector<std::string> hinweise; // German notes on what the figures assume
};

// The analysis of a record whose input was confirmed and run.
PulsanalyseErgebnis Pulsanalyse(const KorvelinRecord& rec, const AnalyseOptionen& o);

// The pulses from the change times c_j and the rates after them (the last
// period ends at ende, the last until-time of the well); changes of 0 are
// not changes.
std::vector<Puls> PulseBilden(const std::vector<double>& zeit, const std::vector<double>& rate, double ende);

// Per-pulse metrics on a curve. t0 is the first change (the pressure before
// pulsing is the curve there). A single pulse (one rate period and the pause
// after it) is measured against the pre-pulse line, the curve's value at t0
// continued with the trend; the others by the tangent construction. The dimensionless numbers use k, phi c,
// mu, h, B and r of werte.
struct Umrechnung {
    double permeabilitaet = 0, phiC = 0, viskositaet = 0, maechtigkeit = 0, formationsvolumenfaktor = 0;
    double abstand = 0; // r of pulse well 1, m
    double stundenProEinheit = 1;
    double drucktrend = 0; // bar per time unit: the pre-pulse line of a single pulse
};
std::vector<PulsKennwerte> PulseAuswerten(const Kurve& k, const std::vector<Extremum>& extrema,
    const std::vector<Puls>& pulse, const Umrechnung& u, double aufloesung);

// The cycles of equal length, pulse ratio and rates from the first pulse on
// (0 when the first two cycles differ).
int GleicheZyklen(const std::vector<Puls>& pulse);

} // namespace analyse
