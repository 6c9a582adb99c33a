#pragma once
// korvelin-cli fit: the model fitted to the measured pressures of a test.
#include <cstdio>
#include <string>

#include "fit/Anpassung.h"
#include "fit/EingabeGrenzen.h"
#include "platform/Messages.h"

struct FitAufruf {
    std::string datei; // the document file
    std::string messwerte; // the measured-values file
    std::string frei = "Permeabilitaet,Porositaet"; // the free parameters, by JSON field names
    std::string json; // the result as JSON, empty for none
    std::string kor; // the document with the fitted values, empty for none
};

// Loads and confirms the document as run does (with the measured values
// read as run --messwerte reads them), fits, writes the report to bericht
// and the files asked for. 0 for a converged fit; 1 when refused (the
// message went through messages), nothing then written.
int FitBefehl(const FitAufruf& a, Messages& messages, std::FILE* bericht);

// The result as the JSON of --json.
std::string FitJson(const FitErgebnis& r);
