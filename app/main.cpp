#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <string>

#include "app/Anwendungsname.h"
#include "app/CKorvelinApp.h"
#include "app/Symbole.h"
#include "platform/Versionen.h"
#include "platform/qt/QtPlatform.h"

namespace {
bool DruckAufruf(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--print" || a == "-print" || a == "--print-to" || a == "-print-to"
            || a.startsWith("--print-to=") || a.startsWith("-print-to="))
            return true;
    }
    return false;
}

// --help and --version need no display: they are answered before Qt looks
// for its platform. 0 for --help, 1 for --version, -1 for neither.
int Auskunft(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string a(argv[i]);
        if (a == "--help" || a == "-h")
            return 0;
        if (a == "--version")
            return 1;
    }
    return -1;
}
} // namespace

int main(int argc, char* argv[])
{
    if (const int frage = Auskunft(argc, argv); frage >= 0) {
        // A core application (no platform) names the program in the usage.
        QCoreApplication kern(argc, argv);
        const std::string text = frage == 0 ? CKorvelinApp::Aufruf().toStdString()
                                            : Versionstext("korvelin", QT_VERSION_STR) + "\n";
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // A print from the command line shows no window, so it needs no display:
    // where there is none (a cron job, a remote shell) it runs offscreen.
    if (DruckAufruf(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    KorvelinNumerischesGebietsschema();
    AnwendungBenennen();
    QApplication::setWindowIcon(ProgrammIcon());

    // The program speaks German: Qt's own buttons and dialogs too.
    QTranslator qtTexte;
    if (qtTexte.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexte);

    QStringList argumente = QCoreApplication::arguments();
    argumente.removeFirst();
    CKorvelinApp::Befehlszeile bz;
    QString fehler;
    if (!CKorvelinApp::BefehlszeileLesen(argumente, bz, fehler)) {
        std::fprintf(stderr, "korvelin: %s\n%s", fehler.toLocal8Bit().constData(),
            CKorvelinApp::Aufruf().toLocal8Bit().constData());
        return 2;
    }

    CKorvelinApp app;
    if (!app.InitInstance(bz))
        return app.ExitCode();
    return anwendung.exec();
}
