#include "schnittstelle/DiagnoseBefehl.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/CKorvelinDoc.h"
#include "platform/Format.h"
#include "schnittstelle/CliBefehle.h"

namespace {

nlohmann::json Zahlen(const std::vector<double>& v)
{
    nlohmann::json a = nlohmann::json::array();
    for (double x : v)
        a.push_back(std::isfinite(x) ? nlohmann::json(x) : nlohmann::json(nullptr));
    return a;
}

nlohmann::json Kurve(const DiagnoseKurve& k)
{
    return { { "dt", Zahlen(k.dt) }, { "dp", Zahlen(k.dp) }, { "ableitung", Zahlen(k.ableitung) } };
}

} // namespace

nlohmann::json DiagnoseJsonObjekt(const Diagnose& d)
{
    nlohmann::json j;
    j["ok"] = d.ok;
    if (!d.ok) {
        j["grund"] = d.grund;
        return j;
    }
    j["zeiteinheit"] = d.tage ? "d" : "h";
    j["beginn"] = d.beginn;
    j["ratenwechsel"] = d.aenderungen;
    j["ableitung_nach"] = d.aenderungen == 1 ? "ln dt" : "Superpositionszeit";
    j["fenster"] = d.L;
    j["gemessen"] = Kurve(d.gemessen);
    j["simuliert"] = Kurve(d.simuliert);
    return j;
}

std::string DiagnoseJson(const Diagnose& d)
{
    return DiagnoseJsonObjekt(d).dump(2) + "\n";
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
        const Diagnose d = DiagnoseAusRecord(doc, a.fenster);
        if (!d.ok)
            m.Notice(d.grund);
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
