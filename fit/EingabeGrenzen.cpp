#include "fit/EingabeGrenzen.h"

#include "dialogs/DlgInputWerte.h"
#include "dialogs/EingabeBereiche.h"

FitGrenzen FitGrenzenDesEingabedialogs()
{
    FitGrenzen g;
    auto von = [](int id, double* ziel) {
        EingabeBereich b;
        if (EingabeBereichVon(id, b)) {
            ziel[0] = b.min;
            ziel[1] = b.max;
        }
    };
    von(DlgInputId::Permeabilitaet, g.permeabilitaet);
    von(DlgInputId::Porositaet, g.porositaet);
    von(DlgInputId::Kompressibilitaet, g.kompressibilitaet);
    von(DlgInputId::Startdruck, g.startdruck);
    von(DlgInputId::Drucktrend, g.drucktrend);
    return g;
}
