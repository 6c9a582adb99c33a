#pragma once
// The options of korvelin-cli auswerten: the gauge table, the test (a
// document or the options of neu), the import's options and the outputs.
#include <CLI/CLI.hpp>

#include "schnittstelle/AuswertenBefehl.h"

CLI::App* AuswertenAnmelden(CLI::App& app, AuswertenAufruf& a);
