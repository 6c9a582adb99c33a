#include "cli/DiagnoseOptionen.h"

#include <cctype>

#include "cli/Zahlenoptionen.h"

CLI::App* DiagnoseAnmelden(CLI::App& app, DiagnoseAufruf& a)
{
    CLI::App* c = app.add_subcommand("diagnose",
        "Run a stored test and give its log-log diagnostic (|dp| and the Bourdet derivative) as text, JSON "
        "or a picture");
    c->add_option("FILE.kor", a.datei, "Document file of the test (- for stdin)")->required();
    c->add_option("--messwerte", a.messwerte, "Measured-values file (as for run; - for stdin)");
    c->add_option("--graph", a.grafik, "Write the diagnostic plot as PNG, SVG or PDF")
        ->check(CLI::Validator(
            [](std::string& p) {
                std::string e
                    = p.substr(p.find_last_of('.') == std::string::npos ? p.size() : p.find_last_of('.') + 1);
                for (char& ch : e)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                return e == "png" || e == "svg" || e == "pdf"
                    ? std::string()
                    : "»" + p + "« endet nicht auf .png, .svg oder .pdf";
            },
            "OUT.png|OUT.svg|OUT.pdf"));
    c->add_option("--json", a.json, "Write the curves as JSON to this file (- for stdout)");
    c->add_option("--fenster", a.fenster, "Smoothing window L on the derivative's axis (default 0.1)")
        ->transform(DezimalZahl())
        ->default_val(0.1);
    c->add_option("--periode", a.periode,
         "The period to analyse: the one after the N-th rate change (1, 2, ...; default: the last)")
        ->check(CLI::PositiveNumber);
    return c;
}
