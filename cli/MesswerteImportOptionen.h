#pragma once
// The options of korvelin-cli messwerte-import.
#include <CLI/CLI.hpp>

#include "cli/MesswerteImportBefehl.h"

CLI::App* MesswerteImportAnmelden(CLI::App& app, MesswerteImportAufruf& a);
