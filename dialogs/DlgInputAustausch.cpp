#include "dialogs/DlgInputAustausch.h"

#include <cmath>

#include "platform/Zahlentext.h"

bool DlgInputDoDataExchange(FeldAustausch& dx, DlgInputWerte& w)
{
    using namespace DlgInputId;
    // The list box 1034 is only bound here; its lines are the editor's.
    return dx.FloatBereich(Formationsvolumenfaktor, w.m_fFormationsvolumenfaktor,
               "Formationsvolumenfaktor( - )", 0.0001f, 10.0f)
        && dx.IntBereich(Bohrungen, w.m_nBohrungen, "Anzahl der Pulsbohrungen", 1, 11)
        && dx.FloatBereich(Zeitschritt, w.m_fZeitschritt, w.m_strZeitschrittText, 0.001f, 1000.0f)
        && dx.FloatBereich(Drucktrend, w.m_fDrucktrend, w.m_strDrucktrendText, -1000.0f, 10000.0f)
        && dx.FloatBereich(Endzeit, w.m_fEndzeit, w.m_strEndzeitText, 0.0f, 10000.0f)
        && dx.FloatBereich(Maechtigkeit, w.m_fMaechtigkeit, "Mächtigkeit (m)", 0.01f, 100.0f)
        && dx.FloatBereich(Permeabilitaet, w.m_fPermeabilitaet, "Permeabilität (mD)", 0.1f, 10000.0f)
        && dx.FloatBereich(Porositaet, w.m_fPorositaet, "Porosität ( - )", 0.0001f, 1.0f)
        && dx.FloatBereich(Startdruck, w.m_fStartdruck, "Startdruck(Bar)", 1.0f, 10000.0f)
        && dx.FloatBereich(Startzeit, w.m_fStartzeit, w.m_strStartzeitText, 0.0f, 10000.0f)
        && dx.IntBereich(Stoerungen, w.m_nStoerungen, "Störungsanzahl", 0, 4)
        && (dx.Text(Titel, w.m_strTitel), true)
        && dx.FloatBereich(Viskositaet, w.m_fViskositaet, "Viskosität (cp )", 0.0001f, 10000.0f)
        && dx.FloatBereich(
            Kompressibilitaet, w.m_fKompressibilitaet, "Kompressibilität (1/10**5 Bar)", 1.0f, 10000.0f)
        && (dx.Check(Tage, w.m_bTage), dx.Text(EndzeitText, w.m_strEndzeitText),
            dx.Text(StartzeitText, w.m_strStartzeitText), dx.Text(ZeitschrittText, w.m_strZeitschrittText),
            dx.Text(DrucktrendText, w.m_strDrucktrendText), true)
        && dx.Float(Abstand1, w.m_fAbstand1, "Abstand zur 1.Pulsbohrung (m)")
        && dx.Float(Abstand2, w.m_fAbstand2, "Abstand zur 2.Pulsbohrung (m)")
        && (dx.Radio(ZeileAendern, w.m_nZeilenAktion), dx.Text(Zeile, w.m_strZeile),
            dx.Text(Status, w.m_strStatus), true)
        && dx.IntBereich(Ausgabe, w.m_nAusgabe, "Ausgabe jedes n-ten Wertes", 1, 10000)
        && (dx.Text(EinheitText, w.m_strEinheitText), true)
        && dx.Float(Abstand3, w.m_fAbstand3, "Abstand zur 3.Pulsbohrung (m)")
        && (dx.Check(Detail, w.m_bDetail), true);
}

bool WerteAustausch::Float(int, float& wert, const std::string& feld)
{
    float v = 0;
    if (!std::isfinite(wert) || !TextIstFloat(ZahlText(wert), v)) {
        m_messages.Notice(KeineZahlMeldung(feld));
        return false;
    }
    wert = v;
    return true;
}

bool WerteAustausch::FloatBereich(int, float& wert, const std::string& feld, float min, float max)
{
    float v = wert;
    if (std::isfinite(wert))
        TextIstFloat(ZahlText(wert), v);
    if (!(v >= min && v <= max)) {
        m_messages.Notice(BereichMeldungFloat(feld, min, max));
        return false;
    }
    wert = v;
    return true;
}

bool WerteAustausch::IntBereich(int, int32_t& wert, const std::string& feld, int32_t min, int32_t max)
{
    if (wert < min || wert > max) {
        m_messages.Notice(BereichMeldungInt(feld, min, max));
        return false;
    }
    return true;
}

void WerteAustausch::Check(int, int32_t& wert)
{
    wert = wert != 0 ? 1 : 0;
}
