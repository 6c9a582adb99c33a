#include "cli/MesswerteImportBefehl.h"

#include "cli/CliBefehle.h"
#include "cli/Dokumentzugang.h"
#include "cli/Stroeme.h"
#include "core/CKorvelinDoc.h"
#include "messdaten/Dateilesen.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"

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
    if (a.trendDokument == "-" || (a.ein == "-" && a.luftdruckDatei == "-")) {
        messages.Notice(a.trendDokument == "-"
                ? "Der Drucktrend wird in eine Dokumentdatei eingetragen, nicht in die Standardausgabe."
                : "Nur eine Datei kann von der Standardeingabe gelesen werden, nicht die Tabelle und der "
                  "Luftdruck zugleich.");
        return kAusgangAufruf;
    }
    std::string text, luft;
    if (const int err = GaugeDateiLesen(EingabeDatei(a.ein), text)) {
        messages.Notice(LeseFehler(a.ein, err));
        return kAusgangAbgelehnt;
    }
    ImportEinstellungen e = a.einstellungen;
    e.luftdruck = !a.luftdruckDatei.empty();
    if (e.luftdruck) {
        if (const int err = GaugeDateiLesen(EingabeDatei(a.luftdruckDatei), luft)) {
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
    if (const int err = SafeWrite(AusgabeDatei(a.aus), r.Dateitext())) {
        messages.Notice(SchreibFehler(a.aus, err));
        return kAusgangAbgelehnt;
    }
    // With the measured values on stdout the summary goes with the messages.
    auto sagen = [&](const std::string& zeile) {
        if (ZurStandardausgabe(a.aus))
            messages.Notice(zeile);
        else
            std::fprintf(out, "%s\n", zeile.c_str());
    };
    sagen(r.Zusammenfassung());
    if (r.grundlinie)
        sagen(GrundlinieText(*r.grundlinie, e.tage));
    if (r.grundlinie && !a.trendDokument.empty()) {
        const int s = TrendEintragen(a.trendDokument, *r.grundlinie, e.tage, messages);
        if (s != kAusgangOk)
            return s;
        sagen(Format("Drucktrend %.6g in %s eingetragen",
            static_cast<double>(static_cast<float>(r.grundlinie->steigung)), a.trendDokument.c_str()));
    }
    return std::fflush(out) == 0 ? kAusgangOk : kAusgangAbgelehnt;
}
