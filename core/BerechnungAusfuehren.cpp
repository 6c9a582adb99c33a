// A run through the document's LaufAusfuehrung: on a copy of the record,
// with the messages queued, taken over only when it was not cancelled.
#include "platform/LaufAusfuehrung.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/CKorvelinDoc.h"

namespace {

// Keeps the notices of a run in their order, to be shown after it. A run
// asks no questions; should one come, it is answered No.
class WarteschlangenMeldungen : public Messages {
public:
    void Notice(const std::string& text) override { m_texte.push_back(text); }
    bool Question(const std::string&) override { return false; }
    const std::vector<std::string>& Texte() const { return m_texte; }

private:
    std::vector<std::string> m_texte;
};

} // namespace

bool CKorvelinDoc::BerechnungAusfuehren()
{
    if (m_pLaufAusfuehrung == nullptr) {
        Berechnung();
        UpdateAllViews();
        return true;
    }

    WarteschlangenMeldungen meldungen;
    CKorvelinDoc kopie(meldungen);
    {
        // The copy starts without the old report, which the run would only
        // throw away, and with only the schedule lines a run reads (a
        // schedule may hold a million); the document keeps both meanwhile.
        TextLines bericht = std::move(m_arrErgebnis);
        std::vector<std::string> schema = std::move(m_arrRatenZeit);
        static_cast<KorvelinRecord&>(kopie) = static_cast<const KorvelinRecord&>(*this);
        const size_t gelesen = std::min<size_t>(schema.size(), KorvelinRecord::kMaxSchema);
        kopie.m_arrRatenZeit.assign(schema.begin(), schema.begin() + static_cast<std::ptrdiff_t>(gelesen));
        m_arrErgebnis = std::move(bericht);
        m_arrRatenZeit = std::move(schema);
    }
    const bool fertig = m_pLaufAusfuehrung->Ausfuehren([&kopie](LaufSteuerung& steuerung) {
        kopie.SetLaufSteuerung(&steuerung);
        kopie.Berechnung();
        kopie.SetLaufSteuerung(nullptr);
    });
    if (!fertig)
        return false;

    // The whole record as the run left it, as if it had run in place (the
    // run reads the schedule, it never changes it: the document's lines
    // stay); then its messages in their order, then the views.
    std::vector<std::string> schema = std::move(m_arrRatenZeit);
    static_cast<KorvelinRecord&>(*this) = std::move(static_cast<KorvelinRecord&>(kopie));
    m_arrRatenZeit = std::move(schema);
    for (const std::string& text : meldungen.Texte())
        GetMessages().Notice(text);
    UpdateAllViews();
    return true;
}
