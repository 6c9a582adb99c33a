#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

#include "app/CKorvelinApp.h"
#include "app/Symbole.h"
#include "platform/qt/QtPlatform.h"

int main(int argc, char* argv[])
{
    QApplication anwendung(argc, argv);
    KorvelinNumerischesGebietsschema();
    QCoreApplication::setOrganizationName(QString::fromUtf8(CKorvelinApp::kOrganisation));
    QCoreApplication::setApplicationName(QString::fromUtf8(CKorvelinApp::kAnwendung));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Korvelin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("korvelin"));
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
