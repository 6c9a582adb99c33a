#include "fit/EingabeGrenzen.h"

#include "dialogs/DlgInputWerte.h"
#include "dialogs/EingabeBereiche.h"

FitGrenzen::FitGrenzen()
{
    auto von = [](int id, double* ziel) {
        EingabeBereich b;
        if (EingabeBereichVon(id, b)) {
            ziel[0] = b.min;
            ziel[1] = b.max;
        }
    };
    von(DlgInputId::Permeabilitaet, permeabilitaet);
    von(DlgInputId::Porositaet, porositaet);
    von(DlgInputId::Kompressibilitaet, kompressibilitaet);
    von(DlgInputId::Startdruck, startdruck);
    von(DlgInputId::Drucktrend, drucktrend);
}

FitGrenzen FitGrenzenDesEingabedialogs()
{
    return FitGrenzen();
}
