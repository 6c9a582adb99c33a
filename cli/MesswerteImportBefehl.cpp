#include "cli/MesswerteImportBefehl.h"

#include <cmath>
#include <limits>
#include <new>
#include <sys/stat.h>

#include "cli/CliBefehle.h"
#include "cli/Dokumentzugang.h"
#include "cli/Stroeme.h"
#include "core/CKorvelinDoc.h"
#include "messdaten/Dateilesen.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"

namespace {

// Whether two names lead to one file (the same inode, or the same path for a
// file not there yet).
bool DieselbeDatei(const std::string& a, const std::string& b)
{
    struct stat sa {
    }, sb {};
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return AbsoluterPfad(a) == AbsoluterPfad(b);
}

// The document a trend goes into, loaded and checked before anything is
// written; kAusgangOk when the slope can be stored there.
int TrendPruefen(
    const MesswerteImportAufruf& a, const Grundlinie& g, bool tage, CKorvelinDoc& doc, Messages& messages)
{
    if (const std::string fehler = DrucktrendFehler(g, tage); !fehler.empty()) {
        messages.Notice(fehler);
        return kAusgangAbgelehnt;
    }
    doc.OnNewDocument();
    if (!OhneLaufLaden(doc, a.trendDokument, messages))
        return kAusgangAbgelehnt;
    if ((doc.m_bTage != 0) != tage) {
        messages.Notice(Format("Der Test in %s rechnet in %s, die Meßwerte wurden in %s umgerechnet; der "
                               "Drucktrend wurde nicht eingetragen.",
            a.trendDokument.c_str(), doc.m_bTage ? "Tagen" : "Stunden", tage ? "Tagen" : "Stunden"));
        return kAusgangAbgelehnt;
    }
    return kAusgangOk;
}

int Importieren(const MesswerteImportAufruf& a, Messages& messages, std::FILE* out)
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
    if (e.druckAuf && !std::isfinite(*e.druckAuf)) {
        messages.Notice(Format("Die Option --druck-auf verlangt einen Druck in bar als endliche Zahl "
                               "(angegeben: %g).",
            *e.druckAuf));
        return kAusgangAufruf;
    }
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
    if (!a.trendDokument.empty() && DieselbeDatei(a.trendDokument, a.aus)) {
        messages.Notice(Format("Die Meßwertdatei %s und das Dokument für den Drucktrend sind dieselbe Datei; "
                               "es wurde nichts geschrieben.",
            a.aus.c_str()));
        return kAusgangAufruf;
    }
    const ImportErgebnis r = MesswerteImportieren(text, a.ein, e, luft, a.luftdruckDatei);
    if (!r.hinweis.empty())
        messages.Notice(r.hinweis);
    if (!r.fehler.empty()) {
        messages.Notice(r.fehler);
        return kAusgangAbgelehnt;
    }
    CKorvelinDoc doc(messages);
    const bool trend = r.grundlinie && !a.trendDokument.empty();
    if (trend) {
        if (const int s = TrendPruefen(a, *r.grundlinie, e.tage, doc, messages); s != kAusgangOk)
            return s;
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
    if (trend) {
        doc.m_fDrucktrend = static_cast<float>(r.grundlinie->steigung);
        if (!doc.OnSaveDocument(AbsoluterPfad(a.trendDokument)))
            return kAusgangAbgelehnt;
        sagen(Format("Drucktrend %.6g in %s eingetragen", static_cast<double>(doc.m_fDrucktrend),
            a.trendDokument.c_str()));
    }
    return std::fflush(out) == 0 ? kAusgangOk : kAusgangAbgelehnt;
}

} // namespace

int MesswerteImportBefehl(const MesswerteImportAufruf& a, Messages& messages, std::FILE* out)
{
    // No memory left ends the import with a message, and nothing written.
    try {
        return Importieren(a, messages, out);
    } catch (const std::bad_alloc&) {
        messages.Notice(Format("Zu wenig Speicher für den Import von %s.", a.ein.c_str()));
        return kAusgangAbgelehnt;
    }
}
