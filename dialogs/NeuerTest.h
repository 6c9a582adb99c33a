#pragma once
// A new test from a few figures, without the input dialog: what the batch
// program's "neu" and the window's assistant fill in, with stated defaults
// for the rest and, when measured values are given, a start pressure and a
// time range that fit them. The result is checked as OK in the input dialog
// checks it.
#include <string>
#include <vector>

#include "core/DlgInputDaten.h"
#include "platform/Messages.h"

// What a field left at its default gets: a value the input dialog accepts.
struct NeuAngaben {
    std::string titel = "Pulstest";
    std::vector<float> abstaende { 100 }; // m, one per pulse well (1 to 11)
    std::vector<std::string> schema; // the schedule lines
    bool tage = false; // times in days, else hours
    float maechtigkeit = 10; // m
    float permeabilitaet = 100; // mD
    float porositaet = 0.2f;
    float viskositaet = 1; // cp
    float kompressibilitaet = 1; // 1/10^5 bar
    float formationsvolumenfaktor = 1;
    float drucktrend = 0; // bar per time unit
    // Negative: not given. The start pressure is then the last reading's at
    // or before the start time, else the first reading's (100 bar without
    // readings); the end time the later of the schedule's
    // last time and the last reading; the step the one of about 400 steps.
    float startdruck = -1;
    float startzeit = 0;
    float endzeit = -1;
    float zeitschritt = -1;
    int ausgabe = -1; // report every n-th value; negative: about 50 lines
    // The measured values (as a measured-values file's data lines) and their
    // numbers; empty for none.
    std::vector<std::string> messzeilen;
    std::vector<double> messzeit, messdruck;
};

// A round step (1, 2, 2.5 or 5 times a power of ten, at least 0.001) that
// divides the span into at most `schritte` steps.
double RunderZeitschritt(double spanne, int schritte);

// The last reading at or before the start time, else the first one; 100
// bar without readings.
float StartdruckAusMesswerten(const std::vector<double>& zeit, const std::vector<double>& druck, float start);

// Fills the data and runs the input dialog's OK checks on them. False when a
// check refuses (its message has gone to messages) or a figure does not fit
// the measured values (a message naming both).
bool NeuenTestAufbauen(const NeuAngaben& a, DlgInputDaten& d, Messages& messages);
