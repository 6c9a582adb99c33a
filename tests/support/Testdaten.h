#pragma once
// Inputs shared by the pure and the window tests.
#include <algorithm>
#include <initializer_list>

#include "core/DlgInputDaten.h"
#include "faults/StoerungDaten.h"

// A test that OK in the input dialog accepts without any message.
inline void GueltigeEingabe(DlgInputDaten& d)
{
    d.m_fStartzeit = 0;
    d.m_fEndzeit = 100;
    d.m_fZeitschritt = 1;
    d.m_fStartdruck = 100;
    d.m_fDrucktrend = 0;
    d.m_fFormationsvolumenfaktor = 1;
    d.m_fMaechtigkeit = 10;
    d.m_fPermeabilitaet = 100;
    d.m_fViskositaet = 1;
    d.m_fPorositaet = 0.2f;
    d.m_fKompressibilitaet = 1;
    d.m_nBohrungen = 1;
    d.m_nAusgabe = 10;
    d.m_fAbstand[0] = 100;
    d.m_arrRatenZeit = { "    1           100             10" };
}

// The worked example, set on a document after Standardwerte or
// OnNewDocument (1 cp, porosity 0.2, compressibility 1, factor 1, no trend):
// 100 mD, 10 m, 100 bar, one well at 100 m producing 100 m3/day until 10 h,
// every step reported. Times and the rest stay the caller's.
template <class T> void Rechenbeispiel(T& d)
{
    d.m_fPermeabilitaet = 100;
    d.m_fMaechtigkeit = 10;
    d.m_fStartdruck = 100;
    d.m_nBohrungen = 1;
    d.m_fAbstand[0] = 100;
    d.m_nAusgabe = 1;
    d.m_arrRatenZeit = { "    1           100             10" };
}

// Fault data: n faults, N wells, distances r1/r2 of wells 1/2, then the
// pulse well's and the observation well's distances to the faults.
inline StoerungDaten StoerungDatenVon(
    int n, int N, float r1, float r2, std::initializer_list<float> puls, std::initializer_list<float> mess)
{
    StoerungDaten d;
    d.m_nStoerungen = n;
    d.m_nBohrungen = N;
    d.m_fAbstand1 = r1;
    d.m_fAbstand2 = r2;
    std::copy(puls.begin(), puls.end(), d.m_fAbstandPuls);
    std::copy(mess.begin(), mess.end(), d.m_fAbstandMess);
    return d;
}
