#include "app/CKorvelinApp.h"

#include <QCommandLineParser>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <cstdio>

#include "app/Ansichten.h"
#include "app/Befehlsliste.h"
#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/Dateiauswahl.h"
#include "app/DokumentVerwaltung.h"
#include "core/CKorvelinDoc.h"
#include "dialogs/BatchEingabe.h"
#include "dialogs/qt/QtInputDialog.h"
#include "messdaten/qt/DlgMesswerteImport.h"
#include "platform/Format.h"
#include "platform/StderrMessages.h"
#include "platform/qt/QtLaufAusfuehrung.h"
#include "platform/qt/QtMessages.h"

using namespace Befehl;

namespace {

// The bytes of a command-line argument as the process got them. Qt's
// arguments are strings in the locale's encoding, where a file name that is
// no valid text there has lost its bytes; the kernel keeps them.
std::string ArgumentBytes(const QString& argument)
{
    std::FILE* f = std::fopen("/proc/self/cmdline", "rb");
    std::string alle;
    if (f) {
        char b[4096];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, f)) > 0)
            alle.append(b, n);
        std::fclose(f);
    }
    // Past the program's own name, the first argument that reads as this one.
    size_t anfang = alle.find('\0');
    while (anfang != std::string::npos && anfang + 1 < alle.size()) {
        const size_t ende = alle.find('\0', anfang + 1);
        std::string a
            = alle.substr(anfang + 1, ende == std::string::npos ? std::string::npos : ende - anfang - 1);
        if (QFile::decodeName(QByteArray::fromStdString(a)) == argument)
            return a;
        anfang = ende;
    }
    return QFile::encodeName(argument).toStdString();
}

} // namespace

namespace {
void OptionenEinrichten(QCommandLineParser& parser)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(
        { QStringLiteral("print"), QStringLiteral("Druckt die Ergebnisse auf dem Standarddrucker.") });
    parser.addOption({ QStringLiteral("print-to"), QStringLiteral("Druckt die Ergebnisse auf DRUCKER."),
        QStringLiteral("DRUCKER") });
    parser.addPositionalArgument(
        QStringLiteral("datei"), QStringLiteral("Das Dokument (*.kor)."), QStringLiteral("[DATEI.kor]"));
}
} // namespace

bool CKorvelinApp::BefehlszeileLesen(const QStringList& argumente, Befehlszeile& bz, QString& fehler)
{
    QCommandLineParser parser;
    OptionenEinrichten(parser);
    if (!parser.parse(QStringList { QStringLiteral("korvelin") } + argumente)) {
        fehler = parser.errorText();
        return false;
    }
    const QStringList dateien = parser.positionalArguments();
    if (dateien.size() > 1) {
        fehler = QStringLiteral("Nur eine Datei kann geöffnet werden.");
        return false;
    }
    bz = Befehlszeile {};
    bz.datei = dateien.value(0);
    bz.drucken = parser.isSet(QStringLiteral("print")) || parser.isSet(QStringLiteral("print-to"));
    bz.drucker = parser.value(QStringLiteral("print-to"));
    if (bz.drucken && bz.datei.isEmpty()) {
        fehler = QStringLiteral("Zum Drucken fehlt die Datei.");
        return false;
    }
    return true;
}

QString CKorvelinApp::Aufruf()
{
    QCommandLineParser parser;
    OptionenEinrichten(parser);
    return parser.helpText();
}

CKorvelinApp::CKorvelinApp()
    : m_einstellungen(QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf8(kOrganisation),
        QString::fromUtf8(kAnwendung))
    , m_letzte(m_einstellungen, kLetzteDateien)
    , m_dialog([](QDialog& d) { return d.exec(); })
{
    m_pFensterMeldungen = std::make_unique<QtMessages>();
    m_pMessages = m_pFensterMeldungen.get();
    // The gauge import remembers the last folder among the settings.
    DlgMesswerteImport::s_einstellungen = &m_einstellungen;
    m_pQtAuswahl = std::make_unique<QtDateiauswahl>();
    m_pAuswahl = m_pQtAuswahl.get();
}

CKorvelinApp::~CKorvelinApp()
{
    DlgMesswerteImport::s_einstellungen = nullptr;
}

void CKorvelinApp::SetDateiauswahl(Dateiauswahl& auswahl)
{
    m_pAuswahl = &auswahl;
    if (m_pVerwaltung)
        m_pVerwaltung->SetDateiauswahl(auswahl);
}

bool CKorvelinApp::InitInstance(const Befehlszeile& bz)
{
    m_nExitCode = 1;
    m_bGerechnet = false;
    // A print from the command line has nobody at the screen: what a message
    // box would say goes to stderr.
    const bool ohneFenster = bz.drucken;
    if (ohneFenster && m_pMessages == m_pFensterMeldungen.get()) {
        m_pStderrMeldungen = std::make_unique<StderrMessages>();
        m_pMessages = m_pStderrMeldungen.get();
    }
    // Settings and the list of recent files.
    m_letzte.Laden();

    // The document with its frame and first view.
    m_pDoc = std::make_unique<CKorvelinDoc>(*m_pMessages);
    m_pFrame = std::make_unique<CMainFrame>(*m_pDoc);
    if (!m_pFrame->OnCreate())
        return false;
    if (ohneFenster) {
        // The input is confirmed as OK would, without a dialog; the run
        // stays on this thread, without a progress window.
        m_pBatch = std::make_unique<BatchEingabe>(*m_pMessages);
        m_pDoc->SetInputDialog(m_pBatch.get());
    } else {
        // Runs on a worker thread, with a progress dialog when they take long.
        static QtLaufAusfuehrung laufAusfuehrung;
        m_pDoc->SetLaufAusfuehrung(&laufAusfuehrung);
        if (!m_pInputDialog) {
            auto eingabe = std::make_unique<QtInputDialog>(*m_pMessages, m_pFrame.get());
            eingabe->m_dokumentordner = [this] {
                const std::string& pfad = m_pDoc->GetPathName();
                return pfad.empty() ? std::string()
                                    : QFileInfo(QString::fromStdString(pfad)).absolutePath().toStdString();
            };
            m_pEingabe = std::move(eingabe);
            m_pInputDialog = m_pEingabe.get();
        }
        m_pDoc->SetInputDialog(m_pInputDialog);
    }
    VerwaltungEinrichten();
    m_pFrame->LetzteDateienAnzeigen(m_letzte.Eintraege());

    // A printer that is not there is reported before any work is done.
    if (bz.drucken && !DruckerWaehlen(bz))
        return false;

    // The command line: a new document, or the named file.
    if (bz.datei.isEmpty()) {
        if (!m_pDoc->OnNewDocument())
            return false;
    } else if (!m_pVerwaltung->DateiOeffnen(ArgumentBytes(bz.datei))) {
        return false;
    }
    m_pFrame->TitelAktualisieren();
    m_pFrame->BefehleAktualisieren();
    if (bz.drucken) {
        if (m_pBatch->Gerechnet(ArgumentBytes(bz.datei), m_bGerechnet))
            m_nExitCode = Drucken(bz) ? 0 : 1;
        return false;
    }

    FensterZeigen();
    m_nExitCode = 0;
    return true;
}

// The document's handling (open, save, export) and the frame's commands
// and hooks around it.
void CKorvelinApp::VerwaltungEinrichten()
{
    m_pVerwaltung = std::make_unique<DokumentVerwaltung>(*m_pDoc, m_letzte, *m_pAuswahl);
    m_pVerwaltung->SetFenster(m_pFrame.get());
    m_pVerwaltung->geoeffnet = [this](bool gerechnet) { NachOeffnen(gerechnet); };
    m_pVerwaltung->geaendert = [this] {
        m_pFrame->TitelAktualisieren();
        m_pFrame->LetzteDateienAnzeigen(m_letzte.Eintraege());
    };
    BefehlsVerteiler& befehle = m_pFrame->Befehle();
    befehle.SetMessages(m_pMessages);
    m_pVerwaltung->BefehleEinrichten(befehle);
    befehle.Behandeln(ID_APP_ABOUT, [this] { OnAppAbout(); });
    befehle.Behandeln(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    m_pFrame->schliessenErlaubt = [this] { return m_pVerwaltung->SaveModified(); };
    m_pFrame->dateiFallengelassen = [this](const QString& pfad) {
        m_pVerwaltung->OpenDocumentFile(pfad);
        m_pFrame->BefehleAktualisieren();
    };
}

// The last size and place, or most of the screen on the first start.
void CKorvelinApp::FensterZeigen()
{
    if (!m_pFrame->restoreGeometry(
            m_einstellungen.value(QStringLiteral("Fenster/Geometrie")).toByteArray())) {
        const QRect frei = m_pFrame->screen()->availableGeometry();
        m_pFrame->resize(frei.width() * 3 / 4, frei.height() * 4 / 5);
        m_pFrame->move(frei.center() - m_pFrame->rect().center());
    }
    m_pFrame->geometrieSichern
        = [this] { m_einstellungen.setValue(QStringLiteral("Fenster/Geometrie"), m_pFrame->saveGeometry()); };
    m_pFrame->show();
}

void CKorvelinApp::NachOeffnen(bool gerechnet)
{
    m_bGerechnet = gerechnet;
    m_pFrame->Umschalter().InitialUpdateAlle();
    // A graph view that already took the new results (it painted while a
    // message of the run was shown) has just been reset by its initial
    // update; let it scale them again on its next paint.
    if (gerechnet) {
        m_pDoc->m_bNeueWerte = 1;
        m_pDoc->UpdateAllViews();
    }
}

bool CKorvelinApp::DruckerWaehlen(const Befehlszeile& bz)
{
    QPrinter& drucker = m_pFrame->Drucker();
    if (!m_strDruckdatei.isEmpty()) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(m_strDruckdatei);
        return true;
    }
    if (!bz.drucker.isEmpty()) {
        if (QPrinterInfo::printerInfo(bz.drucker).isNull()) {
            m_pMessages->Notice(
                Format("Der Drucker %s ist nicht vorhanden.", bz.drucker.toStdString().c_str()));
            return false;
        }
        drucker.setPrinterName(bz.drucker);
    } else {
        const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
        if (standard.isNull()) {
            m_pMessages->Notice("Es ist kein Standarddrucker eingerichtet.");
            return false;
        }
        drucker.setPrinterName(standard.printerName());
    }
    return true;
}

bool CKorvelinApp::Drucken(const Befehlszeile& bz)
{
    QPrinter& drucker = m_pFrame->Drucker();
    drucker.setDocName(QFileInfo(bz.datei).fileName());
    // Painting ends with the job handed to the print system (or the file
    // written); nothing of it is left to wait for.
    Ansichten::Drucken(m_pFrame->GetActiveView(), drucker, false);
    if (drucker.printerState() == QPrinter::Error) {
        const QString ziel = m_strDruckdatei.isEmpty() ? drucker.printerName() : m_strDruckdatei;
        m_pMessages->Notice(Format("Der Druck auf %s ist fehlgeschlagen.", ziel.toStdString().c_str()));
        return false;
    }
    return true;
}

void CKorvelinApp::OnAppAbout()
{
    CAboutDlg dialog(m_pFrame.get());
    m_dialog(dialog);
}

void CKorvelinApp::OnFilePrintSetup()
{
    QPageSetupDialog dialog(&m_pFrame->Drucker(), m_pFrame.get());
    dialog.setWindowTitle(QStringLiteral("Druckereinrichtung"));
    m_dialog(dialog);
}
