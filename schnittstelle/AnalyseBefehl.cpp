#include "schnittstelle/AnalyseBefehl.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "analysis/AnalyseBericht.h"
#include "analysis/Pulsanalyse.h"
#include "core/CKorvelinDoc.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"
#include "schnittstelle/CliBefehle.h"
#include "schnittstelle/Dokumentzugang.h"
#include "schnittstelle/JsonSpeicher.h"
#include "schnittstelle/Stroeme.h"

namespace {

using nlohmann::json;
using namespace analyse;

// A number, or null where there is none (NaN, infinity).
json Zahl(double x)
{
    return std::isfinite(x) ? json(x) : json(nullptr);
}

json PulsJson(const Puls& p)
{
    return { { "nummer", p.nummer }, { "art", PulsArt(p) }, { "beginn", p.beginn }, { "ende", p.ende },
        { "dauer", p.dauer }, { "zyklus", p.zyklus }, { "f_strich", p.fStrich }, { "rate", p.rate },
        { "aenderung", p.aenderung } };
}

json KennwerteJson(const PulsKennwerte& w)
{
    // "extremum" keeps its old meaning for scripts: the numbers follow.
    json j = { { "nummer", w.puls.nummer }, { "status", StatusText(w.status) }, { "extremum", w.Ok() } };
    if (!w.Ok())
        return j;
    const Tangente& L = w.tangente;
    j["t_extremum"] = Zahl(w.wendepunkt.t);
    j["t_stern"] = Zahl(L.tStern);
    j["zeitverzug"] = Zahl(w.zeitverzug);
    j["amplitude"] = Zahl(w.amplitude);
    j["zeitverzug_zu_zyklus"] = Zahl(w.zeitverzugZuZyklus);
    j["pd_mal_quadrat"] = Zahl(w.pdMalQuadrat);
    j["td_zu_rd2"] = Zahl(w.tdZuRdQuadrat);
    j["zu_aufloesung"] = Zahl(w.zuAufloesung);
    j["unter_3"] = w.unterDrei;
    j["tangente"] = { { "t1", Zahl(L.t1) }, { "p1", Zahl(L.p1) }, { "t2", Zahl(L.t2) }, { "p2", Zahl(L.p2) },
        { "steigung", Zahl(L.steigung) } };
    if (w.bereich) {
        j["zeitverzug_bereich"] = { Zahl(w.zeitverzugVon), Zahl(w.zeitverzugBis) };
        j["amplitude_bereich"] = { Zahl(w.amplitudeVon), Zahl(w.amplitudeBis) };
    }
    return j;
}

json HarmonischJson(const HarmonischeAntwort& h)
{
    json j = { { "ok", h.ok } };
    if (!h.ok) {
        j["grund"] = h.grund;
        return j;
    }
    j["periode"] = h.periode;
    j["zyklen"] = h.zyklen;
    j["erster_zyklus"] = h.ersterZyklus + 1;
    j["benutzte_zyklen"] = h.benutzteZyklen;
    j["von"] = h.von;
    j["bis"] = h.bis;
    j["mittlere_rate"] = h.mittlereRate;
    j["raten_zeiger"] = { h.ratenZeiger.real(), h.ratenZeiger.imag() };
    j["druck_zeiger"] = { h.anpassung.zeiger.real(), h.anpassung.zeiger.imag() };
    j["amplitude"] = h.amplitude;
    j["phase"] = h.phase;
    j["punkte"] = h.anpassung.punkte;
    j["reststreuung"] = h.anpassung.restStreuung;
    if (h.inversion.ok) {
        j["permeabilitaet"] = h.inversion.permeabilitaet;
        j["phi_c"] = h.inversion.phiC;
        j["phase_fortgesetzt"] = h.inversion.phase;
    } else {
        j["permeabilitaet"] = nullptr;
        j["phi_c"] = nullptr;
        j["inversion_grund"] = h.inversion.grund;
    }
    return j;
}

json ReiheJson(const Kennwertreihe& r, bool gemessen)
{
    if (!r.vorhanden)
        return nullptr;
    json pulse = json::array();
    for (const PulsKennwerte& w : r.pulse)
        pulse.push_back(KennwerteJson(w));
    json j = { { "pulse", std::move(pulse) }, { "harmonisch", HarmonischJson(r.harmonisch) } };
    if (gemessen) {
        j["rauschen"] = Zahl(r.rauschen);
        j["schwelle"] = Zahl(r.schwelle);
        j["glaettung"] = { { "verfahren", "lokal kubisch (Savitzky-Golay), Breite nach GCV" },
            { "messwerte_je_fenster", 2 * r.halbbreite + 1 } };
        j["bootstrap_stichproben"] = r.stichproben;
    }
    return j;
}

// Fills j, a tree the caller owns: the batch program takes it apart on its
// way out, so that running out of memory ends in a message, not an abort.
void AnalyseJsonFuellen(const PulsanalyseErgebnis& e, json& j)
{
    j["zeiteinheit"] = e.tage ? "d" : "h";
    j["aufloesung"] = e.aufloesung;
    json pulse = json::array();
    for (const Puls& p : e.pulse)
        pulse.push_back(PulsJson(p));
    j["pulse"] = std::move(pulse);
    j["simuliert"] = ReiheJson(e.simuliert, false);
    j["gemessen"] = ReiheJson(e.gemessen, true);
    j["t_peak"] = e.tPeak;
    j["untersuchungsradius"] = e.untersuchungsradius;
    json st = json::array();
    for (const StoerungsSicht& s : e.stoerungen)
        st.push_back({ { "stoerung", s.stoerung }, { "erkennbar", s.erkennbar },
            { "zeit", s.erkennbar ? json(s.zeit) : json(nullptr) } });
    j["stoerungen"] = std::move(st);
    const Empfindlichkeit& s = e.empfindlichkeit;
    j["empfindlichkeit"]
        = { { "max_ln_k", s.maxLnK }, { "zeit_max_ln_k", s.tMaxLnK }, { "max_ln_phi_c", s.maxLnPhiC },
              { "zeit_max_ln_phi_c", s.tMaxLnPhiC }, { "korrelation", s.korrelation } };
    const Sichtweite& v = e.sicht;
    j["sicht"]
        = { { "stoerungsabstand", Zahl(v.stoerungsabstand) }, { "spiegelabstand", Zahl(v.spiegelabstand) },
              { "rel_k", Zahl(v.relK) }, { "rel_phi_c", Zahl(v.relPhiC) }, { "grenze", 3 * e.aufloesung } };
    j["saetze"] = e.saetze;
    j["hinweise"] = e.hinweise;
}

} // namespace

nlohmann::json AnalyseJsonObjekt(const PulsanalyseErgebnis& e)
{
    json j;
    AnalyseJsonFuellen(e, j);
    return j;
}

std::string AnalyseJson(const PulsanalyseErgebnis& e)
{
    return JsonText<json>([&](json& j) { AnalyseJsonFuellen(e, j); });
}

std::string AufloesungFehler(double aufloesung)
{
    if (aufloesung > 0 && std::isfinite(aufloesung))
        return {};
    return Format("Die Auflösung muß größer als 0 sein (angegeben: %g BAR).", aufloesung);
}

int AnalyseBefehl(const AnalyseAufruf& a, Messages& messages, std::FILE* bericht)
{
    if (const std::string fehler = AufloesungFehler(a.aufloesung); !fehler.empty()) {
        messages.Notice(fehler);
        return kAusgangAbgelehnt;
    }
    // The run's own report is not wanted here; the document is.
    LaufOptionen lauf;
    lauf.datei = a.datei;
    lauf.messwerte = a.messwerte;
    lauf.danach = [&](const CKorvelinDoc& doc, Messages& m) {
        AnalyseOptionen o;
        o.aufloesung = a.aufloesung;
        const PulsanalyseErgebnis e = Pulsanalyse(doc, o);
        if (!e.ok) {
            m.Notice(e.grund);
            return static_cast<int>(kAusgangAbgelehnt);
        }
        // JSON on stdout takes the text's place.
        if (!ZurStandardausgabe(a.json)) {
            for (const std::string& z : AnalyseBericht(e, doc.m_strTitel)) {
                std::fwrite(z.data(), 1, z.size(), bericht);
                std::fputc('\n', bericht);
            }
            if (std::fflush(bericht) != 0 || std::ferror(bericht)) {
                m.Notice("Der Bericht der Pulsanalyse konnte nicht ausgegeben werden.");
                return static_cast<int>(kAusgangAbgelehnt);
            }
        }
        if (!a.json.empty())
            if (const int err = SafeWrite(AusgabeDatei(a.json), AnalyseJson(e))) {
                m.Notice(SchreibFehler(a.json, err));
                return static_cast<int>(kAusgangAbgelehnt);
            }
        return static_cast<int>(kAusgangOk);
    };
    return LaufBefehl(lauf, messages, nullptr);
}
