#pragma once
// Import of a gauge table (CSV or blank-separated) into the program's own
// measured-values lines: column choice, time and value forms, the
// corrections and the thinning. Pure: the caller reads the files and shows
// the texts.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messdaten/Ausduennung.h"
#include "messdaten/CsvTeilen.h"
#include "messdaten/Grundlinie.h"

enum class Zeitform { DatumZeit, Sekunden, Minuten, Stunden, Tage };
enum class Werteinheit { Bar, KPa, MPa, Psi, Meter };

// A column by its number (from 1) or, when name is set, by the name it has in
// the last header line.
struct Spalte {
    int nummer = 1;
    std::string name;
};

// How a table is written.
struct Tabellenform {
    std::optional<Trennzeichen> trenner; // none: detected from the first data lines
    bool dezimalkomma = false;
    int kopfzeilen = 1; // lines before the data; the last of them names the columns
    Spalte zeit { 1, {} };
    Spalte wert { 2, {} };
    Zeitform zeitform = Zeitform::DatumZeit;
    Werteinheit einheit = Werteinheit::Bar;
    bool absenkung = false; // Meter: the value is a drawdown (more is less pressure)
};

// bar per m of water: rho*g = 9806.65 Pa/m.
constexpr double kBarJeMeter = 9806.65e-5;
// bar per psi (6894.757293168 Pa).
constexpr double kBarJePsi = 6894.757293168e-5;

struct ImportEinstellungen {
    Tabellenform tabelle;
    // A date-time for Zeitform::DatumZeit (required), else a number in the
    // time column's unit (empty: 0).
    std::string teststart;
    bool tage = false; // output times in days instead of hours
    std::optional<double> druckAuf; // shift so that the reading at the test start has this pressure, bar
    bool grundlinie = false; // fit the readings before the test start
    // Barometric correction: a second table with its own columns and unit.
    bool luftdruck = false;
    Tabellenform luftdruckTabelle;
    double effizienz = 1;
    Ausduennung ausduennung = Ausduennung::Logarithmisch;
    size_t anzahl = 2000;
    double intervall = 0; // in the output unit
};

// Readings in the order of the file: seconds since the test start, bar, and
// the file's line number (from 1).
struct Ablesungen {
    std::vector<double> t;
    std::vector<double> p;
    std::vector<size_t> zeile;
    size_t size() const { return t.size(); }
};

// The data lines of a table as far as the choices need them, for a preview.
struct Tabellenblick {
    Trennzeichen trenner = Trennzeichen::Leerzeichen;
    std::vector<std::string> namen; // of the header line, may be empty
    std::vector<std::vector<std::string>> zeilen; // the first data rows, split
};
Tabellenblick TabelleAnsehen(std::string_view text, const Tabellenform& form, size_t zeilen = 20);

struct TabellenLesung {
    Ablesungen werte;
    Trennzeichen trenner = Trennzeichen::Leerzeichen;
    size_t datenzeilen = 0; // rows read, good or bad
    size_t uebersprungen = 0; // rows that did not parse
    std::string hinweis; // the skipped rows (the first ten, then a count), empty when none
    std::string fehler; // what stops the import; empty when the table could be used
};

// Reads a table; `datei` names it in the texts. Times are checked to rise and
// absolute pressures to be positive; rows that do not parse are skipped.
TabellenLesung TabelleLesen(
    std::string_view text, const Tabellenform& form, const std::string& teststart, const std::string& datei);

struct ImportErgebnis {
    std::string fehler; // nothing is to be written when set
    std::string hinweis; // skipped rows of either file
    Trennzeichen trenner = Trennzeichen::Leerzeichen;
    Ablesungen roh; // as read and converted to bar
    Ablesungen korrigiert; // after the barometric correction and the shift
    std::optional<Grundlinie> grundlinie;
    std::vector<double> tAus, pAus; // what is written, in the output unit
    size_t datenzeilen = 0, uebersprungen = 0, vorStart = 0, aufloesung = 0;
    std::vector<std::string> zeilen; // time and pressure with the digits they need
    std::string kopf; // the header line of the file
    std::string Dateitext() const;
    std::string Zusammenfassung() const;
};

ImportErgebnis MesswerteImportieren(std::string_view text, const std::string& datei,
    const ImportEinstellungen& e, std::string_view luftdruckText = {},
    const std::string& luftdruckDatei = {});

// The names the batch program and the window use for the forms.
const char* ZeitformName(Zeitform f);
const char* WerteinheitName(Werteinheit e);
