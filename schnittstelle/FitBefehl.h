#pragma once
// korvelin-cli fit: the model fitted to the measured pressures of a test.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "fit/Anpassung.h"
#include "fit/EingabeGrenzen.h"
#include "platform/Messages.h"

class CKorvelinDoc;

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

// The fit of a document that has run to its measured values, the free
// parameters by JSON field names, within the input dialog's ranges. False
// with the message in fehler when the values or the names are refused or the
// fit does not converge.
bool DokumentAnpassen(const CKorvelinDoc& doc, const std::string& frei, FitErgebnis& r, std::string& fehler);

// The result as the JSON of --json, as an object and as its text.
nlohmann::ordered_json FitJsonObjekt(const FitErgebnis& r);
std::string FitJson(const FitErgebnis& r);
