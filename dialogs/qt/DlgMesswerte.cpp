#include "dialogs/qt/DlgMesswerte.h"

#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/Messreihe.h"
#include "dialogs/Messwertdatei.h"
#include "messdaten/qt/DlgMesswerteImport.h"
#include "platform/Format.h"
#include "platform/qt/Datenaustausch.h"

namespace {

// The template's control IDs, which are also the controls' object names.
enum : int {
    kOk = 1000,
    kAbbrechen = 2,
    kListe = 1034,
    kDateiOeffnen = 1049,
    kStatus = 1039,
    kLoeschen = 1050,
    kImportieren = 1051,
};

} // namespace

DlgMesswerte::DlgMesswerte(Messages& messages, QWidget* parent)
    : VorlagenDialog(QStringLiteral("Dialogfeld zum Einlesen von Druckmeßwerten"), 212, 111, parent)
    , m_messages(messages)
{
    m_lbMesswerte = Liste(kListe, 10, 45, 130, 60);
    connect(Knopf(kOk, QStringLiteral("OK"), 160, 5, 50, 14), &QPushButton::clicked, this, [this] {
        if (UpdateData(true))
            accept();
    });
    connect(Knopf(kAbbrechen, QStringLiteral("Abbrechen"), 160, 25, 50, 14), &QPushButton::clicked, this,
        &QDialog::reject);
    connect(Knopf(kDateiOeffnen, QStringLiteral("Meßwertdatei öffnen"), 10, 5, 75, 14), &QPushButton::clicked,
        this, &DlgMesswerte::FileOpen);
    Text(QString(), 10, 25, 100, 8, kStatus);
    connect(Knopf(kLoeschen, QStringLiteral("Messwerte löschen"), 90, 5, 65, 14), &QPushButton::clicked, this,
        &DlgMesswerte::OnMesswerteLoeschen);
    // Beside the reading buttons, in the free room right of the list.
    connect(Knopf(kImportieren, QStringLiteral("Druckmeßwerte\nimportieren…"), 145, 45, 65, 28),
        &QPushButton::clicked, this, &DlgMesswerte::OnImportieren);
    m_dateiWaehlen = [this] { return DateiWaehlen(); };
    m_importieren = [this](MesswerteImportAuftrag& a) { return MesswerteImportZeigen(this, m_messages, a); };
}

bool DlgMesswerte::UpdateData(bool speichern)
{
    Datenaustausch dx(speichern, m_messages);
    dx.Text(Feld<QLabel>(kStatus), m_strStatus);
    return dx.Ok();
}

void DlgMesswerte::showEvent(QShowEvent* e)
{
    // A dialog can be shown again after hiding; the flag keeps the filling to the first time. It
    // runs before the base class so the controls are ready when the window appears.
    if (!m_bGestartet) {
        m_bGestartet = true;
        OnInitDialog();
    }
    VorlagenDialog::showEvent(e);
}

void DlgMesswerte::OnInitDialog()
{
    UpdateData(false);
    ListeFuellen();
    Feld<QPushButton>(kImportieren)->setEnabled(static_cast<bool>(m_importieren));
}

void DlgMesswerte::ListeFuellen()
{
    // Shown as the list always showed them; the lines keep the file's digits.
    // In one step: a file of a million readings fills the list at once.
    m_lbMesswerte->clear();
    QStringList texte;
    texte.reserve(static_cast<qsizetype>(m_arrMesswerte.size()));
    for (const std::string& z : m_arrMesswerte)
        texte.push_back(QString::fromStdString(MesszeileAnzeige(z)));
    m_lbMesswerte->addItems(texte);
}

std::string DlgMesswerte::DateiWaehlen()
{
    QFileDialog dlg(this);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setNameFilters(
        { QStringLiteral("Meßwertdateien (*.TXT *.txt)"), QStringLiteral("Alle Dateien (*)") });
    if (!m_dokumentordner.empty())
        dlg.setDirectory(QString::fromStdString(m_dokumentordner));
    dlg.selectFile(QStringLiteral("*.TXT"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().front().toStdString();
}

void DlgMesswerte::FileOpen()
{
    const std::string pfad = m_dateiWaehlen ? m_dateiWaehlen() : std::string();
    if (pfad.empty())
        return;
    // The old readings go only after a file was chosen, so cancelling keeps them. From here on the
    // list holds just what the reading returns, even if that is nothing.
    m_arrMesswerte.clear();
    m_lbMesswerte->clear();
    MesswertdateiErgebnis e = MesswertdateiLesen(pfad, m_messages);
    m_arrMesswerte = std::move(e.zeilen);
    ListeFuellen();
    m_strStatus = e.status;
    UpdateData(false);
}

void DlgMesswerte::OnMesswerteLoeschen()
{
    m_lbMesswerte->clear();
    m_strStatus = " ";
    m_arrMesswerte.clear();
    UpdateData(false);
}

void DlgMesswerte::OnImportieren()
{
    MesswerteImportAuftrag a;
    a.tage = m_bTage;
    a.ordner = m_dokumentordner;
    if (!m_importieren || !m_importieren(a))
        return;
    m_arrMesswerte = std::move(a.zeilen);
    m_drucktrend = a.drucktrend;
    ListeFuellen();
    m_strStatus = Format("%d Zeilen wurden eingelesen", static_cast<int>(m_arrMesswerte.size()));
    UpdateData(false);
}
