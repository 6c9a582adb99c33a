#pragma once
// The import's choices as the commands spell them (korvelin-cli
// messwerte-import and the Python module take the same words), and a column
// given as text.
#include <map>
#include <string>

#include "messdaten/MesswertImport.h"

// The separators (besides "auto", detected), time forms, value units and
// thinnings by their names.
inline const std::map<std::string, Trennzeichen> kImportTrenner
    = { { "komma", Trennzeichen::Komma }, { "semikolon", Trennzeichen::Semikolon },
          { "tab", Trennzeichen::Tab }, { "leer", Trennzeichen::Leerzeichen } };
inline const std::map<std::string, Zeitform> kImportZeit
    = { { "datum", Zeitform::DatumZeit }, { "s", Zeitform::Sekunden }, { "min", Zeitform::Minuten },
          { "h", Zeitform::Stunden }, { "d", Zeitform::Tage } };
inline const std::map<std::string, Werteinheit> kImportEinheit
    = { { "bar", Werteinheit::Bar }, { "kPa", Werteinheit::KPa }, { "MPa", Werteinheit::MPa },
          { "psi", Werteinheit::Psi }, { "m", Werteinheit::Meter } };
inline const std::map<std::string, Ausduennung> kImportAusduennen
    = { { "log", Ausduennung::Logarithmisch }, { "intervall", Ausduennung::Intervall },
          { "mittelwert", Ausduennung::Mittelwert }, { "keine", Ausduennung::Keine } };

// The column a text names: digits are its number (from 1), any other text a
// header name. Empty when spalte is set, else (German, without the option's
// name) why the text names no column: it is empty, or its digits are no
// number from 1 to the largest int32.
std::string SpalteAusText(const std::string& text, Spalte& spalte);

// The reason SpalteAusText gives for a number out of range, for callers that
// hold the number (a negative one included) rather than a text.
std::string KeineSpaltennummer(const std::string& zahl);
