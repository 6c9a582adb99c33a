#include "analysis/qt/CPulsanalyse.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "analysis/AnalyseSeite.h"
#include "core/CKorvelinDoc.h"

static_assert(analyse::kSeitenBreite == kA4Seite.cx && analyse::kSeitenHoehe == kA4Seite.cy);

namespace {

analyse::PulsanalyseErgebnis Analysieren(const CKorvelinDoc& doc, const analyse::AnalyseOptionen& o)
{
    return analyse::Pulsanalyse(doc, o);
}

} // namespace

CPulsanalyse::CPulsanalyse(CKorvelinDoc& doc, QWidget* parent)
    : SeitenAnsicht(doc, parent)
{
    auto* leiste = new QWidget;
    auto* zeile = new QHBoxLayout(leiste);
    zeile->setContentsMargins(6, 3, 6, 3);
    auto* text = new QLabel(QStringLiteral("Auflösung des Meßgeräts δ (bar):"));
    m_aufloesungFeld = new QDoubleSpinBox;
    m_aufloesungFeld->setObjectName(QStringLiteral("aufloesung"));
    m_aufloesungFeld->setDecimals(6);
    m_aufloesungFeld->setRange(0.000001, 10);
    m_aufloesungFeld->setSingleStep(0.0001);
    m_aufloesungFeld->setValue(m_optionen.aufloesung);
    m_aufloesungFeld->setKeyboardTracking(false);
    text->setBuddy(m_aufloesungFeld);
    zeile->addWidget(text);
    zeile->addWidget(m_aufloesungFeld);
    zeile->addStretch(1);
    connect(m_aufloesungFeld, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
        [this](double v) { SetAufloesung(v); });
    SetLeiste(leiste);
}

void CPulsanalyse::SetAufloesung(double bar)
{
    if (!(bar > 0) || bar == m_optionen.aufloesung)
        return;
    m_optionen.aufloesung = bar;
    const QSignalBlocker still(m_aufloesungFeld);
    m_aufloesungFeld->setValue(bar);
    Neu();
}

void CPulsanalyse::Berechnen()
{
    m_ergebnis = std::make_unique<analyse::PulsanalyseErgebnis>(Analysieren(m_doc, m_optionen));
}

void CPulsanalyse::Vergessen()
{
    m_ergebnis.reset();
}

std::vector<dl::DisplayList> CPulsanalyse::Seiten(const dl::TextMeasure& mass) const
{
    if (!m_ergebnis)
        return {};
    return analyse::AnalyseSeiten(*m_ergebnis, m_doc.m_strTitel, mass);
}

const analyse::PulsanalyseErgebnis* CPulsanalyse::Ergebnis()
{
    Aktualisieren();
    return m_ergebnis.get();
}

bool PulsanalyseExportieren(const CKorvelinDoc& doc, const std::string& pfad, std::string& fehler,
    const analyse::AnalyseOptionen& optionen)
{
    const Bildformat format = BildformatVon(pfad, fehler);
    if (format == Bildformat::Keins)
        return false;
    if (!CPulsanalyse::HatLauf(doc)) {
        fehler = "Es gibt noch keine Ergebnisse für die Pulsanalyse.";
        return false;
    }
    const analyse::PulsanalyseErgebnis e = Analysieren(doc, optionen);
    return SeitenSchreiben(
        pfad, format, doc.m_strTitel, [&] { return analyse::GrafikSeite(e, doc.m_strTitel); },
        [&](const dl::TextMeasure& mass) { return analyse::AnalyseSeiten(e, doc.m_strTitel, mass); }, fehler);
}
