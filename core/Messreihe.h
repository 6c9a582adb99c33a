#pragma once
// The one reader of measured values: a measured-values file (a header line,
// then a time and a pressure per line) and the measured lines a document
// holds. Every command, the window and the Python module read with it, so
// that a file means the same everywhere.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The first two blank-separated fields of a line as two whole numbers (C
// locale, decimal point; further fields are ignored). "99,19" is no number:
// a decimal comma never reads as 99.
bool MesszeileLesen(std::string_view zeile, double& zeit, double& druck);

// A measured line as the measured-values list shows it ("%10.3f   %18.3f  ");
// a line that does not read is shown as it is.
std::string MesszeileAnzeige(const std::string& zeile);

struct Messdatei {
    std::vector<std::string> zeilen; // the data lines that read, as they stand in the file
    std::vector<double> zeit; // their values, with all the digits the file has
    std::vector<double> druck;
    std::vector<std::string> hinweise; // one per line passed over, naming it
    std::string grenze; // the limit reached (the first lines are kept), else empty
    std::string fehler; // why the file is refused (no lines then), else empty
};

// Line 1 is the header. A line that does not read as two numbers is passed
// over with a notice naming it (blank lines silently); a time that does not
// rise refuses the file; a line longer than 99 characters ends the reading,
// and beyond kMaxMesswerte the first ones are kept (grenze names the limit).
Messdatei MessdateiLesen(std::FILE* f);
Messdatei MessdateiAusText(std::string_view text);
// The file at pfad; a file that cannot be opened gives fehler.
Messdatei MessdateiAusPfad(const std::string& pfad);

// The notices of a reading as one text (at most ten lines named), empty
// when no line was passed over.
std::string HinweiseText(const Messdatei& d);

struct Messreihe {
    std::vector<double> zeit;
    std::vector<double> druck;
    std::string fehler; // the first line that does not read or does not rise, else empty
    size_t gelesen = 0; // lines read before that line
};

// Stored measured lines (no header) as points, by the same rule; stops at the
// first line that does not read or whose time does not rise.
Messreihe MessreiheAusZeilen(const std::vector<std::string>& zeilen);
