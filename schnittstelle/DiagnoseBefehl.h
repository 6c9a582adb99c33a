#pragma once
// korvelin-cli diagnose: the log-log diagnostic of a stored test, after its
// run, as JSON and as a picture.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "diagnose/Diagnose.h"
#include "platform/Messages.h"

class CKorvelinDoc;

struct DiagnoseAufruf {
    std::string datei; // the document
    std::string messwerte; // measured-values file, empty for none
    std::string grafik; // picture to write (.png, .svg, .pdf), empty for none
    std::string json; // file for the curves as JSON ("-": stdout), empty for none
    double fenster = 0.1; // L
    int periode = 0; // the period after the N-th rate change; 0: the last
    // Writes the picture; set by the program built with the window.
    std::function<bool(const CKorvelinDoc&, const Diagnose&, const std::string&, std::string&)> bild;
};

int DiagnoseBefehl(const DiagnoseAufruf& a, Messages& messages, std::FILE* out);

// The diagnostic as text lines: the figures, the period and the flow
// regimes, then per curve dt, |dp| and the derivative (for a command
// without an output option).
std::vector<std::string> DiagnoseBericht(const Diagnose& d, const std::string& titel);

// The diagnostic as JSON (NaN as null), as an object and as its text.
nlohmann::json DiagnoseJsonObjekt(const Diagnose& d);
std::string DiagnoseJson(const Diagnose& d);
