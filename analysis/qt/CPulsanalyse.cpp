#include "analysis/qt/CPulsanalyse.h"

#include "analysis/AnalyseSeite.h"
#include "core/CKorvelinDoc.h"

static_assert(analyse::kSeitenBreite == kA4Seite.cx && analyse::kSeitenHoehe == kA4Seite.cy);

namespace {

analyse::PulsanalyseErgebnis Analysieren(const CKorvelinDoc& doc)
{
    return analyse::Pulsanalyse(doc, analyse::AnalyseOptionen());
}

} // namespace

CPulsanalyse::CPulsanalyse(CKorvelinDoc& doc, QWidget* parent)
    : SeitenAnsicht(doc, parent)
{
}

void CPulsanalyse::Berechnen()
{
    m_ergebnis = std::make_unique<analyse::PulsanalyseErgebnis>(Analysieren(m_doc));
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

bool PulsanalyseExportieren(const CKorvelinDoc& doc, const std::string& pfad, std::string& fehler)
{
    const Bildformat format = BildformatVon(pfad, fehler);
    if (format == Bildformat::Keins)
        return false;
    if (!CPulsanalyse::HatLauf(doc)) {
        fehler = "Es gibt noch keine Ergebnisse für die Pulsanalyse.";
        return false;
    }
    const analyse::PulsanalyseErgebnis e = Analysieren(doc);
    return SeitenSchreiben(
        pfad, format, doc.m_strTitel, [&] { return analyse::GrafikSeite(e, doc.m_strTitel); },
        [&](const dl::TextMeasure& mass) { return analyse::AnalyseSeiten(e, doc.m_strTitel, mass); }, fehler);
}
