#include "cli/FitBefehl.h"

#include <nlohmann/json.hpp>

#include "cli/CliBefehle.h"
#include "cli/Dokumentzugang.h"
#include "cli/JsonSpeicher.h"
#include "cli/Stroeme.h"
#include "core/CKorvelinDoc.h"
#include "fit/Anpassung.h"
#include "fit/EingabeGrenzen.h"
#include "fit/FitBericht.h"
#include "platform/SafeWrite.h"

std::string FitJson(const FitErgebnis& r)
{
    const Notreserve reserve;
    nlohmann::ordered_json j;
    const JsonAbbau<nlohmann::ordered_json> abbauJ(j);
    nlohmann::ordered_json parameter = nlohmann::ordered_json::object();
    const JsonAbbau<nlohmann::ordered_json> abbauP(parameter);
    for (const FitParameterErgebnis& p : r.parameter)
        parameter[p.name]
            = { { "start", p.start }, { "wert", p.wert }, { "standardfehler", p.standardfehler },
                  { "vertrauensbereich", { p.vertrauensbereich[0], p.vertrauensbereich[1] } } };
    j["parameter"] = std::move(parameter);
    j["korrelation"] = r.korrelation;
    j["punkte"] = r.punkte;
    j["freiheitsgrade"] = r.freiheitsgrade;
    j["rmse"] = r.rmse;
    j["standardabweichung"] = r.standardabweichung;
    j["mittlerer_rest"] = r.mittlererRest;
    j["autokorrelation_1"] = r.autokorrelation1;
    j["durbin_watson"] = r.durbinWatson;
    j["iterationen"] = r.iterationen;
    j["abbruchgrund"] = r.abbruchgrund;
    nlohmann::ordered_json reste = nlohmann::ordered_json::array();
    const JsonAbbau<nlohmann::ordered_json> abbauR(reste);
    for (size_t i = 0; i < r.zeit.size(); ++i)
        reste.push_back({ { "zeit", r.zeit[i] }, { "gemessen", r.gemessen[i] },
            { "simuliert", r.simuliert[i] }, { "rest", r.rest[i] } });
    j["reste"] = std::move(reste);
    std::string text = j.dump(2) + "\n";
    Notreserve::Pruefen();
    return text;
}

bool DokumentAnpassen(const CKorvelinDoc& doc, const std::string& frei, FitErgebnis& r, std::string& fehler)
{
    FitEingabe e;
    if (!MesspunkteLesen(doc.m_arrMesswerte, e.zeit, e.druck, fehler))
        return false;
    const DruckModell modell(doc);
    if (!FitParameterLesen(frei, modell, e.frei, fehler))
        return false;
    e.grenzen = FitGrenzenDesEingabedialogs();
    r = Anpassen(modell, e);
    if (r.status != FitStatus::Konvergiert) {
        fehler = r.meldung;
        return false;
    }
    return true;
}

namespace {

// The fit of the document that has just run, its files and its report.
int AnpassenUndBerichten(const FitAufruf& a, const CKorvelinDoc& doc, Messages& messages, std::FILE* bericht)
{
    FitErgebnis r;
    std::string fehler;
    if (!DokumentAnpassen(doc, a.frei, r, fehler)) {
        messages.Notice(fehler);
        return kAusgangAbgelehnt;
    }

    // The files first, so that a failed write leaves no report that looks
    // complete.
    if (!a.json.empty())
        if (const int err = SafeWrite(AusgabeDatei(a.json), FitJson(r))) {
            messages.Notice(SchreibFehler(a.json, err));
            return kAusgangAbgelehnt;
        }
    if (!a.kor.empty()) {
        CKorvelinDoc aus(messages);
        static_cast<KorvelinRecord&>(aus) = doc;
        FitUebernehmen(r, aus);
        if (!aus.OnSaveDocument(AbsoluterPfad(AusgabeDatei(a.kor))))
            return kAusgangAbgelehnt;
    }
    // A file on stdout takes the report's place.
    if (ZurStandardausgabe(a.json) || ZurStandardausgabe(a.kor))
        return kAusgangOk;

    for (const std::string& zeile : FitBericht(r, doc.m_strTitel, doc.m_bTage != 0)) {
        std::fputs(zeile.c_str(), bericht);
        std::fputc('\n', bericht);
    }
    return AusgabeAbschliessen(bericht, messages, "Der Bericht");
}

} // namespace

int FitBefehl(const FitAufruf& a, Messages& messages, std::FILE* bericht)
{
    // Loaded and confirmed as run does it (the same checks and messages);
    // the run's report is not wanted here.
    if (ZurStandardausgabe(a.json) && ZurStandardausgabe(a.kor)) {
        messages.Notice("--json und --kor können nicht beide auf die Standardausgabe schreiben.");
        return kAusgangAufruf;
    }
    LaufOptionen lauf;
    lauf.datei = a.datei;
    lauf.messwerte = a.messwerte;
    lauf.wozu = "anzupassen";
    lauf.danach
        = [&](const CKorvelinDoc& doc, Messages& m) { return AnpassenUndBerichten(a, doc, m, bericht); };
    return LaufBefehl(lauf, messages, nullptr);
}
