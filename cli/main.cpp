// korvelin-cli: runs a stored pulse test without a window, and converts the
// stored input between the document file and JSON.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/AnalyseOptionen.h"
#include "cli/CliBefehle.h"
#include "cli/DiagnoseOptionen.h"
#include "cli/FitOptionen.h"
#include "cli/MesswerteImportOptionen.h"
#include "platform/Programmfehler.h"
#include "platform/StderrMessages.h"

#ifdef KORVELIN_CLI_GUI
#include <QGuiApplication>

#include "core/CKorvelinDoc.h"
#include "diagnose/qt/CDiagnose.h"
#include "platform/qt/QtPlatform.h"
#include "views/qt/Export.h"
#endif

namespace {

#ifdef KORVELIN_CLI_GUI
// Pictures and printed pages need a QGuiApplication; without a display the
// offscreen platform serves, so the program never needs one.
std::unique_ptr<QGuiApplication> GrafikAnwendung(int& argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // stderr carries the program's messages; Qt's own notes (a missing
    // XDG_RUNTIME_DIR and the like) are not among them. Its errors are.
    qInstallMessageHandler([](QtMsgType typ, const QMessageLogContext&, const QString& text) {
        if (typ == QtCriticalMsg || typ == QtFatalMsg)
            std::fprintf(stderr, "Qt: %s\n", text.toLocal8Bit().constData());
    });
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    KorvelinNumerischesGebietsschema();
    return app;
}

int Exportieren(
    const CKorvelinDoc& doc, Messages& messages, const std::string& grafik, const std::string& pdf)
{
    // The export's own sentence names the file and the cause.
    std::string fehler;
    if ((!grafik.empty() && !GrafikExportieren(doc, grafik, fehler))
        || (!pdf.empty() && !BerichtPdfExportieren(doc, pdf, fehler))) {
        messages.Notice(fehler);
        return kAusgangAbgelehnt;
    }
    return kAusgangOk;
}

// The picture formats follow the file's extension.
std::string EndungPruefen(const std::string& pfad, std::initializer_list<const char*> endungen)
{
    const auto punkt = pfad.find_last_of('.');
    std::string endung = punkt == std::string::npos ? "" : pfad.substr(punkt + 1);
    for (char& c : endung)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string liste;
    for (const char* e : endungen) {
        if (endung == e)
            return {};
        liste += liste.empty() ? "" : ", ";
        liste += std::string(".") + e;
    }
    return "the file name must end in " + liste;
}
#endif

// The run's options; the pictures where the program can draw them.
CLI::App* LaufAnmelden(CLI::App& app, LaufOptionen& lauf, std::string& grafik, std::string& pdf)
{
    CLI::App* run
        = app.add_subcommand("run", "Run the test of a document file and write its report to stdout");
    run->add_option("FILE.kor", lauf.datei, "Document file of the test")->required();
    run->add_flag("--detail", lauf.detail, "Results in detail (\"Ergebnisse im Detail\")");
    run->add_option("--messwerte", lauf.messwerte,
        "Measured-values file for the graph (header line, then time and pressure per line)");
    run->add_flag("--aus", lauf.aus, "Write the report to aus.txt in the current directory");
#ifdef KORVELIN_CLI_GUI
    run->add_option("--graph", grafik, "Write the graph page as PNG, SVG or PDF")
        ->check(CLI::Validator(
            [](std::string& p) {
                return EndungPruefen(p, { "png", "svg", "pdf" });
            },
            "OUT.png|OUT.svg|OUT.pdf"));
    run->add_option("--pdf", pdf, "Write the report as printed pages to a PDF file")
        ->check(CLI::Validator([](std::string& p) { return EndungPruefen(p, { "pdf" }); }, "OUT.pdf"));
#else
    (void)grafik;
    (void)pdf;
#endif
    return run;
}

int Hauptprogramm(int argc, char** argv)
{
    CLI::App app { "Simulates a stored pulse test without a window and exchanges its input as JSON.",
        "korvelin-cli" };
    app.require_subcommand(1);

    LaufOptionen lauf;
    std::string grafik, pdf;
    CLI::App* run = LaufAnmelden(app, lauf, grafik, pdf);

    std::string exportDatei;
    CLI::App* exp
        = app.add_subcommand("export", "Write the stored input of a document file as JSON to stdout");
    exp->add_option("FILE.kor", exportDatei, "Document file")->required();

    std::string importJson, importKor;
    CLI::App* imp = app.add_subcommand("import", "Write a document file from the input in a JSON file");
    imp->add_option("FILE.json", importJson, "JSON file with the stored input")->required();
    imp->add_option("OUT.kor", importKor, "Document file to write")->required();

    DiagnoseAufruf diagnose;
    CLI::App* diag = DiagnoseAnmelden(app, diagnose);
    MesswerteImportAufruf messwerteImport;
    CLI::App* messwerteImp = MesswerteImportAnmelden(app, messwerteImport);

    FitAufruf fitAufruf;
    CLI::App* fit = FitAnmelden(app, fitAufruf);

    AnalyseAufruf analyseAufruf;
    CLI::App* analyse = AnalyseAnmelden(app, analyseAufruf);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? kAusgangOk : kAusgangAufruf;
    }

    StderrMessages messages;
    if (*run) {
#ifdef KORVELIN_CLI_GUI
        std::unique_ptr<QGuiApplication> qt;
        if (!grafik.empty() || !pdf.empty()) {
            qt = GrafikAnwendung(argc, argv);
            lauf.danach
                = [&](const CKorvelinDoc& doc, Messages& m) { return Exportieren(doc, m, grafik, pdf); };
        }
#endif
        return LaufBefehl(lauf, messages, stdout);
    }
    if (*diag) {
#ifdef KORVELIN_CLI_GUI
        std::unique_ptr<QGuiApplication> qt;
        if (!diagnose.grafik.empty()) {
            qt = GrafikAnwendung(argc, argv);
            diagnose.bild
                = [](const CKorvelinDoc& doc, const Diagnose& d, const std::string& pfad,
                      std::string& fehler) { return DiagnoseExportieren(d, doc.m_strTitel, pfad, fehler); };
        }
#endif
        return DiagnoseBefehl(diagnose, messages, stdout);
    }
    if (*messwerteImp)
        return MesswerteImportBefehl(messwerteImport, messages, stdout);
    if (*fit)
        return FitBefehl(fitAufruf, messages, stdout);
    if (*analyse)
        return AnalyseBefehl(analyseAufruf, messages, stdout);
    if (*exp)
        return ExportBefehl(exportDatei, messages, stdout);
    return ImportBefehl(importJson, importKor, messages);
}

} // namespace

int main(int argc, char** argv)
{
    // What no command catches (no memory left, an error of a library) ends
    // the program with a message and status 1 rather than an abort.
    // Only Programmfehler carries a German text; a library's own (English)
    // text is not shown.
    try {
        return Hauptprogramm(argc, argv);
    } catch (const Programmfehler& e) {
        std::fprintf(stderr, "Korvelin: Interner Fehler: %s\n", e.what());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "Korvelin: Zu wenig Speicher; der Befehl wurde abgebrochen.\n");
    } catch (...) {
        std::fprintf(
            stderr, "Korvelin: Unerwarteter Fehler in einer Bibliothek; der Befehl wurde abgebrochen.\n");
    }
    return kAusgangAbgelehnt;
}
