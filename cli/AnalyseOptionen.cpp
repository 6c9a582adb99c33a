#include "cli/AnalyseOptionen.h"

#include "cli/Zahlenoptionen.h"

CLI::App* AnalyseAnmelden(CLI::App& app, AnalyseAufruf& a)
{
    CLI::App* c = app.add_subcommand("analyse",
        "Pulse analysis of a document file: time lag and amplitude of every pulse, harmonic response, design "
        "figures");
    c->add_option("FILE.kor", a.datei, "Document file of the test (- for stdin)")->required();
    c->add_option(
        "--messwerte", a.messwerte, "Measured-values file, analysed beside the simulation (- for stdin)");
    c->add_option("--aufloesung", a.aufloesung, "Gauge resolution in bar (default 0.0007, i.e. 0.01 psi)")
        ->transform(PositiveDezimalZahl());
    c->add_option(
        "--json", a.json, "Write the figures as JSON to this file (- for stdout, instead of the report)");
    return c;
}
