#pragma once
// The three commands of korvelin-cli, without the argument parsing, so that
// tests and the window-less build share them. Each returns the exit status.
#include <cstdio>
#include <functional>
#include <string>

#include "platform/Messages.h"

class CKorvelinDoc;

enum Ausgang {
    kAusgangOk = 0, // the command did its work (a run took place)
    kAusgangAbgelehnt = 1, // input refused or a file that cannot be read or written
    kAusgangAufruf = 2, // wrong usage
    kAusgangFragwuerdig = 3, // a fit that ended on a bound or cannot tell parameters apart
};

struct LaufOptionen {
    std::string datei; // the document file
    bool detail = false; // "Ergebnisse im Detail"
    std::string messwerte; // measured-values file, empty for none
    bool aus = false; // write aus.txt into the current directory
    // What a file without input has none of: "es gibt keine Eingabe zu rechnen".
    const char* wozu = "zu rechnen";
    // After a run that took place and its report: further output of the
    // results (pictures, printed pages); returns the exit status.
    std::function<int(const CKorvelinDoc&, Messages&)> danach;
};

// Loads the document, confirms its input as OK in the input dialog does, runs
// it and writes the report lines to bericht (none when it is null: for the
// commands that give what danach makes of the run instead).
int LaufBefehl(const LaufOptionen& o, Messages& messages, std::FILE* bericht);
// Flushes what went to out; when that fails, says "<was> konnte nicht
// ausgegeben werden: <cause>." and returns kAusgangAbgelehnt.
int AusgabeAbschliessen(std::FILE* out, Messages& messages, const char* was);
// Writes the stored input of the document file as JSON to out.
int ExportBefehl(const std::string& datei, Messages& messages, std::FILE* out);
// Writes a document file from the JSON file.
int ImportBefehl(const std::string& jsonDatei, const std::string& korDatei, Messages& messages);
