#include "dialogs/EingabePruefung.h"

#include "dialogs/DlgInputAustausch.h"
#include "dialogs/Schemaeditor.h"
#include "platform/Format.h"
#include "platform/Zahlentext.h"

void Zeiteinheit(DlgInputWerte& w)
{
    if (w.m_bTage) {
        w.m_strEndzeitText = "Endzeit (Tage)";
        w.m_strStartzeitText = "Startzeit (Tage)";
        w.m_strZeitschrittText = "Zeitschritt (Tage)";
        w.m_strDrucktrendText = "Drucktrend (Bar/Tag)";
        w.m_strEinheitText = "(m3/Tag)    (TAGE)  ";
    } else {
        w.m_strEndzeitText = "Endzeit (Stunden)";
        w.m_strStartzeitText = "Startzeit (Stunden)";
        w.m_strZeitschrittText = "Zeitschritt (Stunden)";
        w.m_strDrucktrendText = "Drucktrend (Bar/Stunde)";
        w.m_strEinheitText = "(m3/Tag)   (Stunden)";
    }
}

void DlgInputStart(DlgInputWerte& w, bool mitListe)
{
    Zeiteinheit(w);
    w.m_nZeilenAktion = 0;
    if (mitListe)
        w.m_lbZeilen = w.m_arrRatenZeit;
    w.m_nListAuswahl = -1;
    w.m_fAbstand1 = w.m_fAbstand[0];
    w.m_fAbstand2 = w.m_fAbstand[1];
    w.m_fAbstand3 = w.m_fAbstand[2];
    w.m_bGeaendert = 0;
}

namespace {

// The fault arrangement, named alike in the dialog's data and in the fault
// check: copied one way before the check, the other way after it.
template <class Von, class Nach> void StoerungsfelderKopieren(const Von& von, Nach& nach)
{
    nach.m_nStoerungen = von.m_nStoerungen;
    for (int k = 0; k < 4; ++k) {
        nach.m_fAbstandMess[k] = von.m_fAbstandMess[k];
        nach.m_fAbstandPuls[k] = von.m_fAbstandPuls[k];
    }
    nach.m_fAbstand1 = von.m_fAbstand1;
    nach.m_fAbstand2 = von.m_fAbstand2;
}

} // namespace

StoerungDaten StoerungVorbereiten(const DlgInputWerte& w)
{
    StoerungDaten s;
    StoerungsfelderKopieren(w, s);
    s.m_nBohrungen = w.m_nBohrungen;
    s.m_bFehler = 0;
    return s;
}

namespace {

// The distances of the wells in use: above 0, and those of wells 4 to 11
// within the further-wells dialog's range.
bool AbstaendePruefen(const DlgInputWerte& w, Messages& messages)
{
    if (w.m_fAbstand1 <= 0) {
        messages.Notice("Der Abstand zur 1.Pulsbohrung muß größer Null sein!");
        return false;
    }
    if (w.m_nBohrungen >= 2 && w.m_fAbstand2 <= 0) {
        messages.Notice("Der Abstand zur 2.Pulsbohrung muß größer Null sein!");
        return false;
    }
    if (w.m_nBohrungen >= 3 && (w.m_fAbstand2 <= 0 || w.m_fAbstand3 <= 0)) {
        messages.Notice("Der Abstand zur 2./3.Pulsbohrung muß größer Null sein!");
        return false;
    }
    // Wells 4 to 11 get their distances from the further-wells dialog, which
    // takes 0 to 20000 m only; a document can hold any number, so OK applies
    // the dialog's range with its message to the wells in use.
    for (int k = 4; k <= w.m_nBohrungen && k <= 11; ++k) {
        const float a = w.m_fAbstand[k - 1];
        if (!(a >= 0.0f && a <= 20000.0f)) {
            messages.Notice(BereichMeldungFloat(PulsbohrungBeschriftung(k), 0.0f, 20000.0f));
            return false;
        }
    }
    // Wells 4 to 11 take part in every run from three wells on, faults or
    // not (no image wells are built then), so a zero distance is refused
    // with faults too.
    for (int k = 4; k <= w.m_nBohrungen && k <= 11; ++k) {
        if (w.m_fAbstand[k - 1] == 0) {
            messages.Notice(Format("Der Abstand der %d.Pulsbohrung muß größer Null sein!", k));
            return false;
        }
    }
    return true;
}

} // namespace

bool OkPruefungen(
    DlgInputWerte& w, Messages& messages, bool& zurueckschreiben, const std::vector<std::string>* liste)
{
    zurueckschreiben = false;
    // The three well fields become the distances before any check, so that
    // they are taken even when a check below refuses OK.
    w.m_fAbstand[0] = w.m_fAbstand1;
    w.m_fAbstand[1] = w.m_fAbstand2;
    w.m_fAbstand[2] = w.m_fAbstand3;

    if (!(w.m_fEndzeit > w.m_fStartzeit)) {
        messages.Notice("Die Endzeit muß größer als die Startzeit sein!");
        return false;
    }
    if (w.m_nBohrungen >= 3 && w.m_nStoerungen >= 1
        && ((w.m_fAbstand1 > 0 && w.m_fAbstand1 < 7) || (w.m_fAbstand2 > 0 && w.m_fAbstand2 < 7))) {
        messages.Notice(
            "Mit Störungen kann nur eine Pulsbohrung gerechnet werden,\nwenn der Abstand einer Bohrung "
            "von der Störung kleiner 7 m ist.\nDie Störungsanzahl wird auf Null gesetzt");
        w.m_nStoerungen = 0;
        zurueckschreiben = true;
        return false;
    }
    if (!AbstaendePruefen(w, messages))
        return false;
    if (w.m_arrRatenZeit.empty()) {
        messages.Notice("Das Raten-Zeit-Schema ist nicht eingegeben");
        return false;
    }
    const double schritte = (static_cast<double>(w.m_fEndzeit) - static_cast<double>(w.m_fStartzeit))
        / static_cast<double>(w.m_fZeitschritt);
    if (schritte > 500) {
        const double bis
            = 500.0 * static_cast<double>(w.m_fZeitschritt) + static_cast<double>(w.m_fStartzeit);
        // "Zeitschtittes": spelled as the program has always shown it; do not correct.
        messages.Notice(
            Format("Die Grafik wird nur für 500 Punkte,d.h.bis %g Stunden gezeichnet\nBitte erhöhen "
                   "Sie die Dauer des Zeitschtittes",
                bis));
    }
    if (!SchemaPruefen(liste != nullptr ? *liste : w.m_lbZeilen, messages))
        return false;
    if (w.m_nStoerungen >= 1) {
        StoerungDaten probe = StoerungVorbereiten(w);
        if (probe.Pruefen(messages) == 1) {
            messages.Notice("Fehler bei den Störungsdaten!\nDie Störungsanzahl wird Null gesetzt!");
            w.m_nStoerungen = 0;
            zurueckschreiben = true;
            return false;
        }
    }
    return true;
}

void StoerungUebernehmen(DlgInputWerte& w, const StoerungDaten& gegeben, const StoerungDaten& ergebnis,
    bool ok, Messages& messages)
{
    if (ok) {
        bool gleich = ergebnis.m_nStoerungen == gegeben.m_nStoerungen
            && ergebnis.m_fAbstand1 == gegeben.m_fAbstand1 && ergebnis.m_fAbstand2 == gegeben.m_fAbstand2;
        for (int k = 0; k < 4; ++k)
            gleich = gleich && ergebnis.m_fAbstandMess[k] == gegeben.m_fAbstandMess[k]
                && ergebnis.m_fAbstandPuls[k] == gegeben.m_fAbstandPuls[k];
        w.m_bGeaendert = gleich ? 0 : 1;
        StoerungsfelderKopieren(ergebnis, w);
    }
    if (ergebnis.m_bFehler == 1) {
        messages.Notice("Fehler bei den Abständen zur Störung.\nDie Anzahl der Störungen wird 0 gesetzt.");
        w.m_nStoerungen = 0;
    }
}

const char* PulsbohrungBeschriftung(int k)
{
    static const char* const kBeschriftung[8] = {
        "Abstand zur 4.Pulsbohrung (m)",
        "Abstand zur 5.Pulsbohrung [m]",
        "Abstand zur 6.Pulsbohrung (m)",
        "Abstand zur 7.Pulsbohrung [m]",
        "Abstand zur 8.Pulsbohrung (m)",
        "Abstand zur 9.Pulsbohrung (m)",
        "Abstand zur 10.Pulsbohrung (m)",
        "Abstand zur 11.Pulsbohrung (m)",
    };
    return k >= 4 && k <= 11 ? kBeschriftung[k - 4] : "";
}

void PulsbohrungenUebernehmen(DlgInputWerte& w, const float abstand[8])
{
    bool gleich = true;
    for (int k = 0; k < 8; ++k)
        gleich = gleich && abstand[k] == w.m_fAbstand[3 + k];
    w.m_bGeaendert = gleich ? 0 : 1;
    for (int k = 0; k < 8; ++k)
        w.m_fAbstand[3 + k] = abstand[k];
}

bool EingabeBestaetigen(DlgInputDaten& daten, Messages& messages)
{
    // The schedule (up to a million lines) is moved in and out, not copied;
    // when the input is refused, daten gets it back as it was.
    DlgInputWerte w;
    std::vector<std::string> schema = std::move(daten.m_arrRatenZeit);
    static_cast<DlgInputDaten&>(w) = daten;
    w.m_arrRatenZeit = std::move(schema);
    struct Zurueck {
        DlgInputDaten& daten;
        std::vector<std::string>& schema;
        bool noetig = true;
        ~Zurueck()
        {
            if (noetig)
                daten.m_arrRatenZeit = std::move(schema);
        }
    } zurueck { daten, w.m_arrRatenZeit };
    // No window shows the list: the checks read the schedule, no copy of it.
    DlgInputStart(w, false);
    w.m_bGeaendert = daten.m_bGeaendert;

    WerteAustausch dx(messages);
    if (!DlgInputDoDataExchange(dx, w))
        return false;
    bool zurueckschreiben = false;
    if (!OkPruefungen(w, messages, zurueckschreiben, &w.m_arrRatenZeit))
        return false;
    // Closing takes the fields once more.
    if (!DlgInputDoDataExchange(dx, w))
        return false;
    zurueck.noetig = false;
    daten = std::move(static_cast<DlgInputDaten&>(w));
    return true;
}
