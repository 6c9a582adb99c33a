#pragma once
// The data the input dialog exchanges with the document: the members of the
// dialog that carry the document's names. The dialog is a value editor: it
// gets this struct, edits it and hands it back on OK.
#include <cstdint>
#include <string>
#include <vector>

struct DlgInputDaten {
    float m_fAbstandMess[4] = { 0, 0, 0, 0 };
    float m_fAbstandPuls[4] = { 0, 0, 0, 0 };
    float m_fAbstand[11] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    int32_t m_bGeaendert = 0;
    std::vector<std::string> m_arrMesswerte;
    std::vector<std::string> m_arrRatenZeit;

    float m_fStartzeit = 0;
    float m_fEndzeit = 0;
    float m_fZeitschritt = 0;
    float m_fStartdruck = 0;
    float m_fDrucktrend = 0;
    float m_fFormationsvolumenfaktor = 0;
    float m_fMaechtigkeit = 0;
    float m_fPermeabilitaet = 0;
    float m_fViskositaet = 0;
    float m_fPorositaet = 0;
    float m_fKompressibilitaet = 0;

    int32_t m_nBohrungen = 0;
    int32_t m_nStoerungen = 0;
    int32_t m_nAusgabe = 0;
    int32_t m_bTage = 0;
    int32_t m_bDetail = 0;
    std::string m_strTitel;
};

// Shows the input dialog on the data; true when it ended with OK (the data
// then holds the confirmed values), false for Cancel.
class InputDialog {
public:
    virtual ~InputDialog() = default;
    virtual bool DoModal(DlgInputDaten& daten) = 0;
};
