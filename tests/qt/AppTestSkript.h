#pragma once
// Scripted stand-ins for the window tests of the shell: message boxes, the
// input dialog, the file dialogs and the modal runner answer from a script,
// so that nothing waits on a window. Every message is recorded.
#include <QDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <string>
#include <vector>

#include "app/CKorvelinApp.h"
#include "app/Dateiauswahl.h"
#include "core/DlgInputDaten.h"
#include "platform/Messages.h"
#include "support/ScriptedInputDialog.h"

// The messages of a scripted start: every text is recorded, questions take
// the scripted Yes/No/Cancel answers in order (Cancel, noted, when none is left).
class AppMeldungen : public Messages {
public:
    void Notice(const std::string& text) override { texte.push_back(text); }
    bool Question(const std::string& text) override
    {
        const Answer a = QuestionYesNoCancel(text);
        return a == Answer::Yes;
    }
    Answer QuestionYesNoCancel(const std::string& text) override
    {
        texte.push_back(text);
        fragen.push_back(text);
        if (antworten.empty()) {
            unerwartet.push_back(text);
            return Answer::Cancel;
        }
        const Answer a = antworten.front();
        antworten.pop_front();
        return a;
    }

    std::vector<std::string> texte;
    std::vector<std::string> fragen;
    std::vector<std::string> unerwartet; // questions without a scripted answer
    std::deque<Answer> antworten;
};

class SkriptAuswahl : public Dateiauswahl {
public:
    QString Oeffnen(QWidget*) override { return Naechste(); }
    QString SpeichernUnter(QWidget*, const QString& vorschlag) override
    {
        vorschlaege << vorschlag;
        return Naechste();
    }
    QString Exportieren(
        QWidget*, const QString&, const QStringList& filter, const QString& vorschlag) override
    {
        vorschlaege << vorschlag;
        filterListe = filter;
        return Naechste();
    }
    QStringList pfade; // answers in order; empty string: cancelled
    QStringList vorschlaege; // the names offered
    QStringList filterListe;
    int aufrufe = 0;

private:
    QString Naechste()
    {
        ++aufrufe;
        return pfade.isEmpty() ? QString() : pfade.takeFirst();
    }
};

// One program start with scripted dialogs.
struct SkriptStart {
    SkriptStart()
    {
        app.SetMessages(meldungen);
        app.SetInputDialog(&eingabe);
        app.SetDateiauswahl(auswahl);
        app.SetDialogAusfuehrer([this](QDialog& d) {
            dialoge << d.objectName() + QLatin1Char('|') + d.windowTitle();
            return int(QDialog::Accepted);
        });
    }
    AppMeldungen meldungen;
    ScriptedInputDialog eingabe;
    SkriptAuswahl auswahl;
    QStringList dialoge;
    CKorvelinApp app;
};
