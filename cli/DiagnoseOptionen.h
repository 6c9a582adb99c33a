#pragma once
// The options of korvelin-cli diagnose.
#include <CLI/CLI.hpp>

#include "schnittstelle/DiagnoseBefehl.h"

CLI::App* DiagnoseAnmelden(CLI::App& app, DiagnoseAufruf& a);
