#pragma once
// The settings most import tests start from: times in seconds, every
// reading kept.
#include "messdaten/MesswertImport.h"

inline ImportEinstellungen Sekundentabelle()
{
    ImportEinstellungen e;
    e.tabelle.zeitform = Zeitform::Sekunden;
    e.ausduennung = Ausduennung::Keine;
    return e;
}
