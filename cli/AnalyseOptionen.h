#pragma once
// The options of korvelin-cli analyse.
#include <CLI/CLI.hpp>

#include "schnittstelle/AnalyseBefehl.h"

CLI::App* AnalyseAnmelden(CLI::App& app, AnalyseAufruf& a);
