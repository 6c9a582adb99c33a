#pragma once
// The application: settings and the recent-file list, the one document with
// its frame, the command line, the About box and the printer set-up.
// Message boxes, the input dialog, the file dialogs and modal dialogs can be
// replaced before InitInstance, so that tests never wait on a window.
#include <QSettings>
#include <QString>
#include <functional>
#include <memory>

#include "app/LetzteDateien.h"

class BatchEingabe;
class CKorvelinDoc;
class CMainFrame;
class Dateiauswahl;
class DokumentVerwaltung;
class InputDialog;
class Messages;
class QDialog;
#include <QStringList>

class CKorvelinApp {
public:
    static constexpr const char* kOrganisation = "Local AppWizard-Generated Applications";
    static constexpr const char* kAnwendung = "Korvelin";

    struct Befehlszeile {
        QString datei; // document to open, empty for a new one
        bool drucken = false;
        QString drucker; // empty: the default printer
    };
    // Reads the arguments (without the program name): [--print | --print-to
    // PRINTER] [FILE]. False, with the reason, for a wrong call.
    static bool BefehlszeileLesen(const QStringList& argumente, Befehlszeile& bz, QString& fehler);
    static QString Aufruf();

    CKorvelinApp();
    ~CKorvelinApp();

    void SetMessages(Messages& messages) { m_pMessages = &messages; }
    // nullptr: the window's input dialog.
    void SetInputDialog(InputDialog* dialog) { m_pInputDialog = dialog; }
    void SetDateiauswahl(Dateiauswahl& auswahl);
    // Runs a modal dialog (About, printer set-up); default QDialog::exec.
    using DialogAusfuehrer = std::function<int(QDialog&)>;
    void SetDialogAusfuehrer(DialogAusfuehrer ausfuehrer) { m_dialog = std::move(ausfuehrer); }

    // Start: settings, document and frame, the command line, the window.
    // False when the program is to end now (see ExitCode). A print asked for
    // on the command line shows no window: its notices go to stderr (unless
    // SetMessages replaced them), the input is confirmed as korvelin-cli run
    // does, and the program ends once the job is handed to the printer
    // (exit status 0), or after the message that refused it (1).
    bool InitInstance(const Befehlszeile& bz);
    // Prints into this PDF file instead of a printer (for tests).
    void SetDruckdatei(const QString& pdf) { m_strDruckdatei = pdf; }
    int ExitCode() const { return m_nExitCode; }

    void OnAppAbout();
    void OnFilePrintSetup();

    QSettings& Einstellungen() { return m_einstellungen; }
    LetzteDateien& Letzte() { return m_letzte; }
    CKorvelinDoc& Dokument() { return *m_pDoc; }
    CMainFrame& Rahmen() { return *m_pFrame; }
    DokumentVerwaltung& Verwaltung() { return *m_pVerwaltung; }

private:
    bool DruckerWaehlen(const Befehlszeile& bz);
    bool Drucken(const Befehlszeile& bz);
    void NachOeffnen(bool gerechnet);
    void VerwaltungEinrichten();
    void FensterZeigen();

    QSettings m_einstellungen;
    LetzteDateien m_letzte;
    std::unique_ptr<Messages> m_pFensterMeldungen;
    std::unique_ptr<Messages> m_pStderrMeldungen;
    Messages* m_pMessages = nullptr;
    std::unique_ptr<InputDialog> m_pEingabe;
    InputDialog* m_pInputDialog = nullptr;
    std::unique_ptr<BatchEingabe> m_pBatch;
    QString m_strDruckdatei;
    bool m_bGerechnet = false;
    std::unique_ptr<Dateiauswahl> m_pQtAuswahl;
    Dateiauswahl* m_pAuswahl = nullptr;
    DialogAusfuehrer m_dialog;
    int m_nExitCode = 0;

    // Declared after what they use: the frame and its views go first.
    std::unique_ptr<CKorvelinDoc> m_pDoc;
    std::unique_ptr<DokumentVerwaltung> m_pVerwaltung;
    std::unique_ptr<CMainFrame> m_pFrame;
};
