#pragma once
// korvelin-cli neu: a new document file from a few figures, its schedule
// from a file or generated, the rest at stated defaults, checked as OK in the
// input dialog checks it.
#include <cstdio>
#include <string>

#include "core/DlgInputDaten.h"
#include "dialogs/NeuerTest.h"
#include "dialogs/Pulserzeugung.h"
#include "platform/Messages.h"

struct NeuAufruf {
    std::string aus; // the document file to write
    std::string schemaDatei; // schedule lines, one a line; empty for a generated schedule
    Pulsfolge puls; // used when pulse > 0
    bool pulseGegeben = false;
    double rate = 0, dauer = 0; // a constant rate (--rate, --dauer without --pulse)
    bool rateGegeben = false, dauerGegeben = false;
    bool pulsdauerGegeben = false, pauseGegeben = false;
    std::string zeiteinheit = "h"; // h or d
    std::string messwerte; // measured-values file, empty for none
    NeuAngaben angaben; // the figures (schema and readings are filled here)
};

// The data of the new test, checked; 0, kAusgangAbgelehnt (a check refused,
// its message has gone to messages) or kAusgangAufruf (no or two schedules).
int NeuDaten(const NeuAufruf& a, DlgInputDaten& d, Messages& messages);

// Writes the document of the data to pfad; false after the save's message.
bool NeuSpeichern(const DlgInputDaten& d, const std::string& pfad, Messages& messages);

// The figures chosen for the user, as one line of the report.
std::string NeuZusammenfassung(const DlgInputDaten& d);

// NeuDaten, then the file; the summary goes to out.
int NeuBefehl(const NeuAufruf& a, Messages& messages, std::FILE* out);
