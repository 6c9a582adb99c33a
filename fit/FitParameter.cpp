#include "fit/Anpassung.h"

#include <algorithm>
#include <iterator>

#include "fit/ParameterFelder.h"
#include "platform/Format.h"

namespace fit_intern {

const Feld kFelder[] = {
    { "Permeabilitaet", &ModellWerte::permeabilitaet, &FitGrenzen::permeabilitaet,
        &KorvelinRecord::m_fPermeabilitaet },
    { "Porositaet", &ModellWerte::porositaet, &FitGrenzen::porositaet, &KorvelinRecord::m_fPorositaet },
    { "Kompressibilitaet", &ModellWerte::kompressibilitaet, &FitGrenzen::kompressibilitaet,
        &KorvelinRecord::m_fKompressibilitaet },
    { "Startdruck", &ModellWerte::startdruck, &FitGrenzen::startdruck, &KorvelinRecord::m_fStartdruck },
    { "Drucktrend", &ModellWerte::drucktrend, &FitGrenzen::drucktrend, &KorvelinRecord::m_fDrucktrend },
};
static_assert(std::size(kFelder) == static_cast<size_t>(FitGroesse::Abstand));

// The field of a parameter that is not a distance.
const Feld& FeldVon(FitGroesse g)
{
    return kFelder[static_cast<size_t>(g)];
}

void SpalteVerlangen(const FitParameter& p, ModellSpalten& spalten)
{
    if (p.groesse == FitGroesse::Permeabilitaet)
        spalten.lnK = true;
    else if (p.groesse == FitGroesse::Porositaet || p.groesse == FitGroesse::Kompressibilitaet)
        spalten.lnPhiC = true;
    else if (p.groesse == FitGroesse::Abstand)
        spalten.abstand.push_back(p.bohrung);
}

double Ableitung(const FitParameter& p, const ModellAuswertung& a, size_t abstand, int i, double zeit,
    double wert, bool logRaum)
{
    switch (p.groesse) {
    case FitGroesse::Permeabilitaet:
        return logRaum ? a.dLnK[i] : a.dLnK[i] / wert;
    case FitGroesse::Porositaet:
    case FitGroesse::Kompressibilitaet:
        return logRaum ? a.dLnPhiC[i] : a.dLnPhiC[i] / wert;
    case FitGroesse::Startdruck:
        return logRaum ? wert : 1;
    case FitGroesse::Drucktrend:
        return zeit;
    case FitGroesse::Abstand:
        return logRaum ? a.dAbstand[abstand][i] * wert : a.dAbstand[abstand][i];
    }
    return 0;
}

bool Linear(FitGroesse g)
{
    return g == FitGroesse::Startdruck || g == FitGroesse::Drucktrend;
}

} // namespace fit_intern

using namespace fit_intern;

std::string FitParameter::Name() const
{
    if (groesse == FitGroesse::Abstand)
        return Format("Abstand.%d", bohrung);
    return FeldVon(groesse).name;
}

double FitParameter::Wert(const ModellWerte& w) const
{
    if (groesse == FitGroesse::Abstand)
        return w.abstand.at(static_cast<size_t>(bohrung - 1));
    return w.*FeldVon(groesse).wert;
}

void FitParameter::Setzen(ModellWerte& w, double wert) const
{
    if (groesse == FitGroesse::Abstand)
        w.abstand.at(static_cast<size_t>(bohrung - 1)) = wert;
    else
        w.*FeldVon(groesse).wert = wert;
}

namespace {

const char* const kNamen
    = "Permeabilitaet, Porositaet, Kompressibilitaet, Startdruck, Drucktrend und Abstand.N";

std::string Ohne(const std::string& s)
{
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const auto b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

} // namespace

bool FitParameterLesen(
    const std::string& liste, const DruckModell& modell, std::vector<FitParameter>& frei, std::string& fehler)
{
    frei.clear();
    size_t pos = 0;
    while (true) {
        const size_t komma = liste.find(',', pos);
        const std::string name
            = Ohne(liste.substr(pos, komma == std::string::npos ? std::string::npos : komma - pos));
        FitParameter p;
        if (name.empty()) {
            fehler
                = Format("In der Liste der freien Parameter \"%s\" fehlt ein Name; anpassen lassen sich %s.",
                    liste.c_str(), kNamen);
            return false;
        } else if (const auto f = std::find_if(
                       std::begin(kFelder), std::end(kFelder), [&](const Feld& k) { return name == k.name; });
                   f != std::end(kFelder)) {
            p.groesse = static_cast<FitGroesse>(f - std::begin(kFelder));
        } else if (name.rfind("Abstand.", 0) == 0 && name.size() > 8 && name.size() <= 10
            && name.find_first_not_of("0123456789", 8) == std::string::npos) {
            p.groesse = FitGroesse::Abstand;
            p.bohrung = std::stoi(name.substr(8));
            const std::string grund = modell.AbstandNichtAnpassbar(p.bohrung);
            if (!grund.empty()) {
                fehler = grund;
                return false;
            }
        } else {
            fehler = Format("Unbekannter Parameter \"%s\": anpassen lassen sich %s.", name.c_str(), kNamen);
            return false;
        }
        for (const FitParameter& q : frei)
            if (q.Name() == p.Name()) {
                fehler = Format("Der Parameter %s ist zweimal genannt.", name.c_str());
                return false;
            }
        frei.push_back(p);
        if (komma == std::string::npos)
            break;
        pos = komma + 1;
    }
    const auto hat = [&](FitGroesse g) {
        return std::any_of(frei.begin(), frei.end(), [g](const FitParameter& p) { return p.groesse == g; });
    };
    if (hat(FitGroesse::Porositaet) && hat(FitGroesse::Kompressibilitaet)) {
        fehler
            = "Porositaet und Kompressibilitaet können nicht zusammen angepaßt werden: nur ihr Produkt geht "
              "in den Druck ein.";
        return false;
    }
    return true;
}

void FitUebernehmen(const FitErgebnis& ergebnis, KorvelinRecord& rec)
{
    for (const FitParameterErgebnis& p : ergebnis.parameter) {
        const auto f = static_cast<float>(p.wert);
        if (p.parameter.groesse != FitGroesse::Abstand)
            rec.*FeldVon(p.parameter.groesse).record = f;
        else if (p.parameter.bohrung >= 1 && p.parameter.bohrung <= KorvelinRecord::kMaxPulsbohrungen)
            rec.m_fAbstand[p.parameter.bohrung - 1] = f;
    }
}
