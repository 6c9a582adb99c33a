#pragma once
// Every member of the input dialog that is not a control: the data it
// exchanges with the document plus its own working members (the three well
// distances of its fields, the schedule editor's state, the labels). The
// window derives from it; the checks work on it without a window.
#include <cstdint>
#include <string>
#include <vector>

#include "core/DlgInputDaten.h"

struct DlgInputWerte : DlgInputDaten {
    float m_fAbstand1 = 0;
    float m_fAbstand2 = 0;
    float m_fAbstand3 = 0;
    int32_t m_nMarkiert = -1;
    int32_t m_nZeilenAktion = -1; // 0 change, 1 append, 2 insert, 3 delete
    std::string m_strZeile;
    std::string m_strStatus;
    std::string m_strEndzeitText;
    std::string m_strStartzeitText;
    std::string m_strZeitschrittText;
    std::string m_strDrucktrendText;
    std::string m_strEinheitText;

    // The schedule list box: its lines (the working copy of the schedule
    // while the dialog is open) and its selection, -1 for none.
    std::vector<std::string> m_lbZeilen;
    int32_t m_nListAuswahl = -1;
};

// The control IDs of the input dialog.
namespace DlgInputId {
enum : int {
    Ok = 1000,
    Abbrechen = 2,
    Titel = 1001,
    Bohrungen = 1002,
    Startzeit = 1003,
    Endzeit = 1004,
    Zeitschritt = 1006,
    Startdruck = 1007,
    Drucktrend = 1008,
    Maechtigkeit = 1009,
    Formationsvolumenfaktor = 1010,
    Permeabilitaet = 1011,
    Porositaet = 1012,
    Viskositaet = 1013,
    Kompressibilitaet = 1014,
    Stoerungen = 1015,
    Tage = 1016,
    EndzeitText = 1017,
    StartzeitText = 1018,
    ZeitschrittText = 1019,
    DrucktrendText = 1020,
    Abstand1 = 1021,
    Abstand2 = 1022,
    StoerungKnopf = 1023,
    Zeile = 1033,
    RatenZeit = 1034,
    ZeileAendern = 1035,
    ZeileAnhaengen = 1036,
    ZeileEinfuegen = 1037,
    ZeileLoeschen = 1038,
    Status = 1039,
    Ausgabe = 1042,
    EinheitText = 1044,
    Abstand3 = 1045,
    Detail = 1047,
    MesswerteKnopf = 1048,
    PulsbohrungenKnopf = 1051,
    PulseErzeugenKnopf = 1052,
};
}
