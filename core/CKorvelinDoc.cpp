/*
 * Creates the document around a message receiver, resets its scalar and array input to defaults
 * for a new document, and hands that input to the dialog.
 */
#include "core/CKorvelinDoc.h"

#include <algorithm>

#include "core/kernel/Ei.h"

// Only the address is kept, so the Messages object must outlive the document or be replaced
// through SetMessages.
CKorvelinDoc::CKorvelinDoc(Messages& messages)
    : m_pMessages(&messages)
{
}

double CKorvelinDoc::Ei(double u)
{
    return kernel_ei::Ei(u);
}

bool CKorvelinDoc::OnNewDocument()
{
    Standardwerte();
    return true;
}

void CKorvelinDoc::Standardwerte()
{
    m_strTitel.clear();
    m_fStartzeit = 0;
    m_fEndzeit = 0;
    m_fZeitschritt = 1;
    m_fStartdruck = 1;
    m_fDrucktrend = 0;
    m_fFormationsvolumenfaktor = 1;
    m_fMaechtigkeit = 1;
    m_fPermeabilitaet = 1;
    m_fViskositaet = 1;
    m_fPorositaet = 0.2f;
    m_fKompressibilitaet = 1;
    m_nBohrungen = 1;
    m_nSpiegelbohrungen = 0;
    m_nStoerungen = 0;
    // Cleared to full length, not just up to m_nBohrungen, so a count raised later meets zeros
    // instead of old entries.
    std::fill(std::begin(m_fAbstand), std::end(m_fAbstand), 0.0f);
    std::fill(std::begin(m_fAbstandMess), std::end(m_fAbstandMess), 0.0f);
    std::fill(std::begin(m_fAbstandPuls), std::end(m_fAbstandPuls), 0.0f);
    std::fill(std::begin(m_nBohrung), std::end(m_nBohrung), 0);
    std::fill(std::begin(m_fRate), std::end(m_fRate), 0.0f);
    std::fill(std::begin(m_fBisZeit), std::end(m_fBisZeit), 0.0f);
    m_nSpiegelModus = 0;
    // Druckberechnung divides the step count by this to reserve report lines: 1000 steps give 100,
    // plus 8 spare.
    m_nAusgabe = 10;
    m_MaxWerte = 0;
    m_Max2Werte = 0;
    m_Max3Werte = 0;
    m_bNeuRechnen = 1;
    m_bTage = 0;
    m_bDetail = 0;
    m_bMesswerte = 0;
}

void CKorvelinDoc::InDialogKopieren(DlgInputDaten& d) const
{
    // Assigns the KorvelinEingabe part alone, so m_bGeaendert in d keeps the caller's value.
    static_cast<KorvelinEingabe&>(d) = *this;
}
