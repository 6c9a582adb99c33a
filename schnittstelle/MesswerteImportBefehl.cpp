#include "schnittstelle/MesswerteImportBefehl.h"

#include "core/CKorvelinDoc.h"
#include "messdaten/Dateilesen.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"
#include "schnittstelle/CliBefehle.h"
#include "schnittstelle/Dokumentzugang.h"

namespace {

int TrendEintragen(const std::string& datei, const Grundlinie& g, bool tage, Messages& messages)
{
    CKorvelinDoc doc(messages);
    doc.OnNewDocument();
    if (!OhneLaufLaden(doc, datei, messages))
        return kAusgangAbgelehnt;
    if ((doc.m_bTage != 0) != tage) {
        messages.Notice(Format("Der Test in %s rechnet in %s, die Meßwerte wurden in %s umgerechnet; der "
                               "Drucktrend wurde nicht eingetragen.",
            datei.c_str(), doc.m_bTage ? "Tagen" : "Stunden", tage ? "Tagen" : "Stunden"));
        return kAusgangAbgelehnt;
    }
    doc.m_fDrucktrend = static_cast<float>(g.steigung);
    return doc.OnSaveDocument(AbsoluterPfad(datei)) ? kAusgangOk : kAusgangAbgelehnt;
}

} // namespace

int MesswerteImportBefehl(const MesswerteImportAufruf& a, Messages& messages, std::FILE* out)
{
    std::string text, luft;
    if (const int err = GaugeDateiLesen(a.ein, text)) {
        messages.Notice(LeseFehler(a.ein, err));
        return kAusgangAbgelehnt;
    }
    ImportEinstellungen e = a.einstellungen;
    e.luftdruck = !a.luftdruckDatei.empty();
    if (e.luftdruck) {
        if (const int err = GaugeDateiLesen(a.luftdruckDatei, luft)) {
            messages.Notice(LeseFehler(a.luftdruckDatei, err));
            return kAusgangAbgelehnt;
        }
    }
    if (!a.trendDokument.empty() && !e.grundlinie) {
        messages.Notice("Ein Drucktrend kann nur aus einer Grundlinie eingetragen werden (--grundlinie).");
        return kAusgangAufruf;
    }
    const ImportErgebnis r = MesswerteImportieren(text, a.ein, e, luft, a.luftdruckDatei);
    if (!r.hinweis.empty())
        messages.Notice(r.hinweis);
    if (!r.fehler.empty()) {
        messages.Notice(r.fehler);
        return kAusgangAbgelehnt;
    }
    if (const int err = SafeWrite(a.aus, r.Dateitext())) {
        messages.Notice(SchreibFehler(a.aus, err));
        return kAusgangAbgelehnt;
    }
    std::fprintf(out, "%s\n", r.Zusammenfassung().c_str());
    if (r.grundlinie)
        std::fprintf(out, "%s\n", GrundlinieText(*r.grundlinie, e.tage).c_str());
    if (r.grundlinie && !a.trendDokument.empty()) {
        const int s = TrendEintragen(a.trendDokument, *r.grundlinie, e.tage, messages);
        if (s != kAusgangOk)
            return s;
        std::fprintf(out, "Drucktrend %.6g in %s eingetragen\n",
            static_cast<double>(static_cast<float>(r.grundlinie->steigung)), a.trendDokument.c_str());
    }
    return std::fflush(out) == 0 ? kAusgangOk : kAusgangAbgelehnt;
}
