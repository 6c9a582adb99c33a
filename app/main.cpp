/*
 * Starts Qt, reads the command line and hands over to CKorvelinApp, whose InitInstance decides
 * whether the event loop runs at all. Platform, locale and translator are set up first, so help
 * and error texts come after them. The exit code is 0 for help, 2 for a command line that cannot
 * be read, otherwise that of the app or the event loop.
 */
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

#include "app/Anwendungsname.h"
#include "app/CKorvelinApp.h"
#include "app/Symbole.h"
#include "platform/qt/QtPlatform.h"

namespace {
// Reads argv itself because no QApplication exists yet; i starts at 1 to pass over the program
// name.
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
} // namespace

int main(int argc, char* argv[])
{
    // A print from the command line shows no window, so it needs no display:
    // where there is none (a cron job, a remote shell) it runs offscreen.
    if (DruckAufruf(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication picks its platform plugin here, so QT_QPA_PLATFORM must be set before; on Unix
    // it also sets the C locale from the environment, so locale changes have to follow it.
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
    if (argumente.contains(QStringLiteral("--help")) || argumente.contains(QStringLiteral("-h"))) {
        std::fputs(CKorvelinApp::Aufruf().toLocal8Bit().constData(), stdout);
        return 0;
    }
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
