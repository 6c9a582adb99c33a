#include "app/DokumentVerwaltung.h"

#include <QDir>
#include <QFileInfo>

#include "analysis/qt/CPulsanalyse.h"
#include "app/Ansichten.h"
#include "app/BefehlsVerteiler.h"
#include "app/Befehlsliste.h"
#include "app/Dateiauswahl.h"
#include "app/LetzteDateien.h"
#include "core/CKorvelinDoc.h"
#include "platform/Format.h"
#include "views/qt/Export.h"

using namespace Befehl;

namespace {
QString Vollstaendig(const QString& pfad)
{
    return QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
}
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
    befehle.Behandeln(ID_FILE_SAVE, [this] { OnFileSave(); });
    befehle.Behandeln(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    befehle.Behandeln(ID_GRAFIK_EXPORTIEREN, [this] { OnGrafikExportieren(); });
    befehle.Behandeln(ID_BERICHT_EXPORTIEREN, [this] { OnBerichtExportieren(); });
    befehle.Behandeln(
        ID_PULSANALYSE_EXPORTIEREN, [this] { OnPulsanalyseExportieren(); },
        [this](BefehlsZustand& z) { z.aktiv = Ansichten::PulsanalyseMoeglich(m_doc); });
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
        return DoSave(QString::fromStdString(m_doc.GetPathName()));
    case Messages::Answer::No:
        return true;
    case Messages::Answer::Cancel:
        break;
    }
    return false;
}

QString DokumentVerwaltung::Vorschlag(const QString& endung) const
{
    const QString pfad = QString::fromStdString(m_doc.GetPathName());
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
    // The document says why a save failed and stays modified.
    if (!m_doc.OnSaveDocument(ziel.toStdString()))
        return false;
    m_letzte.Hinzufuegen(ziel);
    Gemeldet();
    return true;
}

bool DokumentVerwaltung::OnFileSave()
{
    const QString pfad = QString::fromStdString(m_doc.GetPathName());
    // A file that cannot be written is saved under a new name.
    const QFileInfo info(pfad);
    if (!pfad.isEmpty() && info.exists() && !info.isWritable())
        return DoSave(QString());
    return DoSave(pfad);
}

bool DokumentVerwaltung::OnFileSaveAs()
{
    return DoSave(QString());
}

void DokumentVerwaltung::OnFileOpen()
{
    const QString pfad = m_pAuswahl->Oeffnen(m_pFenster);
    if (!pfad.isEmpty())
        OpenDocumentFile(pfad);
}

DokumentVerwaltung::Oeffnung DokumentVerwaltung::Oeffnen(const QString& pfad)
{
    const QString voll = Vollstaendig(pfad);
    // The document that is open already stays as it is.
    if (!m_doc.GetPathName().empty() && Vollstaendig(QString::fromStdString(m_doc.GetPathName())) == voll)
        return Oeffnung::Geoeffnet;
    if (!SaveModified())
        return Oeffnung::Abgebrochen;
    // A run tells the views through UpdateAllViews.
    struct Zuhoerer : DocumentView {
        bool gerechnet = false;
        void OnUpdate() override { gerechnet = true; }
    } zuhoerer;
    m_doc.AddView(&zuhoerer);
    const bool ok = m_doc.OnOpenDocument(voll.toStdString());
    m_doc.RemoveView(&zuhoerer);
    if (!ok)
        return Oeffnung::Fehlgeschlagen;
    m_letzte.Hinzufuegen(voll);
    if (geoeffnet)
        geoeffnet(zuhoerer.gerechnet);
    Gemeldet();
    return Oeffnung::Geoeffnet;
}

bool DokumentVerwaltung::OpenDocumentFile(const QString& pfad)
{
    return Oeffnen(pfad) == Oeffnung::Geoeffnet;
}

void DokumentVerwaltung::OnOpenRecentFile(int index)
{
    if (index < 0 || index >= m_letzte.Eintraege().size())
        return;
    const QString pfad = m_letzte.Eintraege()[index];
    // A file that cannot be opened leaves the list.
    if (Oeffnen(pfad) == Oeffnung::Fehlgeschlagen) {
        m_letzte.Entfernen(m_letzte.Eintraege().indexOf(pfad));
        Gemeldet();
    }
}

void DokumentVerwaltung::OnGrafikExportieren()
{
    const QStringList filter = {
        QStringLiteral("PNG-Bild (*.png)"),
        QStringLiteral("SVG-Grafik (*.svg)"),
        QStringLiteral("PDF-Dokument (*.pdf)"),
    };
    const QString pfad = m_pAuswahl->Exportieren(
        m_pFenster, QStringLiteral("Grafik exportieren"), filter, Vorschlag(".png"));
    if (pfad.isEmpty())
        return;
    std::string fehler;
    if (!GrafikExportieren(m_doc, pfad.toStdString(), fehler))
        m_doc.GetMessages().Notice(fehler);
}

void DokumentVerwaltung::OnPulsanalyseExportieren()
{
    const QStringList filter = {
        QStringLiteral("PDF-Dokument (*.pdf)"),
        QStringLiteral("PNG-Bild (*.png)"),
        QStringLiteral("SVG-Grafik (*.svg)"),
    };
    const QString pfad = m_pAuswahl->Exportieren(
        m_pFenster, QStringLiteral("Pulsanalyse exportieren"), filter, Vorschlag(".pdf"));
    if (pfad.isEmpty())
        return;
    std::string fehler;
    if (!PulsanalyseExportieren(m_doc, pfad.toStdString(), fehler))
        m_doc.GetMessages().Notice(fehler);
}

void DokumentVerwaltung::OnBerichtExportieren()
{
    const QString pfad = m_pAuswahl->Exportieren(m_pFenster, QStringLiteral("Bericht als PDF exportieren"),
        { QStringLiteral("PDF-Dokument (*.pdf)") }, Vorschlag(".pdf"));
    if (pfad.isEmpty())
        return;
    std::string fehler;
    if (!BerichtPdfExportieren(m_doc, pfad.toStdString(), fehler))
        m_doc.GetMessages().Notice(fehler);
}
