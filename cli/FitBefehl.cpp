#include "cli/FitBefehl.h"

#include <cerrno>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "cli/BatchEingabe.h"
#include "cli/CliBefehle.h"
#include "core/CKorvelinDoc.h"
#include "fit/Anpassung.h"
#include "fit/EingabeGrenzen.h"
#include "fit/FitBericht.h"
#include "platform/Fehlertext.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"

namespace {

// Tells whether the run took place: OnDataChange updates the views only
// after one.
class LaufBeobachter : public DocumentView {
public:
    void OnUpdate() override { aktualisiert = true; }
    bool aktualisiert = false;
};

std::string Absolut(const std::string& pfad)
{
    std::error_code ec;
    const auto p = std::filesystem::absolute(pfad, ec);
    return ec ? pfad : p.lexically_normal().string();
}

int Lesbar(const std::string& pfad)
{
    errno = 0;
    std::FILE* f = std::fopen(pfad.c_str(), "rb");
    if (!f)
        return errno ? errno : EIO;
    std::getc(f);
    const int err = std::ferror(f) ? (errno ? errno : EIO) : 0;
    std::fclose(f);
    return err;
}

} // namespace

std::string FitJson(const FitErgebnis& r)
{
    nlohmann::ordered_json j;
    nlohmann::ordered_json parameter = nlohmann::ordered_json::object();
    for (const FitParameterErgebnis& p : r.parameter)
        parameter[p.name]
            = { { "start", p.start }, { "wert", p.wert }, { "standardfehler", p.standardfehler },
                  { "vertrauensbereich", { p.vertrauensbereich[0], p.vertrauensbereich[1] } } };
    j["parameter"] = parameter;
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
    for (size_t i = 0; i < r.zeit.size(); ++i)
        reste.push_back({ { "zeit", r.zeit[i] }, { "gemessen", r.gemessen[i] },
            { "simuliert", r.simuliert[i] }, { "rest", r.rest[i] } });
    j["reste"] = reste;
    return j.dump(2) + "\n";
}

int FitBefehl(const FitAufruf& a, Messages& messages, std::FILE* bericht)
{
    if (const int err = Lesbar(a.messwerte)) {
        messages.Notice(Format(
            "Die Datei %s kann nicht gelesen werden: %s.", a.messwerte.c_str(), Fehlertext(err).c_str()));
        return kAusgangAbgelehnt;
    }

    // Loaded and confirmed as run does it; the run shows its own messages.
    CKorvelinDoc doc(messages);
    doc.OnNewDocument();
    BatchEingabe eingabe(messages);
    eingabe.SetMesswertdatei(Absolut(a.messwerte));
    doc.SetInputDialog(&eingabe);
    LaufBeobachter beobachter;
    doc.AddView(&beobachter);
    const std::string pfad = Absolut(a.datei);
    if (!doc.OnOpenDocument(pfad))
        return kAusgangAbgelehnt;
    doc.SetInputDialog(nullptr);
    doc.RemoveView(&beobachter);
    if (!eingabe.WurdeGezeigt()) {
        messages.Notice(Format("Die Datei %s ist leer: es gibt keine Eingabe anzupassen.", a.datei.c_str()));
        return kAusgangAbgelehnt;
    }
    if (eingabe.Abgelehnt() || !beobachter.aktualisiert)
        return kAusgangAbgelehnt;

    FitEingabe e;
    std::string fehler;
    if (!MesspunkteLesen(doc.m_arrMesswerte, e.zeit, e.druck, fehler)) {
        messages.Notice(fehler);
        return kAusgangAbgelehnt;
    }
    const DruckModell modell(doc);
    if (!FitParameterLesen(a.frei, modell, e.frei, fehler)) {
        messages.Notice(fehler);
        return kAusgangAbgelehnt;
    }
    e.grenzen = FitGrenzenDesEingabedialogs();
    const FitErgebnis r = Anpassen(modell, e);
    if (r.status != FitStatus::Konvergiert) {
        messages.Notice(r.meldung);
        return kAusgangAbgelehnt;
    }

    // The files first, so that a failed write leaves no report that looks
    // complete.
    if (!a.json.empty())
        if (const int err = SafeWrite(a.json, FitJson(r))) {
            messages.Notice(Format(
                "Die Datei %s kann nicht geschrieben werden: %s.", a.json.c_str(), Fehlertext(err).c_str()));
            return kAusgangAbgelehnt;
        }
    if (!a.kor.empty()) {
        CKorvelinDoc aus(messages);
        static_cast<KorvelinRecord&>(aus) = doc;
        FitUebernehmen(r, aus);
        if (!aus.OnSaveDocument(Absolut(a.kor)))
            return kAusgangAbgelehnt;
    }

    for (const std::string& zeile : FitBericht(r, doc.m_strTitel, doc.m_bTage != 0)) {
        std::fputs(zeile.c_str(), bericht);
        std::fputc('\n', bericht);
    }
    errno = 0;
    if (std::fflush(bericht) != 0 || std::ferror(bericht)) {
        messages.Notice(Format(
            "Der Bericht konnte nicht ausgegeben werden: %s.", Fehlertext(errno ? errno : EIO).c_str()));
        return kAusgangAbgelehnt;
    }
    return kAusgangOk;
}
