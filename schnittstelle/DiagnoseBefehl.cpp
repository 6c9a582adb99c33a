#include "schnittstelle/DiagnoseBefehl.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/CKorvelinDoc.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"
#include "schnittstelle/CliBefehle.h"
#include "schnittstelle/Dokumentzugang.h"
#include "schnittstelle/JsonSpeicher.h"
#include "schnittstelle/Stroeme.h"

namespace {

// The lists are filled where they stand in the tree, so that no list of the
// size of the data is ever a temporary outside it.
void ZahlenSetzen(nlohmann::json& a, const std::vector<double>& v)
{
    a = nlohmann::json::array();
    for (double x : v)
        a.push_back(std::isfinite(x) ? nlohmann::json(x) : nlohmann::json(nullptr));
}

void KurveSetzen(nlohmann::json& j, const DiagnoseKurve& k)
{
    ZahlenSetzen(j["dt"], k.dt);
    ZahlenSetzen(j["dp"], k.dp);
    ZahlenSetzen(j["ableitung"], k.ableitung);
}

void KurveBerichten(const char* name, const DiagnoseKurve& k, std::vector<std::string>& z)
{
    z.push_back("");
    z.push_back(Format("%s: %zu PUNKTE", name, k.dt.size()));
    z.push_back(Format("%17s %17s %17s", "dt", "|dp| (BAR)", "ABLEITUNG (BAR)"));
    for (size_t i = 0; i < k.dt.size(); ++i)
        z.push_back(
            Format("%17.9g %17.9g %17.9g", k.dt[i], k.dp[i], i < k.ableitung.size() ? k.ableitung[i] : NAN));
}

nlohmann::json Zahl(double x)
{
    return std::isfinite(x) ? nlohmann::json(x) : nlohmann::json(nullptr);
}

nlohmann::json Bereiche(const Fliessbereiche& f, const char* einheit)
{
    nlohmann::json j = { { "radial", f.radial } };
    if (f.radial) {
        j["radial_von"] = Zahl(f.von);
        j["radial_bis"] = Zahl(f.bis);
        j["niveau"] = Zahl(f.niveau);
        j["kh_mu"] = Zahl(f.khMu);
        j["spaeter"] = f.spaeter > 0 ? "Anstieg" : f.spaeter < 0 ? "Abfall" : "keiner";
        if (f.spaeter != 0) {
            j["spaeter_ab"] = Zahl(f.ab);
            j["deutung"] = f.spaeter > 0 ? "dichte Grenze (Störung)" : "Rand konstanten Drucks oder Leckage";
        }
    }
    j["text"] = FliessbereicheText(f, einheit);
    return j;
}

void BereicheBerichten(
    const char* name, const DiagnoseKurve& k, const char* einheit, std::vector<std::string>& z)
{
    z.push_back(Format("%s:", name));
    for (const std::string& s : FliessbereicheText(k.bereiche, einheit))
        z.push_back("    " + s);
}

} // namespace

std::vector<std::string> DiagnoseBericht(const Diagnose& d, const std::string& titel)
{
    std::vector<std::string> z = { "DIAGNOSE (LOG-LOG)", "TITEL: " + titel };
    if (!d.ok) {
        z.push_back(d.grund);
        return z;
    }
    z.push_back(Format("ZEITEN IN %s SEIT %.9g; %zu RATENWECHSEL; ABLEITUNG NACH %s; FENSTER L = %.9g",
        d.tage ? "TAGEN" : "STUNDEN", d.beginn, d.aenderungen,
        d.aenderungen == 1 ? "ln dt" : "SUPERPOSITIONSZEIT", d.L));
    const char* einheit = d.tage ? "d" : "h";
    z.push_back(Format("PERIODE %d VON %d: VON %.9g BIS %.9g %s, RATENWECHSEL %.9g M3/TAG", d.periode,
        d.perioden, d.beginn, d.ende, einheit, d.dq));
    z.push_back("FLIESSBEREICHE");
    BereicheBerichten("SIMULIERT", d.simuliert, einheit, z);
    if (!d.gemessen.dt.empty())
        BereicheBerichten("GEMESSEN", d.gemessen, einheit, z);
    if (!d.gemessen.dt.empty())
        KurveBerichten("GEMESSEN", d.gemessen, z);
    KurveBerichten("SIMULIERT", d.simuliert, z);
    return z;
}

namespace {

// Fills j, a tree the caller owns: the batch program takes it apart on its
// way out, so that running out of memory ends in a message, not an abort.
void DiagnoseJsonFuellen(const Diagnose& d, nlohmann::json& j)
{
    j["ok"] = d.ok;
    if (!d.ok) {
        j["grund"] = d.grund;
        return;
    }
    j["zeiteinheit"] = d.tage ? "d" : "h";
    j["beginn"] = d.beginn;
    j["ratenwechsel"] = d.aenderungen;
    j["ableitung_nach"] = d.aenderungen == 1 ? "ln dt" : "Superpositionszeit";
    j["fenster"] = d.L;
    j["periode"] = d.periode;
    j["perioden"] = d.perioden;
    j["ende"] = d.ende;
    const char* einheit = d.tage ? "d" : "h";
    KurveSetzen(j["gemessen"], d.gemessen);
    KurveSetzen(j["simuliert"], d.simuliert);
    j["gemessen"]["fliessbereiche"] = Bereiche(d.gemessen.bereiche, einheit);
    j["simuliert"]["fliessbereiche"] = Bereiche(d.simuliert.bereiche, einheit);
}

} // namespace

nlohmann::json DiagnoseJsonObjekt(const Diagnose& d)
{
    nlohmann::json j;
    DiagnoseJsonFuellen(d, j);
    return j;
}

std::string DiagnoseJson(const Diagnose& d)
{
    return JsonText<nlohmann::json>([&](nlohmann::json& j) { DiagnoseJsonFuellen(d, j); });
}

int DiagnoseBefehl(const DiagnoseAufruf& a, Messages& messages, std::FILE* out)
{
    if (!(a.fenster > 0)) {
        messages.Notice(Format("Das Glättungsfenster muss größer als 0 sein (angegeben: %g).", a.fenster));
        return kAusgangAufruf;
    }
    if (!a.grafik.empty() && !a.bild) {
        messages.Notice("Bilder der Diagnose gibt es nur im Programm mit Fenster.");
        return kAusgangAufruf;
    }
    // The run as "run" does it (same checks and messages); its report is
    // not wanted here.
    LaufOptionen o;
    o.datei = a.datei;
    o.messwerte = a.messwerte;
    o.danach = [&](const CKorvelinDoc& doc, Messages& m) {
        const Diagnose d = DiagnoseAusRecord(doc, a.fenster, a.periode);
        if (!d.ok)
            m.Notice(d.grund);
        if (!a.json.empty())
            if (const int err = SafeWrite(AusgabeDatei(a.json), DiagnoseJson(d))) {
                m.Notice(SchreibFehler(a.json, err));
                return static_cast<int>(kAusgangAbgelehnt);
            }
        // Without an output option the text says what there is.
        if (d.ok && a.json.empty() && a.grafik.empty()) {
            for (const std::string& zeile : DiagnoseBericht(d, doc.m_strTitel)) {
                std::fwrite(zeile.data(), 1, zeile.size(), out);
                std::fputc('\n', out);
            }
            if (AusgabeAbschliessen(out, m, "Der Bericht") != kAusgangOk)
                return static_cast<int>(kAusgangAbgelehnt);
        }
        if (!a.grafik.empty()) {
            std::string fehler;
            if (!a.bild(doc, d, a.grafik, fehler)) {
                m.Notice(fehler);
                return static_cast<int>(kAusgangAbgelehnt);
            }
        }
        return d.ok ? static_cast<int>(kAusgangOk) : static_cast<int>(kAusgangAbgelehnt);
    };
    return LaufBefehl(o, messages, nullptr);
}
