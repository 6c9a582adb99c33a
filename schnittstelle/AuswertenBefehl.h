#pragma once
// korvelin-cli auswerten: a gauge table to an answer in one go. The table is
// imported, the test taken from a document or made as neu makes it (its
// start pressure and time range from the readings), then run, fitted,
// analysed and diagnosed by the commands themselves, and their reports put
// together as one German report.
#include <cstdio>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Messages.h"
#include "schnittstelle/MesswerteImportBefehl.h"
#include "schnittstelle/NeuBefehl.h"

// What the printed pages are made from: the fitted document, the
// measured-values file and the fit's JSON (its residuals).
struct AuswertenDateien {
    std::string dokument; // the fitted document, or the unfitted one when the fit failed
    std::string messwerte;
    nlohmann::ordered_json fit; // null when the fit failed
    double aufloesung = 0.0007;
    std::string name; // what the pages name as their document
};

struct AuswertenAufruf {
    std::string messdaten; // the gauge table
    std::string dokument; // --dokument; empty: the test from the options of neu
    NeuAufruf neu;
    MesswerteImportAufruf import; // its ein and aus are set here
    // The start pressure is free too: taken from a reading, it is a guess.
    std::string frei = "Permeabilitaet,Porositaet,Startdruck";
    double aufloesung = 0.0007; // for the pulse analysis, bar
    std::string pdf, json; // empty for none
    std::string kor; // the fitted document, empty for none
    std::string messwerteAus; // the imported measured values, empty for none
    // Writes the printed pages; set by the program built with the window.
    std::function<bool(const AuswertenDateien&, const std::string& pdf, Messages&)> seiten;
};

// The report to bericht; the exit status as fit's (0 for a converged fit),
// kAusgangAbgelehnt when the table or the test is refused before the fit,
// kAusgangAufruf for wrong usage.
int AuswertenBefehl(const AuswertenAufruf& a, Messages& messages, std::FILE* bericht);

// The diagnostic's JSON (as diagnose --json writes it) as German lines.
std::vector<std::string> DiagnoseLesart(const nlohmann::json& d);
