#include "dialogs/qt/DlgPulsbohrungen.h"

#include <QLineEdit>
#include <QPushButton>

#include "dialogs/EingabePruefung.h"

namespace {

// The template's control IDs, which are also the controls' object names:
// the distances of wells 4 to 11 take eight in a row.
enum : int {
    kOk = 1000,
    kAbbrechen = 2,
    kAbstand4 = 1052,
};

} // namespace

DlgPulsbohrungen::DlgPulsbohrungen(Messages& messages, QWidget* parent)
    : VorlagenDialog(QStringLiteral("Eingabedialog für weitere Pulsbohrungen"), 212, 146, parent)
    , m_messages(messages)
{
    for (int i = 0; i < 8; ++i)
        Edit(kAbstand4 + i, 110, 20 + 15 * i, 40, 14);
    connect(Knopf(kOk, QStringLiteral("OK"), 155, 40, 50, 14), &QPushButton::clicked, this,
        &DlgPulsbohrungen::OnOk);
    connect(Knopf(kAbbrechen, QStringLiteral("Abbrechen"), 155, 20, 50, 14), &QPushButton::clicked, this,
        &QDialog::reject);
    Text(QString::fromUtf8(PulsbohrungBeschriftung(4)), 5, 20);
    Text(QStringLiteral("Abstände Pulsbohrung - Beobachtungsbohrung"), 5, 5);
    for (int i = 1; i < 8; ++i)
        Text(QString::fromUtf8(PulsbohrungBeschriftung(4 + i)), 5, 20 + 15 * i);
}

void DlgPulsbohrungen::AbstaendeSetzen(const float a[8])
{
    m_fAbstand4 = a[0];
    m_fAbstand5 = a[1];
    m_fAbstand6 = a[2];
    m_fAbstand7 = a[3];
    m_fAbstand8 = a[4];
    m_fAbstand9 = a[5];
    m_fAbstand10 = a[6];
    m_fAbstand11 = a[7];
}

void DlgPulsbohrungen::AbstaendeHolen(float a[8]) const
{
    a[0] = m_fAbstand4;
    a[1] = m_fAbstand5;
    a[2] = m_fAbstand6;
    a[3] = m_fAbstand7;
    a[4] = m_fAbstand8;
    a[5] = m_fAbstand9;
    a[6] = m_fAbstand10;
    a[7] = m_fAbstand11;
}

bool DlgPulsbohrungen::UpdateData(bool speichern)
{
    Datenaustausch dx(speichern, m_messages, &m_gedaechtnis);
    // Declaration order: wells 10 and 11 first.
    float* const wert[8] = { &m_fAbstand10, &m_fAbstand11, &m_fAbstand4, &m_fAbstand5, &m_fAbstand6,
        &m_fAbstand7, &m_fAbstand8, &m_fAbstand9 };
    const int brunnen[8] = { 10, 11, 4, 5, 6, 7, 8, 9 };
    for (int i = 0; i < 8; ++i) {
        const int b = brunnen[i];
        if (!dx.FloatBereich(
                Feld<QLineEdit>(kAbstand4 + b - 4), *wert[i], PulsbohrungBeschriftung(b), 0.0f, 20000.0f))
            return false;
    }
    return true;
}

void DlgPulsbohrungen::showEvent(QShowEvent* e)
{
    // Filling again on a later show would overwrite what the user typed with the members.
    if (!m_bGestartet) {
        m_bGestartet = true;
        UpdateData(false);
    }
    VorlagenDialog::showEvent(e);
}

void DlgPulsbohrungen::OnOk()
{
    if (UpdateData(true))
        accept();
}
