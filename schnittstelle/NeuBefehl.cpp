#include "schnittstelle/NeuBefehl.h"

#include <sstream>

#include "core/CKorvelinDoc.h"
#include "core/Grenzen.h"
#include "core/Messreihe.h"
#include "platform/Format.h"
#include "platform/GanzeDatei.h"
#include "schnittstelle/AuswertenTeile.h"
#include "schnittstelle/CliBefehle.h"
#include "schnittstelle/Dokumentzugang.h"

namespace {

// The schedule file: its lines that hold anything but blanks and a comment
// after '#'.
bool SchemaLesen(const std::string& pfad, std::vector<std::string>& zeilen, Messages& messages)
{
    std::string text;
    if (const int err = GanzeDateiLesen(pfad, text, kMaxDokumentBytes)) {
        messages.Notice(LeseFehler(pfad, err));
        return false;
    }
    std::istringstream ein(text);
    std::string z;
    while (std::getline(ein, z)) {
        if (!z.empty() && z.back() == '\r')
            z.pop_back();
        const std::string inhalt = z.substr(0, z.find('#'));
        if (inhalt.find_first_not_of(" \t") != std::string::npos)
            zeilen.push_back(inhalt);
    }
    if (zeilen.empty()) {
        messages.Notice(Format("Die Datei %s enthält keine Zeile des Raten-Zeit-Schemas.", pfad.c_str()));
        return false;
    }
    return true;
}

int SchemaAufbauen(const NeuAufruf& a, std::vector<std::string>& zeilen, Messages& messages)
{
    const bool datei = !a.schemaDatei.empty();
    const bool konstant = a.dauerGegeben;
    if (int(datei) + int(a.pulseGegeben) + int(konstant) != 1) {
        messages.Notice("Bitte genau ein Raten-Zeit-Schema angeben: --schema DATEI, --pulse N --pulsdauer L "
                        "--pause P --rate Q oder --rate Q --dauer T.");
        return kAusgangAufruf;
    }
    if (datei)
        return SchemaLesen(a.schemaDatei, zeilen, messages) ? kAusgangOk : kAusgangAbgelehnt;
    if (!a.rateGegeben || (a.pulseGegeben && (!a.pulsdauerGegeben || !a.pauseGegeben))) {
        messages.Notice(a.pulseGegeben ? "Zu --pulse gehören --pulsdauer, --pause und --rate."
                                       : "Zu --dauer gehört --rate.");
        return kAusgangAufruf;
    }
    std::string fehler;
    Pulsfolge p = a.puls;
    p.rate = a.rate;
    const bool ok = a.pulseGegeben ? PulseErzeugen(p, zeilen, fehler)
                                   : KonstanteRate(1, a.rate, a.dauer, zeilen, fehler);
    if (!ok) {
        messages.Notice(fehler);
        return kAusgangAbgelehnt;
    }
    return kAusgangOk;
}

} // namespace

int NeuDaten(const NeuAufruf& a, DlgInputDaten& d, Messages& messages)
{
    NeuAngaben angaben = a.angaben;
    angaben.tage = a.zeiteinheit == "d";
    angaben.schema.clear();
    if (const int s = SchemaAufbauen(a, angaben.schema, messages); s != kAusgangOk)
        return s;
    if (!a.messwerte.empty()) {
        Messdatei m = MessdateiAusPfad(a.messwerte);
        if (!m.fehler.empty()) {
            messages.Notice(m.fehler);
            return kAusgangAbgelehnt;
        }
        if (const std::string h = HinweiseText(m); !h.empty())
            messages.Notice(h);
        angaben.messzeilen = std::move(m.zeilen);
        angaben.messzeit = std::move(m.zeit);
        angaben.messdruck = std::move(m.druck);
    }
    return NeuenTestAufbauen(angaben, d, messages) ? kAusgangOk : kAusgangAbgelehnt;
}

bool NeuSpeichern(const DlgInputDaten& d, const std::string& pfad, Messages& messages)
{
    CKorvelinDoc doc(messages);
    doc.OnNewDocument();
    static_cast<KorvelinEingabe&>(doc) = d;
    return doc.OnSaveDocument(AbsoluterPfad(pfad));
}

std::string NeuZusammenfassung(const DlgInputDaten& d)
{
    return "Startdruck " + FloatText(d.m_fStartdruck) + " BAR, Zeit von " + FloatText(d.m_fStartzeit)
        + " bis " + FloatText(d.m_fEndzeit) + (d.m_bTage ? " Tage" : " Stunden") + " in Schritten von "
        + FloatText(d.m_fZeitschritt)
        + Format(", %zu Zeilen im Raten-Zeit-Schema, %zu Meßwerte", d.m_arrRatenZeit.size(),
            d.m_arrMesswerte.size());
}

int NeuBefehl(const NeuAufruf& a, Messages& messages, std::FILE* out)
{
    DlgInputDaten d;
    if (const int s = NeuDaten(a, d, messages); s != kAusgangOk)
        return s;
    if (!NeuSpeichern(d, a.aus, messages))
        return kAusgangAbgelehnt;
    std::fprintf(out, "%s angelegt: %s\n", a.aus.c_str(), NeuZusammenfassung(d).c_str());
    return AusgabeAbschliessen(out, messages, "Die Zusammenfassung");
}
