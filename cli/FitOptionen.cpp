#include "cli/FitOptionen.h"

CLI::App* FitAnmelden(CLI::App& app, FitAufruf& a)
{
    CLI::App* fit = app.add_subcommand("fit",
        "Fit permeability, storage, initial pressure, trend or distances of a test to its measured "
        "pressures");
    fit->add_option("FILE.kor", a.datei, "Document file of the test (- for stdin)")->required();
    fit->add_option("--messwerte", a.messwerte,
           "Measured-values file (header line, then time and pressure per line, read as run --messwerte "
           "reads it; - for stdin)")
        ->required();
    fit->add_option("--frei", a.frei,
           "Free parameters by their JSON field names, separated by commas: Permeabilitaet, Porositaet, "
           "Kompressibilitaet, Startdruck, Drucktrend, Abstand.N (distance of pulse well N)")
        ->capture_default_str();
    fit->add_option(
        "--json", a.json, "Write the result as JSON to this file (- for stdout, instead of the report)");
    fit->add_option("--kor", a.kor,
        "Write the document with the fitted values to this file (- for stdout, instead of the report)");
    return fit;
}
