#include "schnittstelle/FitBefehl.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/CKorvelinDoc.h"
#include "fit/Anpassung.h"
#include "fit/EingabeGrenzen.h"
#include "fit/FitBericht.h"
#include "platform/SafeWrite.h"
#include "schnittstelle/CliBefehle.h"
#include "schnittstelle/Dokumentzugang.h"
#include "schnittstelle/JsonSpeicher.h"
#include "schnittstelle/Stroeme.h"

namespace {

// A value the record holds in single precision, as its shortest decimal
// form reads back: 0.3, not 0.30000001192092896.
double KurzFloat(double x)
{
    const auto f = static_cast<float>(x);
    if (static_cast<double>(f) != x || !std::isfinite(f))
        return x;
    char puffer[32];
    const auto ende = std::to_chars(puffer, puffer + sizeof puffer, f);
    return std::strtod(std::string(puffer, ende.ptr).c_str(), nullptr);
}

nlohmann::ordered_json Bereich(const double (&b)[2])
{
    return { b[0], b[1] };
}

nlohmann::ordered_json ParameterJson(const FitParameterErgebnis& p)
{
    nlohmann::ordered_json j = { { "start", KurzFloat(p.start) }, { "wert", p.wert },
        { "standardfehler", p.standardfehler }, { "vertrauensbereich", Bereich(p.vertrauensbereich) },
        { "vertrauensbereich_linear", Bereich(p.linear) } };
    if (p.ar1)
        j["vertrauensbereich_ar1"] = Bereich(p.ar1Bereich);
    j["an_grenze"] = p.amRand.empty() ? nlohmann::ordered_json(nullptr)
                                      : nlohmann::ordered_json(p.amRand == "untere" ? "unten" : "oben");
    return j;
}

// Fills j, a tree the caller owns: the batch program takes it apart on its
// way out, so that running out of memory ends in a message, not an abort.
void FitJsonFuellen(const FitErgebnis& r, nlohmann::ordered_json& j)
{
    nlohmann::ordered_json parameter = nlohmann::ordered_json::object();
    const JsonAbbau<nlohmann::ordered_json> abbauP(parameter);
    for (const FitParameterErgebnis& p : r.parameter)
        parameter[p.name] = ParameterJson(p);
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
    j["status"] = BewertungName(r.bewertung);
    j["hinweise"] = r.hinweise;
    nlohmann::ordered_json abgeleitet = nlohmann::ordered_json::object();
    for (const FitAbgeleitet& d : r.abgeleitet)
        abgeleitet[d.name] = { { "wert", d.wert }, { "standardfehler", d.standardfehler },
            { "vertrauensbereich", Bereich(d.vertrauensbereich) } };
    j["abgeleitet"] = std::move(abgeleitet);
}

} // namespace

nlohmann::ordered_json FitJsonObjekt(const FitErgebnis& r)
{
    nlohmann::ordered_json j;
    FitJsonFuellen(r, j);
    return j;
}

std::string FitJson(const FitErgebnis& r)
{
    return JsonText<nlohmann::ordered_json>([&](nlohmann::ordered_json& j) { FitJsonFuellen(r, j); });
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
    const int status = AusgabeAbschliessen(bericht, messages, "Der Bericht");
    // Written in full, but not to be taken as it stands.
    if (status == kAusgangOk && r.bewertung != FitBewertung::Konvergiert)
        return kAusgangFragwuerdig;
    return status;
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
