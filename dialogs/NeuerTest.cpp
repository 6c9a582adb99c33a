#include "dialogs/NeuerTest.h"

#include <algorithm>
#include <cmath>

#include "dialogs/EingabePruefung.h"
#include "dialogs/Pulserzeugung.h"
#include "platform/Format.h"

double RunderZeitschritt(double spanne, int schritte)
{
    const double roh = std::max(spanne / std::max(schritte, 1), 0.001);
    const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
    for (double m : { 1.0, 2.0, 2.5, 5.0, 10.0 })
        if (m * zehner >= roh * (1 - 1e-9))
            return m * zehner;
    return 10 * zehner;
}

float StartdruckAusMesswerten(const std::vector<double>& zeit, const std::vector<double>& druck, float start)
{
    // The pressure before the first rate began, as near as the readings tell.
    if (druck.empty())
        return 100;
    size_t i = 0;
    for (size_t k = 0; k < zeit.size() && k < druck.size(); ++k)
        if (zeit[k] <= static_cast<double>(start))
            i = k;
    return static_cast<float>(druck[i]);
}

namespace {

// The end time at least the last reading, in float as the document holds it.
float Aufrunden(double ende, double start, double schritt)
{
    const double n = std::ceil((ende - start) / schritt - 1e-9);
    float f = static_cast<float>(start + n * schritt);
    while (static_cast<double>(f) < ende)
        f = std::nextafter(f, 1e30f);
    return f;
}

bool ZeitenFestlegen(const NeuAngaben& a, DlgInputDaten& d, Messages& messages)
{
    const char* einheit = a.tage ? "Tage" : "Stunden";
    const bool mess = !a.messzeit.empty();
    const double letzte = mess ? a.messzeit.back() : 0;
    d.m_fStartzeit = a.startzeit;
    if (a.endzeit >= 0 && mess && static_cast<double>(a.endzeit) < letzte) {
        messages.Notice(Format("Die Endzeit %g %s liegt vor der letzten Meßzeit %.10g %s; ohne --endzeit "
                               "wird sie aus den Meßwerten gewählt.",
            static_cast<double>(a.endzeit), einheit, letzte, einheit));
        return false;
    }
    const double ende = a.endzeit >= 0 ? a.endzeit : std::max(SchemaEnde(a.schema), letzte);
    const double spanne = ende - a.startzeit;
    const double schritt = a.zeitschritt > 0 ? a.zeitschritt : RunderZeitschritt(spanne, 400);
    d.m_fZeitschritt = static_cast<float>(schritt);
    d.m_fEndzeit = a.endzeit >= 0 ? a.endzeit : Aufrunden(ende, a.startzeit, schritt);
    const double schritte = (static_cast<double>(d.m_fEndzeit) - a.startzeit) / schritt;
    d.m_nAusgabe = a.ausgabe > 0 ? a.ausgabe : std::max(1, static_cast<int>(std::ceil(schritte / 50)));
    return true;
}

} // namespace

bool NeuenTestAufbauen(const NeuAngaben& a, DlgInputDaten& d, Messages& messages)
{
    d = DlgInputDaten();
    d.m_strTitel = a.titel;
    const int n = static_cast<int>(a.abstaende.size());
    if (n < 1 || n > KorvelinEingabe::kMaxPulsbohrungen) {
        messages.Notice(Format("Es sind 1 bis %d Abstände von Pulsbohrungen anzugeben (angegeben: %d).",
            KorvelinEingabe::kMaxPulsbohrungen, n));
        return false;
    }
    d.m_nBohrungen = n;
    std::copy(a.abstaende.begin(), a.abstaende.end(), d.m_fAbstand);
    d.m_arrRatenZeit = a.schema;
    d.m_bTage = a.tage ? 1 : 0;
    d.m_fMaechtigkeit = a.maechtigkeit;
    d.m_fPermeabilitaet = a.permeabilitaet;
    d.m_fPorositaet = a.porositaet;
    d.m_fViskositaet = a.viskositaet;
    d.m_fKompressibilitaet = a.kompressibilitaet;
    d.m_fFormationsvolumenfaktor = a.formationsvolumenfaktor;
    d.m_fDrucktrend = a.drucktrend;
    d.m_fStartdruck
        = a.startdruck >= 0 ? a.startdruck : StartdruckAusMesswerten(a.messzeit, a.messdruck, a.startzeit);
    d.m_arrMesswerte = a.messzeilen;
    if (!ZeitenFestlegen(a, d, messages))
        return false;
    d.m_bGeaendert = 1;
    return EingabeBestaetigen(d, messages);
}
