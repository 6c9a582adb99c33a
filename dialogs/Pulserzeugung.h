#pragma once
// Schedule lines made from a few figures: a train of equal pulses (rate for
// a pulse's length, then 0 for the pause) or one constant rate. Shared by the
// schedule editor's "Pulse erzeugen…", the batch program's new document and
// the assistant for a new test.
#include <string>
#include <vector>

struct Pulsfolge {
    int bohrung = 1; // the pulse well the lines are for
    int pulse = 2; // number of pulses
    double pulsdauer = 10; // length of a pulse, test's time unit
    double pause = 10; // rate 0 between (and after) the pulses
    double rate = 100; // m3/day during a pulse, production positive
    double vorlauf = 0; // rate 0 before the first pulse
};

// The most pulses a schedule holds: two lines each, a lead line, 100 lines.
constexpr int kMaxPulse = 49;

// The lines "%5d    %10g   %12g" of the train: with a lead time first
// (well, 0, vorlauf), then per pulse (well, rate, end of the pulse) and
// (well, 0, end of its pause). False with a German sentence in fehler when a
// figure is out of range or the times would not rise in the lines' six
// digits; zeilen is then unchanged.
bool PulseErzeugen(const Pulsfolge& p, std::vector<std::string>& zeilen, std::string& fehler);

// One line: the well at the rate until dauer (and on to the end).
bool KonstanteRate(
    int bohrung, double rate, double dauer, std::vector<std::string>& zeilen, std::string& fehler);

// The latest until-time of the lines (0 for none), read as a run reads them.
double SchemaEnde(const std::vector<std::string>& zeilen);

// The schedule with the lines of well `bohrung` replaced by `neu`: the other
// wells' lines stay as they are, the wells in ascending order.
std::vector<std::string> SchemaMitBohrung(
    const std::vector<std::string>& alt, int bohrung, const std::vector<std::string>& neu);
