#pragma once
// The log-log diagnostic: the pressure change |dp| and its Bourdet derivative
// against the time since the period's start, for the measured pressures and
// for the model's curve with its analytic derivative.
//
// The period is the one after the last rate change of the pulse wells
// before the end of the data, or the one chosen (periode N: after the N-th
// change, up to the next). With one rate change (a constant rate from it
// on) the derivative is d|dp|/d ln dt, for the model dt * dp/dt. With several
// it is taken against the superposition time of the last change,
//   X(t) = sum_j (dq_j / dq_n) ln(t - t_j),  t_j the changes up to t_n,
// for the model (dp/dt) / (dX/dt), and plotted against dt = t - t_n. dq_j is
// the sum of the pulse wells' rate changes at t_j (image wells follow their
// wells and are not counted). dp is the pressure less the linear trend,
// from its value at t_n: for the model p(t_n), for the readings the
// readings interpolated linearly to t_n (the model's value when t_n lies
// outside them).
#include <functional>
#include <string>
#include <vector>

#include "diagnose/Fliessbereiche.h"

struct KorvelinRecord;

struct Ratenaenderung {
    double zeit = 0; // test's unit
    double dq = 0; // m3/day, sum over the pulse wells
};

struct DiagnoseKurve {
    std::vector<double> dt; // since the period's start, test's unit
    std::vector<double> dp; // |dp|, bar
    std::vector<double> ableitung; // d|dp|/dX, bar; NaN where there is none
    Fliessbereiche bereiche; // what the derivative shows
};

struct Diagnose {
    bool ok = false;
    std::string grund; // why there is nothing to show
    bool tage = false;
    double beginn = 0; // t_n
    size_t aenderungen = 0; // superposed rate changes (1: constant rate)
    int periode = 0; // the period shown, 1-based (after the periode-th change)
    int perioden = 0; // periods before the end of the data
    double ende = 0; // the period's end: the next change, or the end of the data
    double dq = 0; // the period's opening change, m3/day
    double L = 0.1;
    DiagnoseKurve gemessen, simuliert;
};

// p(t) and dp/dt (with the trend) of the model at the times.
using ModellFunktion
    = std::function<void(const std::vector<double>& t, std::vector<double>& p, std::vector<double>& dpdt)>;

// The model's curve is made at 20 points per decade from 1e-4 of the
// period's length to its end tEnde.
// periode 0 takes the last; volumenfaktor B gives k h / mu from the flat
// stretch.
Diagnose DiagnoseBerechnen(const std::vector<Ratenaenderung>& aenderungen, const std::vector<double>& tMess,
    const std::vector<double>& pMess, double trend, const ModellFunktion& modell, double tEnde, double L,
    bool tage, int periode = 0, double volumenfaktor = 1);

// From a record whose input was confirmed: its pulse wells' rate changes,
// its measured lines (all of them, not only those the graph draws) and the
// model of the fit.
Diagnose DiagnoseAusRecord(const KorvelinRecord& rec, double L = 0.1, int periode = 0);

// The measured lines of a record as numbers, by the one reader's rule
// (core/Messreihe.h): up to the first line that does not read or rise.
void MesswerteAusZeilen(
    const std::vector<std::string>& zeilen, std::vector<double>& t, std::vector<double>& p);
