#include "cli/DiagnoseBefehl.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "cli/CliBefehle.h"
#include "core/CKorvelinDoc.h"
#include "platform/Format.h"

namespace {

nlohmann::json Zahlen(const std::vector<double>& v)
{
    nlohmann::json a = nlohmann::json::array();
    for (double x : v)
        a.push_back(std::isfinite(x) ? nlohmann::json(x) : nlohmann::json(nullptr));
    return a;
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

nlohmann::json Kurve(const DiagnoseKurve& k, const char* einheit)
{
    return { { "dt", Zahlen(k.dt) }, { "dp", Zahlen(k.dp) }, { "ableitung", Zahlen(k.ableitung) },
        { "fliessbereiche", Bereiche(k.bereiche, einheit) } };
}

} // namespace

std::string DiagnoseJson(const Diagnose& d)
{
    nlohmann::json j;
    j["ok"] = d.ok;
    if (!d.ok) {
        j["grund"] = d.grund;
        return j.dump(2) + "\n";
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
    j["gemessen"] = Kurve(d.gemessen, einheit);
    j["simuliert"] = Kurve(d.simuliert, einheit);
    return j.dump(2) + "\n";
}

std::vector<std::string> DiagnoseBericht(const Diagnose& d, const std::string& titel)
{
    std::vector<std::string> z { "DIAGNOSE", Format("TITEL: %s", titel.c_str()) };
    if (!d.ok) {
        z.push_back(d.grund);
        return z;
    }
    const char* einheit = d.tage ? "d" : "h";
    z.push_back(Format("PERIODE %d VON %d: VON %.6g BIS %.6g %s, RATENWECHSEL %.6g M3/TAG", d.periode,
        d.perioden, d.beginn, d.ende, einheit, d.dq));
    z.push_back(d.aenderungen == 1 ? std::string("ABLEITUNG NACH LN DT")
                                   : Format("ABLEITUNG NACH DER SUPERPOSITIONSZEIT DER %d RATENWECHSEL",
                                       static_cast<int>(d.aenderungen)));
    z.push_back("SIMULIERT:");
    for (const std::string& s : FliessbereicheText(d.simuliert.bereiche, einheit))
        z.push_back("    " + s);
    if (!d.gemessen.dt.empty()) {
        z.push_back(Format("GEMESSEN (%d MESSWERTE):", static_cast<int>(d.gemessen.dt.size())));
        for (const std::string& s : FliessbereicheText(d.gemessen.bereiche, einheit))
            z.push_back("    " + s);
    }
    return z;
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
        if (!a.json && a.bericht && d.ok) {
            for (const std::string& z : DiagnoseBericht(d, doc.m_strTitel)) {
                std::fwrite(z.data(), 1, z.size(), out);
                std::fputc('\n', out);
            }
            if (std::fflush(out) != 0)
                return static_cast<int>(kAusgangAbgelehnt);
        }
        if (a.json) {
            const std::string text = DiagnoseJson(d);
            std::fwrite(text.data(), 1, text.size(), out);
            if (std::fflush(out) != 0)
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
