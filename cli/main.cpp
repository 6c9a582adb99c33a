// korvelin-cli: runs a stored pulse test without a window, and converts the
// stored input between the document file and JSON.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "cli/AnalyseOptionen.h"
#include "cli/CliBefehle.h"
#include "cli/DiagnoseOptionen.h"
#include "cli/FitOptionen.h"
#include "cli/MesswerteImportOptionen.h"
#include "cli/Stroeme.h"
#include "cli/Zahlenoptionen.h"
#include "platform/Fehlertext.h"
#include "platform/Format.h"
#include "platform/Programmfehler.h"
#include "platform/StderrMessages.h"
#include "platform/Versionen.h"

#ifdef KORVELIN_CLI_GUI
#include <QGuiApplication>

#include "core/CKorvelinDoc.h"
#include "diagnose/qt/CDiagnose.h"
#include "platform/qt/QtPlatform.h"
#include "views/qt/Export.h"
#endif

namespace {

#if defined(KORVELIN_CLI_GUI) || defined(KORVELIN_CLI_GRAFIKHELFER)
#define KORVELIN_CLI_ZEICHNET
#endif

#ifdef KORVELIN_CLI_GUI
const char* const kQtVersion = QT_VERSION_STR;
#elif defined(KORVELIN_QT_VERSION)
const char* const kQtVersion = KORVELIN_QT_VERSION;
#else
const char* const kQtVersion = nullptr;
#endif

#ifdef KORVELIN_CLI_GRAFIKHELFER
// A command that draws goes on in korvelin-cli-grafik, beside this program
// in the build folder, under lib/…/korvelin/ when installed; it parses the
// same arguments again. Returns only when it cannot be started.
int GrafikHelferStarten(char** argv)
{
    char selbst[4096];
    const ssize_t n = readlink("/proc/self/exe", selbst, sizeof selbst - 1);
    std::string ordner = n > 0 ? std::string(selbst, static_cast<size_t>(n)) : std::string(argv[0]);
    ordner = ordner.substr(0, ordner.find_last_of('/') + 1);
    std::string helfer = ordner + "korvelin-cli-grafik";
    if (access(helfer.c_str(), X_OK) != 0)
        helfer = ordner + KORVELIN_CLI_GRAFIKHELFER;
    std::fflush(stdout);
    execv(helfer.c_str(), argv);
    const int err = errno;
    std::fprintf(stderr, "Korvelin: Das Zeichenprogramm %s kann nicht gestartet werden: %s.\n",
        helfer.c_str(), Fehlertext(err).c_str());
    return kAusgangAbgelehnt;
}
#endif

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

#endif

#ifdef KORVELIN_CLI_ZEICHNET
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
        liste += liste.empty() ? "" : (e == *(endungen.end() - 1) ? " oder " : ", ");
        liste += std::string(".") + e;
    }
    return "»" + pfad + "« endet nicht auf " + liste;
}
#endif

// What run writes besides its report.
struct Zeichnungen {
    std::string grafik, pdf;
};

CLI::App* LaufAnmelden(CLI::App& app, LaufOptionen& lauf, Zeichnungen& z)
{
    CLI::App* run
        = app.add_subcommand("run", "Run the test of a document file and write its report to stdout");
    run->add_option("FILE.kor", lauf.datei, "Document file of the test (- for stdin)")->required();
    run->add_flag("--detail", lauf.detail, "Results in detail (\"Ergebnisse im Detail\")");
    run->add_option("--messwerte", lauf.messwerte,
        "Measured-values file for the graph (header line, then time and pressure per line; - for stdin)");
    run->add_flag("--aus", lauf.aus, "Write the report to aus.txt in the current directory");
#ifdef KORVELIN_CLI_ZEICHNET
    run->add_option("--graph", z.grafik, "Write the graph page as PNG, SVG or PDF")
        ->check(CLI::Validator(
            [](std::string& p) {
                return EndungPruefen(p, { "png", "svg", "pdf" });
            },
            "OUT.png|OUT.svg|OUT.pdf"));
    run->add_option("--pdf", z.pdf, "Write the report as printed pages to a PDF file (- for stdout)")
        ->check(CLI::Validator(
            [](std::string& p) { return p == "-" ? std::string() : EndungPruefen(p, { "pdf" }); },
            "OUT.pdf|-"));
#else
    (void)z;
#endif
    return run;
}

int Laufen(LaufOptionen& lauf, const Zeichnungen& z, Messages& messages, int argc, char** argv)
{
    std::FILE* bericht = stdout;
#ifdef KORVELIN_CLI_GRAFIKHELFER
    if (!z.grafik.empty() || !z.pdf.empty())
        return GrafikHelferStarten(argv);
#elif defined(KORVELIN_CLI_GUI)
    std::unique_ptr<QGuiApplication> qt;
    if (!z.grafik.empty() || !z.pdf.empty()) {
        qt = GrafikAnwendung(argc, argv);
        const std::string grafik = AusgabeDatei(z.grafik), pdf = AusgabeDatei(z.pdf);
        lauf.danach = [=](const CKorvelinDoc& doc, Messages& m) { return Exportieren(doc, m, grafik, pdf); };
        // The printed pages on stdout take the report's place.
        if (ZurStandardausgabe(z.pdf) || ZurStandardausgabe(z.grafik))
            bericht = nullptr;
    }
#endif
    (void)z, (void)argc, (void)argv;
    return LaufBefehl(lauf, messages, bericht);
}

int Diagnostizieren(DiagnoseAufruf& diagnose, Messages& messages, int argc, char** argv)
{
#ifdef KORVELIN_CLI_GRAFIKHELFER
    if (!diagnose.grafik.empty())
        return GrafikHelferStarten(argv);
#elif defined(KORVELIN_CLI_GUI)
    std::unique_ptr<QGuiApplication> qt;
    if (!diagnose.grafik.empty()) {
        qt = GrafikAnwendung(argc, argv);
        diagnose.bild
            = [](const CKorvelinDoc& doc, const Diagnose& d, const std::string& pfad, std::string& fehler) {
                  return DiagnoseExportieren(d, doc.m_strTitel, pfad, fehler);
              };
    }
#endif
    (void)argc, (void)argv;
    return DiagnoseBefehl(diagnose, messages, stdout);
}

int Hauptprogramm(int argc, char** argv)
{
    CLI::App app { "Simulates a stored pulse test without a window and exchanges its input as JSON.",
        "korvelin-cli" };
    app.require_subcommand(1);
    app.set_version_flag("--version", Versionstext("korvelin-cli", kQtVersion), "Version and libraries");
    app.failure_message(AufrufFehlerText);

    LaufOptionen lauf;
    Zeichnungen zeichnungen;
    CLI::App* run = LaufAnmelden(app, lauf, zeichnungen);

    std::string exportDatei;
    CLI::App* exp
        = app.add_subcommand("export", "Write the stored input of a document file as JSON to stdout");
    exp->add_option("FILE.kor", exportDatei, "Document file (- for stdin)")->required();

    std::string importJson, importKor;
    CLI::App* imp = app.add_subcommand("import", "Write a document file from the input in a JSON file");
    imp->add_option("FILE.json", importJson, "JSON file with the stored input (- for stdin)")->required();
    imp->add_option("OUT.kor", importKor, "Document file to write (- for stdout)")->required();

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
    if (*run)
        return Laufen(lauf, zeichnungen, messages, argc, argv);
    if (*diag)
        return Diagnostizieren(diagnose, messages, argc, argv);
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
    // the program with a message and status 1 rather than an abort. Only
    // Programmfehler carries a German text; a library's own (English) text
    // is not shown.
    try {
        return Hauptprogramm(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("Korvelin: Zu wenig Speicher, um den Befehl auszuführen.\n", stderr);
    } catch (const Programmfehler& e) {
        std::fprintf(stderr, "Korvelin: Interner Fehler: %s\n", e.what());
    } catch (...) {
        std::fputs(
            "Korvelin: Unerwarteter Fehler in einer Bibliothek; der Befehl wurde abgebrochen.\n", stderr);
    }
    return kAusgangAbgelehnt;
}
