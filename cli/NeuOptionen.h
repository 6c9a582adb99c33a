#pragma once
// The options of korvelin-cli neu; auswerten takes the same.
#include <CLI/CLI.hpp>

#include "schnittstelle/NeuBefehl.h"

// The figures of a new test on c (all but the file and the measured values);
// with zeiteinheit also --zeiteinheit.
void NeuOptionenHinzufuegen(CLI::App* c, NeuAufruf& a, bool zeiteinheit);

CLI::App* NeuAnmelden(CLI::App& app, NeuAufruf& a);
