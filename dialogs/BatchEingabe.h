#pragma once
// The input dialog of a run without a window (the batch program, a print
// from the command line): it confirms the loaded data as OK in the window
// would, after setting what the command line asks for.
#include <string>

#include "core/DlgInputDaten.h"
#include "platform/Messages.h"

class BatchEingabe : public InputDialog {
public:
    explicit BatchEingabe(Messages& messages)
        : m_messages(messages)
    {
    }

    // "Ergebnisse im Detail" ticked before OK.
    void SetDetail(bool detail) { m_bDetail = detail; }
    // A measured-values file read with "Meßwertdatei öffnen" before OK; the
    // path as the file dialog hands it over (absolute).
    void SetMesswertdatei(const std::string& pfad) { m_strMesswertdatei = pfad; }

    bool DoModal(DlgInputDaten& daten) override;
    // A refused input gets its schedule back as it was (EingabeBestaetigen).
    bool SchemaUnveraendertBeiAbbruch() const override { return true; }

    bool WurdeGezeigt() const { return m_bGezeigt; }
    // OK refused the data (its message has been shown).
    bool Abgelehnt() const { return m_bAbgelehnt; }
    // After the document file was loaded: true when its input was confirmed
    // and the run took place (gerechnet: the document told its views). A
    // file without input, which opens no dialog, is reported here; a refusal
    // has been reported by OK's own message; wozu ends the message on a file
    // without input ("es gibt keine Eingabe zu rechnen").
    bool Gerechnet(const std::string& datei, bool gerechnet, const char* wozu = "zu rechnen");

private:
    Messages& m_messages;
    bool m_bDetail = false;
    std::string m_strMesswertdatei;
    bool m_bGezeigt = false;
    bool m_bAbgelehnt = false;
};
