#pragma once
// The list of recently opened documents, newest first, kept in the program's
// settings under "Recent File List" as File1 to File4.
#include <QString>
#include <QStringList>

class QSettings;

class LetzteDateien {
public:
    explicit LetzteDateien(QSettings& einstellungen, int groesse = 4);

    // Reads the list from the settings.
    void Laden();
    // Puts a path at the top; an entry of the same file moves up, and beyond
    // the size the oldest drops out. The settings are written at once.
    void Hinzufuegen(const QString& pfad);
    void Entfernen(int index);

    const QStringList& Eintraege() const { return m_eintraege; }
    int Groesse() const { return m_groesse; }

    // The menu text of entry index (from 0): "&1 name" with the path
    // shortened; a file in the current directory shows its name only.
    static QString Menuetext(int index, const QString& pfad);

private:
    void Schreiben();

    QSettings& m_einstellungen;
    int m_groesse;
    QStringList m_eintraege;
};
