// The input edit command and File/New.
#include <algorithm>

#include "core/CKorvelinDoc.h"

void CKorvelinDoc::OnDataChange()
{
    DlgInputDaten dlg;
    InDialogKopieren(dlg);
    if (m_pInputDialog == nullptr || !m_pInputDialog->DoModal(dlg))
        return;

    const bool geaendert = dlg.m_fStartzeit != m_fStartzeit || dlg.m_fEndzeit != m_fEndzeit
        || dlg.m_fZeitschritt != m_fZeitschritt || dlg.m_fStartdruck != m_fStartdruck
        || dlg.m_fDrucktrend != m_fDrucktrend || dlg.m_fFormationsvolumenfaktor != m_fFormationsvolumenfaktor
        || dlg.m_fMaechtigkeit != m_fMaechtigkeit || dlg.m_fPermeabilitaet != m_fPermeabilitaet
        || dlg.m_fViskositaet != m_fViskositaet || dlg.m_fPorositaet != m_fPorositaet
        || dlg.m_fKompressibilitaet != m_fKompressibilitaet || dlg.m_bTage != m_bTage
        || dlg.m_nBohrungen != m_nBohrungen || dlg.m_fAbstand[0] != m_fAbstand[0]
        || dlg.m_fAbstand[1] != m_fAbstand[1] || dlg.m_fAbstand[2] != m_fAbstand[2]
        || dlg.m_nStoerungen != m_nStoerungen || dlg.m_bGeaendert == 1;
    if (geaendert) {
        m_bNeuRechnen = 1;
        SetModifiedFlag(true);
    } else {
        m_bNeuRechnen = 0;
    }

    m_fStartzeit = dlg.m_fStartzeit;
    m_fEndzeit = dlg.m_fEndzeit;
    m_fZeitschritt = dlg.m_fZeitschritt;
    m_fStartdruck = dlg.m_fStartdruck;
    m_fDrucktrend = dlg.m_fDrucktrend;
    m_fFormationsvolumenfaktor = dlg.m_fFormationsvolumenfaktor;
    m_fMaechtigkeit = dlg.m_fMaechtigkeit;
    m_fPermeabilitaet = dlg.m_fPermeabilitaet;
    m_fViskositaet = dlg.m_fViskositaet;
    m_fPorositaet = dlg.m_fPorositaet;
    m_fKompressibilitaet = dlg.m_fKompressibilitaet;
    m_nBohrungen = dlg.m_nBohrungen;
    m_bTage = dlg.m_bTage;
    m_bDetail = dlg.m_bDetail;
    m_nStoerungen = dlg.m_nStoerungen;
    std::copy(std::begin(dlg.m_fAbstand), std::end(dlg.m_fAbstand), m_fAbstand);
    m_nAusgabe = dlg.m_nAusgabe;
    std::copy(std::begin(dlg.m_fAbstandPuls), std::end(dlg.m_fAbstandPuls), m_fAbstandPuls);
    std::copy(std::begin(dlg.m_fAbstandMess), std::end(dlg.m_fAbstandMess), m_fAbstandMess);

    // An empty schedule in the dialog keeps the record's lines.
    if (!dlg.m_arrRatenZeit.empty())
        m_arrRatenZeit = std::move(dlg.m_arrRatenZeit);
    m_arrMesswerte = std::move(dlg.m_arrMesswerte);
    m_strTitel = std::move(dlg.m_strTitel);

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
