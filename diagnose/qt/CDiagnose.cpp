#include "diagnose/qt/CDiagnose.h"

#include "core/CKorvelinDoc.h"
#include "diagnose/DiagnoseSeite.h"

static_assert(diagnose::kSeitenBreite == kA4Seite.cx && diagnose::kSeitenHoehe == kA4Seite.cy);

CDiagnose::CDiagnose(CKorvelinDoc& doc, QWidget* parent)
    : SeitenAnsicht(doc, parent)
{
}

void CDiagnose::Berechnen()
{
    m_ergebnis = std::make_unique<Diagnose>(DiagnoseAusRecord(m_doc));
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
