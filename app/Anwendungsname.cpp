/*
 * Hands the program's names to Qt's static setters, which need no application object yet; the
 * first two come from CKorvelinApp's constants.
 */
#include "app/Anwendungsname.h"

#include <QGuiApplication>

#include "app/CKorvelinApp.h"

void AnwendungBenennen()
{
    QCoreApplication::setOrganizationName(QString::fromUtf8(CKorvelinApp::kOrganisation));
    QCoreApplication::setApplicationName(QString::fromUtf8(CKorvelinApp::kAnwendung));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("korvelin"));
}
