#include "dialogs/qt/DlgMesswerte.h"

#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/Messreihe.h"
#include "dialogs/Messwertdatei.h"
#include "platform/Format.h"
#include "platform/qt/Datenaustausch.h"

DlgMesswerte::DlgMesswerte(Messages& messages, QWidget* parent)
    : VorlagenDialog(QStringLiteral("Dialogfeld zum Einlesen von Druckmeßwerten"), 212, 111, parent)
    , m_messages(messages)
{
    m_lbMesswerte = Liste(1034, 10, 45, 130, 60);
    connect(Knopf(1000, QStringLiteral("OK"), 160, 5, 50, 14), &QPushButton::clicked, this, [this] {
        if (UpdateData(true))
            accept();
    });
    connect(Knopf(2, QStringLiteral("Abbrechen"), 160, 25, 50, 14), &QPushButton::clicked, this,
        &QDialog::reject);
    connect(Knopf(1049, QStringLiteral("Meßwertdatei öffnen"), 10, 5, 75, 14), &QPushButton::clicked, this,
        &DlgMesswerte::FileOpen);
    Text(QString(), 10, 25, 100, 8, 1039);
    connect(Knopf(1050, QStringLiteral("Messwerte löschen"), 90, 5, 65, 14), &QPushButton::clicked, this,
        &DlgMesswerte::OnMesswerteLoeschen);
    // Beside the reading buttons, in the free room right of the list.
    connect(Knopf(1051, QStringLiteral("Druckmeßwerte\nimportieren…"), 145, 45, 65, 28),
        &QPushButton::clicked, this, &DlgMesswerte::OnImportieren);
    m_dateiWaehlen = [this] { return DateiWaehlen(); };
}

bool DlgMesswerte::UpdateData(bool speichern)
{
    Datenaustausch dx(speichern, m_messages);
    dx.Text(Feld<QLabel>(1039), m_strStatus);
    return dx.Ok();
}

void DlgMesswerte::showEvent(QShowEvent* e)
{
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
    Feld<QPushButton>(1051)->setEnabled(static_cast<bool>(s_importieren));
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
    if (s_dokumentordner)
        if (const std::string ordner = s_dokumentordner(); !ordner.empty())
            dlg.setDirectory(QString::fromStdString(ordner));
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
    if (s_dokumentordner)
        a.ordner = s_dokumentordner();
    if (!s_importieren || !s_importieren(this, m_messages, a))
        return;
    m_arrMesswerte = std::move(a.zeilen);
    m_drucktrend = a.drucktrend;
    ListeFuellen();
    m_strStatus = Format("%d Zeilen wurden eingelesen", static_cast<int>(m_arrMesswerte.size()));
    UpdateData(false);
}
