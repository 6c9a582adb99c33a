/*
 * Looks for the help file in a list of directories and hands its absolute path to xdg-open through
 * a replaceable starter function; a failed search and a failed start end in the same notice.
 */
#include "app/Hilfe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "platform/Messages.h"

Hilfe::Hilfe()
{
    m_verzeichnisse = { QCoreApplication::applicationDirPath(), QDir::currentPath() };
    m_starter = [](const QString& programm, const QStringList& argumente) {
        return QProcess::startDetached(programm, argumente);
    };
}

QString Hilfe::Suchen() const
{
    const QString name = QString::fromLatin1(kDatei);
    const QStringList verzeichnisse = m_verzeichnisse.isEmpty()
        ? QStringList { QCoreApplication::applicationDirPath(), QDir::currentPath() }
        : m_verzeichnisse;
    for (const QString& verzeichnis : verzeichnisse) {
        if (verzeichnis.isEmpty())
            continue;
        const QDir dir(verzeichnis);
        // The exact name is tried first, so the directory is listed only when that fails. isFile
        // also passes over a directory of that name.
        const QFileInfo genau(dir.filePath(name));
        if (genau.isFile())
            return genau.absoluteFilePath();
        // Help files copied from elsewhere often come in lower case.
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files))
            if (f.fileName().compare(name, Qt::CaseInsensitive) == 0)
                return f.absoluteFilePath();
    }
    return {};
}

void Hilfe::Aufrufen(Messages& messages) const
{
    const QString datei = Suchen();
    // Tested from left to right: an empty starter is caught before the call, which would throw.
    // Success means that xdg-open was started, not that a viewer appeared.
    if (datei.isEmpty() || !m_starter || !m_starter(QStringLiteral("xdg-open"), { datei }))
        messages.Notice(kNichtGefunden);
}
