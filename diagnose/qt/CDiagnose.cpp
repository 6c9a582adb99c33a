#include "diagnose/qt/CDiagnose.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "core/CKorvelinDoc.h"
#include "diagnose/DiagnoseSeite.h"

static_assert(diagnose::kSeitenBreite == kA4Seite.cx && diagnose::kSeitenHoehe == kA4Seite.cy);

CDiagnose::CDiagnose(CKorvelinDoc& doc, QWidget* parent)
    : SeitenAnsicht(doc, parent)
{
    auto* leiste = new QWidget;
    auto* zeile = new QHBoxLayout(leiste);
    zeile->setContentsMargins(6, 3, 6, 3);
    auto* text = new QLabel(QStringLiteral("Periode nach dem Ratenwechsel Nr.:"));
    m_periodeFeld = new QSpinBox;
    m_periodeFeld->setObjectName(QStringLiteral("periode"));
    m_periodeFeld->setRange(0, 100000);
    m_periodeFeld->setSpecialValueText(QStringLiteral("letzte"));
    text->setBuddy(m_periodeFeld);
    zeile->addWidget(text);
    zeile->addWidget(m_periodeFeld);
    zeile->addStretch(1);
    connect(m_periodeFeld, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) { SetPeriode(n); });
    SetLeiste(leiste);
}

void CDiagnose::SetPeriode(int periode)
{
    if (periode == m_periode)
        return;
    m_periode = periode;
    const QSignalBlocker still(m_periodeFeld);
    m_periodeFeld->setValue(periode);
    Neu();
}

void CDiagnose::Berechnen()
{
    m_ergebnis = std::make_unique<Diagnose>(DiagnoseAusRecord(m_doc, 0.1, m_periode));
    // A period beyond the last (after a change of the schedule) is the last.
    if (!m_ergebnis->ok && m_periode > m_ergebnis->perioden && m_ergebnis->perioden > 0)
        m_ergebnis = std::make_unique<Diagnose>(DiagnoseAusRecord(m_doc, 0.1, 0));
    if (m_ergebnis->ok)
        m_periodeFeld->setMaximum(m_ergebnis->perioden);
}

void CDiagnose::Vergessen()
{
    m_ergebnis.reset();
}

std::vector<dl::DisplayList> CDiagnose::Seiten(const dl::TextMeasure&) const
{
    if (!m_ergebnis)
        return {};
    return { diagnose::Seite(*m_ergebnis, m_doc.m_strTitel) };
}

std::vector<dl::DisplayList> CDiagnose::Leerseiten() const
{
    Diagnose leer;
    leer.grund = "Die Diagnose zeigt sich nach dem ersten Lauf.";
    return { diagnose::Seite(leer, m_doc.m_strTitel) };
}

const Diagnose* CDiagnose::Ergebnis()
{
    Aktualisieren();
    return m_ergebnis.get();
}

bool DiagnoseExportieren(
    const Diagnose& d, const std::string& titel, const std::string& pfad, std::string& fehler)
{
    const Bildformat format = BildformatVon(pfad, fehler);
    if (format == Bildformat::Keins)
        return false;
    dl::DisplayList seite = diagnose::Seite(d, titel);
    return SeitenSchreiben(
        pfad, format, titel, [&] { return seite; },
        [&](const dl::TextMeasure&) { return std::vector<dl::DisplayList> { seite }; }, fehler);
}
