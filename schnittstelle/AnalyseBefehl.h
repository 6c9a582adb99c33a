#pragma once
// korvelin-cli analyse: the pulse analysis of a stored test (metrics of every
// pulse, harmonic response, design figures), as German text and as JSON.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Messages.h"

namespace analyse {
struct PulsanalyseErgebnis;
}

struct AnalyseAufruf {
    std::string datei; // the document file
    std::string messwerte; // measured-values file, empty for none
    double aufloesung = 0.0007; // gauge resolution, bar
    std::string json; // the result as JSON, empty for none
};

// Loads, confirms and runs the document as run does, analyses it, writes the
// text to bericht and the JSON file when asked. 0 when done, 1 when refused
// or a file could not be written (the message went through messages).
int AnalyseBefehl(const AnalyseAufruf& a, Messages& messages, std::FILE* bericht);

// The message when the gauge resolution is not a positive number; empty
// when it is one.
std::string AufloesungFehler(double aufloesung);

// The analysis as the JSON text that --json writes (field names in the
// README).
nlohmann::json AnalyseJsonObjekt(const analyse::PulsanalyseErgebnis& e);
std::string AnalyseJson(const analyse::PulsanalyseErgebnis& e);
