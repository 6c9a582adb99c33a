#include "schnittstelle/AuswertenBefehl.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/CKorvelinDoc.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"
#include "schnittstelle/AnalyseBefehl.h"
#include "schnittstelle/AuswertenTeile.h"
#include "schnittstelle/CliBefehle.h"
#include "schnittstelle/DiagnoseBefehl.h"
#include "schnittstelle/Dokumentzugang.h"
#include "schnittstelle/FitBefehl.h"
#include "schnittstelle/JsonRecord.h"
#include "schnittstelle/Stroeme.h"

namespace {

using nlohmann::ordered_json;

// The commands' reports as they come, each under its heading, and what they
// wrote kept for the JSON.
struct Auswertung {
    const AuswertenAufruf& a;
    Messages& messages;
    std::FILE* bericht;
    Arbeitsordner ordner;
    std::string messwerte, test, angepasst;
    ordered_json json;

    std::string Pfad(const char* name) const { return (std::filesystem::path(ordner.pfad) / name).string(); }
    void Kopf(const std::string& text) const
    {
        std::fprintf(bericht, "\n%s\n%s\n", text.c_str(), std::string(text.size(), '=').c_str());
    }
};

int Importieren(Auswertung& w)
{
    MesswerteImportAufruf imp = w.a.import;
    imp.ein = w.a.messdaten;
    imp.aus = w.messwerte;
    std::string text;
    w.Kopf("MESSWERTE AUS " + w.a.messdaten);
    const int s = Mitschreiben(
        [&](std::FILE* out) { return MesswerteImportBefehl(imp, w.messages, out); }, w.bericht, text);
    w.json["messwerte"] = { { "datei", w.a.messdaten }, { "bericht", text } };
    return s;
}

// The test from the options of neu, its times and start pressure from the
// readings just imported.
int TestAnlegen(Auswertung& w)
{
    NeuAufruf n = w.a.neu;
    n.messwerte = w.messwerte;
    n.zeiteinheit = w.a.import.einstellungen.tage ? "d" : "h";
    DlgInputDaten d;
    if (const int s = NeuDaten(n, d, w.messages); s != kAusgangOk)
        return s;
    if (!NeuSpeichern(d, w.test, w.messages))
        return kAusgangAbgelehnt;
    std::fprintf(w.bericht, "Neuer Test: %s\n", NeuZusammenfassung(d).c_str());
    return kAusgangOk;
}

int Eingabe(Auswertung& w)
{
    w.Kopf("EINGABE");
    const int s = w.a.dokument.empty()
        ? TestAnlegen(w)
        : DokumentAnpassenAnMesswerte(w.a.dokument, w.messwerte, w.test, w.messages, w.bericht);
    if (s != kAusgangOk)
        return s;
    CKorvelinDoc doc(w.messages);
    doc.OnNewDocument();
    if (!OhneLaufLaden(doc, w.test, w.messages))
        return kAusgangAbgelehnt;
    for (const std::string& z : EingabeZeilen(doc))
        std::fprintf(w.bericht, "%s\n", z.c_str());
    ordered_json e;
    std::string fehler;
    if (EingabeNachJson(doc, e, fehler)) {
        e.erase("Messwerte");
        w.json["eingabe"] = e;
    }
    return kAusgangOk;
}

int Anpassen(Auswertung& w)
{
    w.Kopf("ANPASSUNG");
    FitAufruf f;
    f.datei = w.test;
    f.messwerte = w.messwerte;
    f.frei = w.a.frei;
    f.json = w.Pfad("fit.json");
    f.kor = w.Pfad("angepasst.kor");
    std::string text;
    const int s
        = Mitschreiben([&](std::FILE* out) { return FitBefehl(f, w.messages, out); }, w.bericht, text);
    w.json["fit"] = JsonDateiLesen(f.json);
    // A fit that wrote its document (converged, or as good as its status
    // says) is what the analysis and the diagnostic look at; else the start.
    w.angepasst = std::filesystem::exists(f.kor) ? f.kor : w.test;
    if (w.angepasst == w.test)
        std::fprintf(w.bericht, "Die Pulsanalyse und die Diagnose gelten den Startwerten.\n");
    return s;
}

void Analysieren(Auswertung& w)
{
    w.Kopf("PULSANALYSE");
    AnalyseAufruf an;
    an.datei = w.angepasst;
    an.messwerte = w.messwerte;
    an.aufloesung = w.a.aufloesung;
    an.json = w.Pfad("analyse.json");
    std::string text;
    MerkendeMeldungen m(w.messages);
    if (Mitschreiben([&](std::FILE* out) { return AnalyseBefehl(an, m, out); }, w.bericht, text)
        != kAusgangOk)
        std::fprintf(w.bericht, "Keine Pulsanalyse: %s\n", m.letzte.c_str());
    w.json["analyse"] = JsonDateiLesen(an.json);
}

void Diagnostizieren(Auswertung& w)
{
    w.Kopf("DIAGNOSE");
    DiagnoseAufruf dg;
    dg.datei = w.angepasst;
    dg.messwerte = w.messwerte;
    dg.json = w.Pfad("diagnose.json");
    std::string text;
    MerkendeMeldungen m(w.messages, false);
    if (Mitschreiben([&](std::FILE* out) { return DiagnoseBefehl(dg, m, out); }, nullptr, text)
        != kAusgangOk) {
        std::fprintf(w.bericht, "Keine Diagnose: %s\n", m.letzte.c_str());
        return;
    }
    const ordered_json d = JsonDateiLesen(dg.json);
    for (const std::string& z : DiagnoseLesart(d))
        std::fprintf(w.bericht, "%s\n", z.c_str());
    w.json["diagnose"] = d;
}

// The files asked for besides the report; false after the message.
bool Ausgeben(Auswertung& w, int status)
{
    if (!w.a.kor.empty() && w.angepasst != w.test) {
        std::string inhalt;
        if (const int err = GanzeDateiLesen(w.angepasst, inhalt, size_t(1) << 30);
            err || SafeWrite(w.a.kor, inhalt) != 0) {
            w.messages.Notice(SchreibFehler(w.a.kor, err ? err : EIO));
            return false;
        }
    }
    w.json["ausgang"] = status;
    if (!w.a.json.empty())
        if (const int err = SafeWrite(w.a.json, w.json.dump(2) + "\n")) {
            w.messages.Notice(SchreibFehler(w.a.json, err));
            return false;
        }
    if (!w.a.pdf.empty()) {
        const std::string name = !w.a.kor.empty() ? w.a.kor
            : !w.a.dokument.empty()               ? w.a.dokument
                                                  : w.a.messdaten;
        AuswertenDateien d { w.angepasst, w.messwerte, w.json["fit"], w.a.aufloesung, AbsoluterPfad(name) };
        if (!w.a.seiten(d, w.a.pdf, w.messages))
            return false;
    }
    return true;
}

int Auswerten(const AuswertenAufruf& a, Messages& messages, std::FILE* bericht)
{
    if (!a.pdf.empty() && !a.seiten) {
        messages.Notice("Druckseiten der Auswertung gibt es nur im Programm mit Fenster.");
        return kAusgangAufruf;
    }
    OhneOeffnungsmeldung leise(messages);
    Auswertung w { a, leise, bericht, {}, {}, {}, {}, {} };
    if (!w.ordner.fehler.empty()) {
        messages.Notice(w.ordner.fehler);
        return kAusgangAbgelehnt;
    }
    w.messwerte = a.messwerteAus.empty() ? w.Pfad("messwerte.txt") : a.messwerteAus;
    w.test = w.Pfad("test.kor");
    leise.still = AbsoluterPfad(w.messwerte) + " wird geöffnet";
    std::fprintf(bericht, "AUSWERTUNG DES PULSTESTS AUS %s\n", a.messdaten.c_str());
    if (const int s = Importieren(w); s != kAusgangOk)
        return s;
    if (const int s = Eingabe(w); s != kAusgangOk)
        return s;
    const int status = Anpassen(w);
    Analysieren(w);
    Diagnostizieren(w);
    if (AusgabeAbschliessen(bericht, messages, "Der Bericht") != kAusgangOk || !Ausgeben(w, status))
        return kAusgangAbgelehnt;
    return status;
}

} // namespace

int AuswertenBefehl(const AuswertenAufruf& a, Messages& messages, std::FILE* bericht)
{
    // "-" is stdout for the files written, as in every command; a file on
    // stdout takes the report's place there.
    const int aufStdout = ZurStandardausgabe(a.json) + ZurStandardausgabe(a.kor) + ZurStandardausgabe(a.pdf);
    if (aufStdout > 1) {
        messages.Notice("Nur eine von --json, --kor und --pdf kann auf die Standardausgabe schreiben.");
        return kAusgangAufruf;
    }
    if (ZurStandardausgabe(a.messwerteAus)) {
        messages.Notice("--messwerte-aus verlangt eine Datei: die Meßwerte werden aus ihr weiter gelesen.");
        return kAusgangAufruf;
    }
    if (aufStdout == 0)
        return Auswerten(a, messages, bericht);
    AuswertenAufruf b = a;
    for (std::string* pfad : { &b.json, &b.kor, &b.pdf })
        *pfad = AusgabeDatei(*pfad);
    std::FILE* leer = std::fopen("/dev/null", "w");
    if (!leer) {
        messages.Notice(SchreibFehler("/dev/null", errno));
        return kAusgangAbgelehnt;
    }
    const int status = Auswerten(b, messages, leer);
    std::fclose(leer);
    return status;
}
