#pragma once
// The options of korvelin-cli fit.
#include <CLI/CLI.hpp>

#include "schnittstelle/FitBefehl.h"

CLI::App* FitAnmelden(CLI::App& app, FitAufruf& a);
