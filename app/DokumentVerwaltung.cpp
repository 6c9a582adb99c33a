#include "app/DokumentVerwaltung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <filesystem>
#include <new>
#include <unistd.h>

#include "analysis/qt/CPulsanalyse.h"
#include "app/Ansichten.h"
#include "app/AssistentNeuerTest.h"
#include "app/BefehlsVerteiler.h"
#include "app/Befehlsliste.h"
#include "app/Dateiauswahl.h"
#include "app/LetzteDateien.h"
#include "core/CKorvelinDoc.h"
#include "diagnose/qt/CDiagnose.h"
#include "messdaten/qt/DlgMesswerteImport.h"
#include "platform/Format.h"
#include "views/BerichtPdf.h"
#include "views/qt/Export.h"

using namespace Befehl;

namespace {

// A file name is bytes; a Qt string holds it in the local 8-bit encoding.
// The document works on the bytes, so a name that is no valid text in that
// encoding (it comes from the command line) still opens and saves as itself.
std::string Bytes(const QString& pfad)
{
    return QFile::encodeName(pfad).toStdString();
}

QString Text(const std::string& pfad)
{
    return QFile::decodeName(QByteArray::fromStdString(pfad));
}

std::string Vollstaendig(const std::string& pfad)
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(pfad, ec);
    return ec ? pfad : p.lexically_normal().string();
}

// No memory left for what a command does: a message naming it instead of
// an abort.
template <class Befehl> auto OhneAbbruch(Messages& messages, const std::string& was, Befehl befehl)
{
    try {
        return befehl();
    } catch (const std::bad_alloc&) {
        messages.Notice(Format("Zu wenig Speicher für %s.", was.c_str()));
        return decltype(befehl())();
    }
}

const QString kPdf = QStringLiteral("PDF-Dokument (*.pdf)");
const QString kPng = QStringLiteral("PNG-Bild (*.png)");
const QString kSvg = QStringLiteral("SVG-Grafik (*.svg)");

} // namespace

DokumentVerwaltung::DokumentVerwaltung(CKorvelinDoc& doc, LetzteDateien& letzte, Dateiauswahl& auswahl)
    : m_doc(doc)
    , m_letzte(letzte)
    , m_pAuswahl(&auswahl)
{
}

void DokumentVerwaltung::BefehleEinrichten(BefehlsVerteiler& befehle)
{
    befehle.Behandeln(ID_FILE_OPEN, [this] { OnFileOpen(); });
    befehle.Behandeln(ID_NEUER_TEST_MESSDATEN, [this] { OnNeuerTestAusMessdaten(); });
    befehle.Behandeln(ID_FILE_SAVE, [this] { OnFileSave(); });
    befehle.Behandeln(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    befehle.Behandeln(ID_GRAFIK_EXPORTIEREN, [this] { OnGrafikExportieren(); });
    befehle.Behandeln(ID_BERICHT_EXPORTIEREN, [this] { OnBerichtExportieren(); });
    befehle.Behandeln(
        ID_PULSANALYSE_EXPORTIEREN, [this] { OnPulsanalyseExportieren(); },
        [this](BefehlsZustand& z) { z.aktiv = Ansichten::PulsanalyseMoeglich(m_doc); });
    befehle.Behandeln(
        ID_DIAGNOSE_EXPORTIEREN, [this] { OnDiagnoseExportieren(); },
        [this](BefehlsZustand& z) { z.aktiv = Ansichten::DiagnoseMoeglich(m_doc); });
    for (int i = 0; i < kLetzteDateien; ++i)
        befehle.Behandeln(
            ID_FILE_MRU_FILE1 + i, [this, i] { OnOpenRecentFile(i); },
            [this, i](BefehlsZustand& z) { z.aktiv = i < m_letzte.Eintraege().size(); });
}

void DokumentVerwaltung::Gemeldet()
{
    if (geaendert)
        geaendert();
}

bool DokumentVerwaltung::SaveModified()
{
    if (!m_doc.IsModified())
        return true;
    const std::string frage = Format("Änderungen in %s speichern?", m_doc.GetTitle().c_str());
    switch (m_doc.GetMessages().QuestionYesNoCancel(frage)) {
    case Messages::Answer::Yes:
        return m_doc.GetPathName().empty() ? DoSave(QString()) : Speichern(m_doc.GetPathName());
    case Messages::Answer::No:
        return true;
    case Messages::Answer::Cancel:
        break;
    }
    return false;
}

QString DokumentVerwaltung::Vorschlag(const QString& endung) const
{
    const QString pfad = Text(m_doc.GetPathName());
    if (!pfad.isEmpty()) {
        const QFileInfo info(pfad);
        return endung.isEmpty() ? pfad : info.dir().filePath(info.completeBaseName() + endung);
    }
    const QString titel = QString::fromStdString(m_doc.GetTitle());
    return titel + (endung.isEmpty() ? QString::fromUtf8(kDokumentEndung) : endung);
}

bool DokumentVerwaltung::DoSave(const QString& pfad)
{
    QString ziel = pfad;
    if (ziel.isEmpty()) {
        ziel = m_pAuswahl->SpeichernUnter(m_pFenster, Vorschlag(QString()));
        if (ziel.isEmpty())
            return false;
        ziel = EndungAnhaengen(ziel, QString::fromUtf8(kDokumentEndung));
    }
    return Speichern(Bytes(ziel));
}

bool DokumentVerwaltung::Speichern(const std::string& pfad)
{
    // The document says why a save failed and stays modified.
    if (!OhneAbbruch(
            m_doc.GetMessages(), "das Speichern von " + pfad, [&] { return m_doc.OnSaveDocument(pfad); }))
        return false;
    m_letzte.Hinzufuegen(Text(pfad));
    Gemeldet();
    return true;
}

bool DokumentVerwaltung::OnFileSave()
{
    const std::string& pfad = m_doc.GetPathName();
    // A file that cannot be written is saved under a new name.
    if (pfad.empty() || (access(pfad.c_str(), F_OK) == 0 && access(pfad.c_str(), W_OK) != 0))
        return DoSave(QString());
    return Speichern(pfad);
}

bool DokumentVerwaltung::OnFileSaveAs()
{
    return DoSave(QString());
}

void DokumentVerwaltung::OnFileOpen()
{
    // The dialog starts in the open document's folder.
    const QString dokument = Text(m_doc.GetPathName());
    m_pAuswahl->startordner = dokument.isEmpty() ? QString() : QFileInfo(dokument).absolutePath();
    const QString pfad = m_pAuswahl->Oeffnen(m_pFenster);
    if (!pfad.isEmpty())
        OpenDocumentFile(pfad);
}

DokumentVerwaltung::Oeffnung DokumentVerwaltung::Oeffnen(const std::string& pfad)
{
    const std::string voll = Vollstaendig(pfad);
    // The document that is open already stays as it is.
    if (!m_doc.GetPathName().empty() && Vollstaendig(m_doc.GetPathName()) == voll)
        return Oeffnung::Geoeffnet;
    if (!SaveModified())
        return Oeffnung::Abgebrochen;
    // A run tells the views through UpdateAllViews.
    struct Zuhoerer : DocumentView {
        bool gerechnet = false;
        void OnUpdate() override { gerechnet = true; }
    } zuhoerer;
    m_doc.AddView(&zuhoerer);
    const bool ok = OhneAbbruch(
        m_doc.GetMessages(), "das Öffnen von " + voll, [&] { return m_doc.OnOpenDocument(voll); });
    m_doc.RemoveView(&zuhoerer);
    if (!ok)
        return Oeffnung::Fehlgeschlagen;
    m_letzte.Hinzufuegen(Text(voll));
    if (geoeffnet)
        geoeffnet(zuhoerer.gerechnet);
    Gemeldet();
    return Oeffnung::Geoeffnet;
}

bool DokumentVerwaltung::OpenDocumentFile(const QString& pfad)
{
    return Oeffnen(Bytes(pfad)) == Oeffnung::Geoeffnet;
}

bool DokumentVerwaltung::DateiOeffnen(const std::string& pfad)
{
    return Oeffnen(pfad) == Oeffnung::Geoeffnet;
}

void DokumentVerwaltung::OnNeuerTestAusMessdaten()
{
    if (!SaveModified())
        return;
    const QString dokument = Text(m_doc.GetPathName());
    AssistentNeuerTest a(
        m_doc, dokument.isEmpty() ? std::string() : Bytes(QFileInfo(dokument).absolutePath()), m_pFenster);
    // The gauge file first: the assistant opens on its preview.
    const std::string datei = messdatenWaehlen ? messdatenWaehlen() : a.m_dateiWaehlen();
    if (datei.empty() || !a.m_import->DateiLaden(datei))
        return;
    if ((assistentZeigen ? assistentZeigen(a) : a.exec()) != QDialog::Accepted)
        return;
    m_doc.SetPathName("");
    if (geoeffnet)
        geoeffnet(true);
    Gemeldet();
}

void DokumentVerwaltung::OnOpenRecentFile(int index)
{
    if (index < 0 || index >= m_letzte.Eintraege().size())
        return;
    const QString pfad = m_letzte.Eintraege()[index];
    // A file that cannot be opened leaves the list.
    if (Oeffnen(Bytes(pfad)) == Oeffnung::Fehlgeschlagen) {
        m_letzte.Entfernen(m_letzte.Eintraege().indexOf(pfad));
        Gemeldet();
    }
}

void DokumentVerwaltung::Exportieren(const QString& titel, const QStringList& filter, const QString& endung,
    const std::function<bool(const std::string& pfad, std::string& fehler)>& schreiben)
{
    const QString pfad = m_pAuswahl->Exportieren(m_pFenster, titel, filter, Vorschlag(endung));
    if (pfad.isEmpty())
        return;
    const std::string bytes = Bytes(pfad);
    std::string fehler;
    if (!OhneAbbruch(m_doc.GetMessages(), "den Export von " + bytes, [&] { return schreiben(bytes, fehler); })
        && !fehler.empty())
        m_doc.GetMessages().Notice(fehler);
}

void DokumentVerwaltung::OnGrafikExportieren()
{
    // The names say what the files hold: "pulstest-grafik.png".
    Exportieren(QStringLiteral("Grafik exportieren"), { kPng, kSvg, kPdf }, QStringLiteral("-grafik.png"),
        [this](
            const std::string& pfad, std::string& fehler) { return GrafikExportieren(m_doc, pfad, fehler); });
}

namespace {

// The view of that kind on the document, null when none is open: its
// settings (the resolution, the period) hold for the export too.
template <class Ansicht> const Ansicht* OffeneAnsicht(const CKorvelinDoc& doc)
{
    for (DocumentView* v : doc.Views())
        if (const auto* a = dynamic_cast<const Ansicht*>(v))
            return a;
    return nullptr;
}

} // namespace

void DokumentVerwaltung::OnPulsanalyseExportieren()
{
    Exportieren(QStringLiteral("Pulsanalyse exportieren"), { kPdf, kPng, kSvg },
        QStringLiteral("-pulsanalyse.pdf"), [this](const std::string& pfad, std::string& fehler) {
            analyse::AnalyseOptionen o;
            if (const CPulsanalyse* a = OffeneAnsicht<CPulsanalyse>(m_doc))
                o.aufloesung = a->Aufloesung();
            return PulsanalyseExportieren(m_doc, pfad, fehler, o);
        });
}

void DokumentVerwaltung::OnDiagnoseExportieren()
{
    Exportieren(QStringLiteral("Diagnose exportieren"), { kPdf, kPng, kSvg }, QStringLiteral("-diagnose.pdf"),
        [this](const std::string& pfad, std::string& fehler) {
            // The data may have gone while the name was chosen.
            const CDiagnose* a = OffeneAnsicht<CDiagnose>(m_doc);
            return Ansichten::DiagnoseMoeglich(m_doc)
                && DiagnoseExportieren(
                    DiagnoseAusRecord(m_doc, 0.1, a ? a->Periode() : 0), m_doc.m_strTitel, pfad, fehler);
        });
}

void DokumentVerwaltung::OnBerichtExportieren()
{
    Exportieren(QStringLiteral("Bericht als PDF exportieren"), { kPdf }, QStringLiteral(".pdf"),
        [this](const std::string& pfad, std::string& fehler) {
            // A long report shows its pages as they are written, and how
            // many there are; the dialog appears only when the writing takes
            // a while.
            const int seiten = BerichtPdfUmfang(m_doc.m_arrErgebnis).seiten;
            QProgressDialog fortschritt(m_pFenster);
            fortschritt.setWindowTitle(QStringLiteral("Korvelin"));
            fortschritt.setLabelText(QString::fromStdString(
                Format("Der Bericht hat %d Seiten; sie werden in die PDF-Datei geschrieben …", seiten)));
            fortschritt.setCancelButton(nullptr);
            fortschritt.setRange(0, seiten);
            fortschritt.setMinimumDuration(500);
            fortschritt.setWindowModality(Qt::WindowModal);
            fortschritt.setAutoClose(false);
            fortschritt.setAutoReset(false);
            return BerichtPdfExportieren(
                m_doc, pfad, fehler, [&](int seite, int) { fortschritt.setValue(seite); });
        });
}
