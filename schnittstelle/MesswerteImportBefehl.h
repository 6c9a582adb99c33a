#pragma once
// korvelin-cli messwerte-import: a gauge table into a measured-values file.
#include <cstdio>
#include <string>

#include "messdaten/MesswertImport.h"
#include "platform/Messages.h"

struct MesswerteImportAufruf {
    std::string ein; // the gauge table
    std::string aus; // the measured-values file to write
    std::string luftdruckDatei; // the air pressure, empty for none
    ImportEinstellungen einstellungen;
    // A document whose "Drucktrend" takes the baseline's slope; empty for none.
    std::string trendDokument;
};

// Reads, corrects, thins and writes (whole or not at all); the summary and the
// baseline go to out, the messages through messages.
int MesswerteImportBefehl(const MesswerteImportAufruf& a, Messages& messages, std::FILE* out);
