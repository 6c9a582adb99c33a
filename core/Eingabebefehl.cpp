// The input edit command and File/New.
#include <string>
#include <utility>
#include <vector>

#include "core/CKorvelinDoc.h"

void CKorvelinDoc::OnDataChange()
{
    if (m_pInputDialog == nullptr)
        return;
    DlgInputDaten dlg;
    // A dialog that leaves the schedule as it was gets the record's lines
    // themselves (up to a million), not a copy.
    const bool verschoben = m_pInputDialog->SchemaUnveraendertBeiAbbruch();
    if (verschoben) {
        std::vector<std::string> schema = std::move(m_arrRatenZeit);
        InDialogKopieren(dlg);
        dlg.m_arrRatenZeit = std::move(schema);
    } else {
        InDialogKopieren(dlg);
    }
    if (!m_pInputDialog->DoModal(dlg)) {
        if (verschoben)
            m_arrRatenZeit = std::move(dlg.m_arrRatenZeit);
        return;
    }

    const bool geaendert = EingabeGeaendert(*this, dlg) || dlg.m_bGeaendert == 1;
    if (geaendert) {
        m_bNeuRechnen = 1;
        SetModifiedFlag(true);
    } else {
        m_bNeuRechnen = 0;
    }

    // Everything is copied back, changed or not; an empty schedule in the
    // dialog keeps the record's lines.
    {
        // The old lines go before the run (a schedule may hold a million).
        std::vector<std::string> schema = std::move(m_arrRatenZeit);
        static_cast<KorvelinEingabe&>(*this) = std::move(dlg);
        if (m_arrRatenZeit.empty())
            m_arrRatenZeit = std::move(schema);
    }

    if (m_arrRatenZeit.empty()) {
        GetMessages().Notice("Das Raten-Zeit-Schema ist nicht eingegeben");
        return;
    }
    BerechnungAusfuehren();
}

void CKorvelinDoc::OnFileNew()
{
    Standardwerte();
    m_arrRatenZeit.clear();
    m_arrMesswerte.clear();
    OnDataChange();
}
