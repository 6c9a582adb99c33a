#include "core/KorvelinEingabe.h"

bool EingabeGeaendert(const KorvelinEingabe& vorher, const KorvelinEingabe& nachher)
{
    const KorvelinEingabe& a = nachher;
    const KorvelinEingabe& b = vorher;
    return a.m_fStartzeit != b.m_fStartzeit || a.m_fEndzeit != b.m_fEndzeit
        || a.m_fZeitschritt != b.m_fZeitschritt || a.m_fStartdruck != b.m_fStartdruck
        || a.m_fDrucktrend != b.m_fDrucktrend || a.m_fFormationsvolumenfaktor != b.m_fFormationsvolumenfaktor
        || a.m_fMaechtigkeit != b.m_fMaechtigkeit || a.m_fPermeabilitaet != b.m_fPermeabilitaet
        || a.m_fViskositaet != b.m_fViskositaet || a.m_fPorositaet != b.m_fPorositaet
        || a.m_fKompressibilitaet != b.m_fKompressibilitaet || a.m_bTage != b.m_bTage
        || a.m_nBohrungen != b.m_nBohrungen || a.m_fAbstand[0] != b.m_fAbstand[0]
        || a.m_fAbstand[1] != b.m_fAbstand[1] || a.m_fAbstand[2] != b.m_fAbstand[2]
        || a.m_nStoerungen != b.m_nStoerungen;
}
