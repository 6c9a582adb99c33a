#include "cli/AuswertenOptionen.h"

#include "cli/MesswerteImportOptionen.h"
#include "cli/NeuOptionen.h"

CLI::App* AuswertenAnmelden(CLI::App& app, AuswertenAufruf& a)
{
    CLI::App* c = app.add_subcommand("auswerten",
        "Import a gauge table, then run, fit, analyse and diagnose the test in one go, as one German report");
    c->add_option("GAUGE.csv", a.messdaten, "Gauge table (as for messwerte-import)")->required();
    c->add_option("--dokument", a.dokument,
        "Document file of the test; without it the test is made from the options of neu");
    MesswerteImportOptionenHinzufuegen(c, a.import);
    // The time unit of the test is the import's --zeiteinheit.
    NeuOptionenHinzufuegen(c, a.neu, false);
    c->add_option("--frei", a.frei, "Free parameters of the fit, as for fit")->capture_default_str();
    c->add_option("--aufloesung", a.aufloesung, "Gauge resolution in bar for the pulse analysis")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    c->add_option("--json", a.json, "Write all results as JSON to this file");
    c->add_option("--kor", a.kor, "Write the document with the fitted values to this file");
    c->add_option("--messwerte-aus", a.messwerteAus, "Keep the imported measured values in this file");
    // korvelin-cli hands a command with pages to its drawing helper.
#if defined(KORVELIN_CLI_GUI) || defined(KORVELIN_CLI_GRAFIKHELFER)
    c->add_option("--pdf", a.pdf,
        "Write the pages (graph with the fitted curve, match and residuals, diagnostic, pulse analysis) "
        "as PDF");
#endif
    return c;
}
