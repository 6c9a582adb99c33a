/*
 * Keeps a bounded list of paths without duplicates and mirrors it to numbered settings keys. Laden
 * fills the list; Hinzufuegen and Entfernen change it and then rewrite the whole group through
 * Schreiben. Menuetext uses none of that state and only formats a path for display.
 */
#include "app/LetzteDateien.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString kGruppe = QStringLiteral("Recent File List");
constexpr int kAnzeigelaenge = 30;

QString Schluessel(int i)
{
    // Keys count from 1 while the list counts from 0: index 0 is stored as File1.
    return QStringLiteral("File%1").arg(i + 1);
}

QString Vollstaendig(const QString& pfad)
{
    // Relative parts, "." and ".." are resolved so that different spellings of one path compare
    // equal; symbolic links are not followed.
    return QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
}

// Keeps the last path components that fit: "/.../dir/name".
QString Kuerzen(const QString& pfad)
{
    if (pfad.size() <= kAnzeigelaenge)
        return pfad;
    const QStringList teile = pfad.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (teile.isEmpty())
        return pfad;
    QString ende = teile.last();
    for (int i = teile.size() - 2; i >= 0; --i) {
        const QString laenger = teile[i] + QLatin1Char('/') + ende;
        // The 5 is the length of "/.../". "/home/daten/projekte/bohrung/test.dat" has 37
        // characters: "projekte/bohrung/test.dat" is 25 long and just fits with 25 + 5 = 30,
        // adding "daten/" would make 36. The last component is kept whole even if it is too long
        // by itself.
        if (laenger.size() + 5 > kAnzeigelaenge)
            break;
        ende = laenger;
    }
    return QStringLiteral("/.../") + ende;
}
} // namespace

LetzteDateien::LetzteDateien(QSettings& einstellungen, int groesse)
    : m_einstellungen(einstellungen)
    , m_groesse(groesse)
{
}

void LetzteDateien::Laden()
{
    m_eintraege.clear();
    m_einstellungen.beginGroup(kGruppe);
    for (int i = 0; i < m_groesse; ++i) {
        const QString pfad = m_einstellungen.value(Schluessel(i)).toString();
        // Gaps and repeated entries in the settings are skipped, so the list stays compact.
        if (!pfad.isEmpty() && !m_eintraege.contains(pfad))
            m_eintraege.append(pfad);
    }
    m_einstellungen.endGroup();
}

void LetzteDateien::Hinzufuegen(const QString& pfad)
{
    const QString voll = Vollstaendig(pfad);
    m_eintraege.removeAll(voll);
    m_eintraege.prepend(voll);
    while (m_eintraege.size() > m_groesse)
        m_eintraege.removeLast();
    Schreiben();
}

void LetzteDateien::Entfernen(int index)
{
    if (index < 0 || index >= m_eintraege.size())
        return;
    m_eintraege.removeAt(index);
    Schreiben();
}

void LetzteDateien::Schreiben()
{
    m_einstellungen.beginGroup(kGruppe);
    for (int i = 0; i < m_groesse; ++i) {
        // Keys beyond the list's end are removed; otherwise dropped entries would return at the
        // next Laden.
        if (i < m_eintraege.size())
            m_einstellungen.setValue(Schluessel(i), m_eintraege[i]);
        else
            m_einstellungen.remove(Schluessel(i));
    }
    m_einstellungen.endGroup();
    m_einstellungen.sync();
}

QString LetzteDateien::Menuetext(int index, const QString& pfad)
{
    const QFileInfo info(pfad);
    const QString name = QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(QDir::currentPath())
        ? info.fileName()
        : Kuerzen(pfad);
    QString text = name;
    // A doubled "&" is shown as a character instead of marking a shortcut key.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(text);
}
