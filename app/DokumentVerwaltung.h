#pragma once
// What the framework does around the document: opening (from the menu, the
// recent-file list, the command line or a drop), saving, "Speichern unter",
// the question before a modified document is closed, and the exports (graph,
// report, pulse analysis, diagnostic) through one helper. Registers its
// commands with the frame.
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

class AssistentNeuerTest;
class BefehlsVerteiler;
class CKorvelinDoc;
class Dateiauswahl;
class LetzteDateien;
class QWidget;

class DokumentVerwaltung {
public:
    DokumentVerwaltung(CKorvelinDoc& doc, LetzteDateien& letzte, Dateiauswahl& auswahl);

    // Parent window of the file dialogs.
    void SetFenster(QWidget* fenster) { m_pFenster = fenster; }
    void SetDateiauswahl(Dateiauswahl& auswahl) { m_pAuswahl = &auswahl; }
    void BefehleEinrichten(BefehlsVerteiler& befehle);

    // Asks "Änderungen in <title> speichern?" when the document is modified
    // and saves on Yes; true when the document may be closed or replaced.
    bool SaveModified();
    // Saves to pfad; an empty path asks for a name first.
    bool DoSave(const QString& pfad);
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnFileOpen();
    // Opens a file into the document: the document's loading, which ends in
    // the input dialog, then every view's initial update. False when it was
    // refused (the loading has said why).
    bool OpenDocumentFile(const QString& pfad);
    // The same for a name as bytes (the command line's), which need not be
    // valid text in any encoding.
    bool DateiOeffnen(const std::string& pfad);
    void OnOpenRecentFile(int index);
    void OnGrafikExportieren();
    void OnBerichtExportieren();
    void OnPulsanalyseExportieren();
    void OnDiagnoseExportieren();
    // "Neuer Test aus Meßdaten…": after the question for a modified
    // document, the gauge file, then the assistant; on "Fertig" the document
    // holds the new, fitted test, without a file yet.
    void OnNeuerTestAusMessdaten();
    // Shows the assistant (exec() unless replaced by a test).
    std::function<int(AssistentNeuerTest&)> assistentZeigen;
    // Chooses the gauge file (the file dialog unless replaced by a test).
    std::function<std::string()> messdatenWaehlen;
    // One export: asks for a name under the filters (the document's name
    // with endung offered), writes under the name's bytes, and says why when
    // that failed or memory ran out. A writer that fails without a reason
    // (nothing to export any more) says nothing.
    void Exportieren(const QString& titel, const QStringList& filter, const QString& endung,
        const std::function<bool(const std::string& pfad, std::string& fehler)>& schreiben);

    // After a document was opened: the views' initial update. gerechnet
    // tells whether the input dialog of the loading ended in a run.
    std::function<void(bool gerechnet)> geoeffnet;
    // The path, the title or the recent-file list changed.
    std::function<void()> geaendert;

private:
    enum class Oeffnung { Geoeffnet, Abgebrochen, Fehlgeschlagen };
    Oeffnung Oeffnen(const std::string& pfad);
    // Saves under the name's bytes and puts it into the recent-file list.
    bool Speichern(const std::string& pfad);
    QString Vorschlag(const QString& endung) const;
    void Gemeldet();

    CKorvelinDoc& m_doc;
    LetzteDateien& m_letzte;
    Dateiauswahl* m_pAuswahl;
    QWidget* m_pFenster = nullptr;
};
