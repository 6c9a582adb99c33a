#pragma once
// The options of korvelin-cli messwerte-import.
#include <CLI/CLI.hpp>

#include "schnittstelle/MesswerteImportBefehl.h"

CLI::App* MesswerteImportAnmelden(CLI::App& app, MesswerteImportAufruf& a);
