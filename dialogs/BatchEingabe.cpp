#include "dialogs/BatchEingabe.h"

#include <utility>

#include "dialogs/EingabePruefung.h"
#include "dialogs/Messwertdatei.h"
#include "platform/Format.h"

bool BatchEingabe::DoModal(DlgInputDaten& daten)
{
    m_bGezeigt = true;
    if (m_bDetail)
        daten.m_bDetail = 1;
    if (!m_strMesswertdatei.empty()) {
        // As the measured-values dialog ended with OK: its lines replace the
        // old ones and count as a change.
        MesswertdateiErgebnis e = MesswertdateiLesen(m_strMesswertdatei, m_messages);
        if (!e.fehler.empty()) {
            // A refused file refuses the run, as in every command alike.
            m_bAbgelehnt = true;
            return false;
        }
        daten.m_arrMesswerte = std::move(e.zeilen);
        daten.m_bGeaendert = 1;
    }
    const bool ok = EingabeBestaetigen(daten, m_messages);
    m_bAbgelehnt = !ok;
    return ok;
}

bool BatchEingabe::Gerechnet(const std::string& datei, bool gerechnet, const char* wozu)
{
    if (!m_bGezeigt) {
        m_messages.Notice(Format("Die Datei %s ist leer: es gibt keine Eingabe %s.", datei.c_str(), wozu));
        return false;
    }
    return !m_bAbgelehnt && gerechnet;
}
