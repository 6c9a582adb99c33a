#pragma once
// The options of korvelin-cli messwerte-import.
#include <CLI/CLI.hpp>

#include "schnittstelle/MesswerteImportBefehl.h"

CLI::App* MesswerteImportAnmelden(CLI::App& app, MesswerteImportAufruf& a);
// The import's options (all but the two files) on c; auswerten takes them too.
void MesswerteImportOptionenHinzufuegen(CLI::App* c, MesswerteImportAufruf& a);
