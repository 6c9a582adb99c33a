#pragma once
// The help command: finds the help file "KORVELIN.HLP" beside the program or
// in the current directory and hands it to the desktop's viewer. The viewer
// is started with an argument list, never through a shell.
#include <QString>
#include <QStringList>
#include <functional>

class Messages;

class Hilfe {
public:
    // Starts a program detached; true when it could be started.
    using Starter = std::function<bool(const QString& programm, const QStringList& argumente)>;

    static constexpr const char* kDatei = "KORVELIN.HLP";
    // "gefundeb": spelled as the program has always shown it; do not correct.
    static constexpr const char* kNichtGefunden = "Onlinehilfe nicht gefundeb!";

    Hilfe();

    // Directories searched, in order. Unless set, the program's directory
    // and then the current directory at the time of the command.
    void SetVerzeichnisse(const QStringList& verzeichnisse) { m_verzeichnisse = verzeichnisse; }
    void SetStarter(Starter starter) { m_starter = std::move(starter); }

    // The help file in the first directory that holds it (the name compared
    // without regard to case); empty when there is none.
    QString Suchen() const;
    // Shows the help; a missing file or a viewer that cannot be started gives
    // the message "Onlinehilfe nicht gefundeb!".
    void Aufrufen(Messages& messages) const;

private:
    QStringList m_verzeichnisse;
    Starter m_starter;
};
