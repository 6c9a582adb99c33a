#pragma once
// The pressure at the observation well as a smooth function of the reservoir
// parameters: the model that the fit adjusts to measured pressures.
//
// It is the run's pressure (the same wells and rate changes after the
// schedule parse, the same image wells of the faults, the same Ei, the same
// constants and the same u), but evaluated in double precision at any time
// instead of on the run's time grid in single precision:
//
//   p(t) = p0 + trend t - A sum_i sum_j dq_ij Ei(u_ij),   for t - t_j > 0,
//   A    = 9.329 B mu / (k h),
//   u_ij = phi mu c / 1e5 * rr_i * 2500 / (3.6 k (t - t_j) F),
//
// i the wells of the run (pulse wells, then image wells), j the rate changes
// of the schedule slice well i reads (dq_ij at the until-time t_j of the
// previous entry, 0 for the first), rr_i the squared distance, F = 24 in
// days, else 1. Times are in the test's unit (hours, or days), the trend per
// that unit. At the run's time steps it agrees with the run's pressures to
// the rounding of single precision (tests/fit/ModellTest.cpp).
//
// With d the derivative of Ei, every term T = -A dq Ei(u) gives
//   dT/d ln k      = A dq (Ei(u) + u Ei'(u))
//   dT/d ln(phi c) = -A dq u Ei'(u)
//   dT/d rr_i      = -A dq u Ei'(u) / rr_i
//   dT/dt          = A dq u Ei'(u) / (t - t_j)
// and dp/dp0 = 1, dp/dtrend = t. Ei' is the derivative of the kernel's Ei
// piece by piece (core/kernel/EiAbleitung.h), not that of the exact E1.
//
// Distances: with faults, the image wells of a pulse well lie at
// rr_i = r_N^2 + C_i with C_i independent of r_N (one fault, two parallel
// faults, three faults, the rectangle of four), so dp/dr_N = 2 r_N sum of
// dp/drr_i over well N and its images. In a wedge of two faults and with two
// pulse wells and faults the images depend on r_N otherwise (the wedge's
// angle, the measuring well's scaled distances): there AbstandNichtAnpassbar
// says why the distance cannot be a free parameter.
//
// Evaluation: times in blocks of a fixed size, spread over the kernel's
// thread pool (core/kernel/KernelArbeiter.h); within a block, neighbouring
// times in the vector lanes of the instruction set the kernel uses
// (KORVELIN_SIMD). Every time is computed on its own by the same operations,
// so the results are bit-identical for every thread count and every
// instruction set.
//
// The interface is kept stable: it is only ever extended.
#include <cstdint>
#include <string>
#include <vector>

#include "core/KorvelinRecord.h"
#include "fit/ModellDaten.h"

// E(u) of the kernel (the bits of kernel_ei::Ei) and u E'(u) (core/kernel/EiAbleitung.h),
// for u > 0.
void EiMitAbleitung(double u, double& e, double& ue);

// The parameters the model depends on, in their own units.
struct ModellWerte {
    double permeabilitaet = 0; // k, mD
    double porositaet = 0; // phi, fraction
    double kompressibilitaet = 0; // c, 1/(1e5 bar)
    double startdruck = 0; // p0, bar
    double drucktrend = 0; // bar per time unit
    std::vector<double> abstand; // r_N of pulse wells N = 1 .. Pulsbohrungen(), m
};

// Which derivatives Auswerten computes besides the pressure.
struct ModellSpalten {
    bool lnK = false; // dp/d ln k
    bool lnPhiC = false; // dp/d ln(phi c): also dp/d ln phi and dp/d ln c
    bool zeit = false; // dp/dt (the Bourdet derivative is t dp/dt)
    std::vector<int> abstand; // pulse wells N (1-based) for dp/dr_N, each AbstandNichtAnpassbar(N) empty
};

// Results at n times; the derivative columns asked for have n entries each,
// the others stay empty. dp/dp0 = 1 and dp/dtrend = t are not stored.
struct ModellAuswertung {
    std::vector<double> druck; // p(t), bar
    std::vector<double> dLnK; // bar
    std::vector<double> dLnPhiC; // bar
    std::vector<double> dZeit; // bar per time unit
    std::vector<std::vector<double>> dAbstand; // bar per m, in the order of ModellSpalten::abstand
};

// A well of the run.
struct ModellBohrung {
    int puls = 0; // the pulse well (1-based) it is, or whose image it is
    bool spiegel = false; // an image well
    double rr = 0; // squared distance to the observation well at the current values, m^2
    int eintraege = 0; // rate changes it superposes
    std::vector<double> zeit; // the time t_j of each rate change (0 for the first), test's unit
    std::vector<double> dq; // the rate change dq_ij, m3/day
    double letzteBisZeit = 0; // the until-time of its last entry (0 without entries), test's unit
};

class DruckModell {
public:
    // From a record whose input was confirmed (OK in the input dialog): the
    // run's set-up (schedule parse, fault mode, image wells) is repeated on a
    // copy, without its messages (the run shows them). nStoerungen >= 0
    // takes only the first nStoerungen faults (0: none, at most the record's
    // count); -1 takes the record's faults. The values are the record's.
    explicit DruckModell(const KorvelinRecord& rec, int nStoerungen = -1);
    // As above (with the record's faults), from the schedule tables
    // m_nBohrung, m_fRate and m_fBisZeit as they are given instead of the
    // schedule lines (core/LaufAufbau.h).
    struct AusSchemaTabellen { };
    DruckModell(const KorvelinRecord& rec, AusSchemaTabellen);

    // --- the parameters ---
    const ModellWerte& Werte() const { return m_werte; }
    // New values: permeability, porosity, compressibility and the distances
    // must be above 0 (the distances at least AbstandMinimum, and only those
    // that AbstandNichtAnpassbar lets change), abstand must have
    // Pulsbohrungen() entries; the image wells follow the distances.
    // Values that WerteFehler refuses throw Programmfehler with its text.
    void SetzeWerte(const ModellWerte& w);
    // Why the model cannot take w (German), empty when it can.
    std::string WerteFehler(const ModellWerte& w) const;

    // --- what the model holds ---
    int Pulsbohrungen() const { return m_nPuls; } // of the run, after the schedule parse
    int Stoerungen() const { return m_nStoerungen; } // faults taken into account
    int SpiegelModus() const { return m_nSpiegelModus; } // 0, 1 or 2 as in the run
    const std::vector<ModellBohrung>& Bohrungen() const { return m_bohrungen; }
    bool Tage() const { return m_F != 1.0; }
    // The run's time range, in the test's unit.
    double Startzeit() const { return m_startzeit; }
    double Endzeit() const { return m_endzeit; }

    // Empty when the distance of pulse well N (1-based) may be a free
    // parameter; otherwise, in German, why not.
    std::string AbstandNichtAnpassbar(int N) const;
    // The smallest distance of pulse well N for which its image wells exist
    // (the distance of the two wells across a fault cannot exceed it); 0
    // without image wells.
    double AbstandMinimum(int N) const;

    // --- evaluation ---
    // p(t) at one time.
    double Druck(double t) const;
    // The pressure and the columns asked for at t[0 .. n).
    void Auswerten(const double* t, int n, const ModellSpalten& spalten, ModellAuswertung& a) const;
    // The pressure change of every well of the run: dp[s * Bohrungen().size()
    // + i] is well i's part of p(t[s]) - p0 - trend t[s] (the sum over i
    // gives it, up to the order of the sum).
    void Beitraege(const double* t, int n, std::vector<double>& dp) const;

    // u of a well at squared distance rr, dt > 0 after a rate change, at
    // the current values.
    double U(double rr, double dt) const { return m_g * rr / dt; }

    // Ei evaluations (each with its derivative) that Auswerten does at the
    // times t[0 .. n): one per well and rate change with t - t_j > 0.
    int64_t EiAuswertungen(const double* t, int n) const;

private:
    // The set-up from lauf's schedule tables, then the values and the wells.
    void Aufbauen(KorvelinRecord& lauf);
    // From the run's record after the schedule parse: the wells with their
    // rate changes, then which distances may be fitted and how small.
    void BohrungenAufstellen(const KorvelinRecord& lauf);
    void BohrungAufnehmen(const KorvelinRecord& lauf, int k, int quelle, int erster, int ende);
    void AbstandGrenzenSetzen(const KorvelinRecord& lauf);
    void Neu(); // derived quantities from m_werte
    ModellBlockDaten Daten() const;
    // Runs the block loop over t[0 .. n) in blocks of kModellBlock on the
    // thread pool; aus points at the first time.
    void Bloecke(const double* t, int n, const ModellBlockDaten& vorlage) const;

    ModellWerte m_werte;
    std::vector<ModellBohrung> m_bohrungen;
    std::vector<ModellBlockBohrung> m_intern;
    std::vector<ModellBlockEintrag> m_eintraege;
    std::vector<double> m_zeiten; // distinct until-times t_j
    std::vector<double> m_cSpiegel; // rr_i - r_puls^2 of each well (0 for the pulse wells)
    std::vector<double> m_abstandMin; // per pulse well
    std::vector<std::string> m_abstandGrund; // per pulse well
    int m_nPuls = 0;
    int m_nStoerungen = 0;
    int m_nSpiegelModus = 0;
    double m_F = 1;
    double m_B = 1, m_mu = 1, m_h = 1;
    double m_A = 0; // 9.329 B mu / (k h)
    double m_g = 0; // u = m_g rr / (t - t_j)
    double m_startzeit = 0, m_endzeit = 0;
};
