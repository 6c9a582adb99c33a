#include "analysis/AnalyseBericht.h"

#include "platform/Format.h"

namespace {

using namespace analyse;

void Harmonisch(std::vector<std::string>& z, const HarmonischeAntwort& h, const char* einheit)
{
    if (!h.ok) {
        z.push_back(Format("    keine harmonische Antwort: %s", h.grund.c_str()));
        return;
    }
    z.push_back(Format("    PERIODE (%s):                      %12.6f", einheit, h.periode));
    z.push_back(Format("    GLEICHE ZYKLEN:                      %12d", h.zyklen));
    z.push_back(Format("    BENUTZTE ZYKLEN:                     %5d bis %d (%.6f bis %.6f %s)",
        h.ersterZyklus + 1, h.ersterZyklus + h.benutzteZyklen, h.von, h.bis, einheit));
    z.push_back(Format("    MITTLERE RATE (M3/TAG), ABGEZOGEN:   %12.6f", h.mittlereRate));
    z.push_back(Format("    GRUNDSCHWINGUNG DER RATE (M3/TAG):   %12.6f", std::abs(h.ratenZeiger)));
    z.push_back(Format("    AMPLITUDE DES DRUCKS (BAR):          %12.6f", h.amplitude));
    z.push_back(Format("    PHASE GEGEN DIE RATE (RAD):          %12.6f", h.phase));
    if (h.inversion.ok) {
        z.push_back(Format("    PERMEABILITÄT DARAUS (MD):           %12.6g", h.inversion.permeabilitaet));
        z.push_back(Format("    PORO.*KOMPR. DARAUS (1/(10^5 BAR)):  %12.6g", h.inversion.phiC));
    } else {
        z.push_back(Format("    keine Umrechnung in k und phi*c: %s", h.inversion.grund.c_str()));
    }
}

} // namespace

const char* analyse::PulsArt(const Puls& p)
{
    return p.nummer % 2 == 1 ? "Rate" : "Pause";
}

std::vector<std::string> analyse::PulsTabelle(const std::vector<PulsKennwerte>& pulse)
{
    std::vector<std::string> z;
    z.push_back("   NR ART        BEGINN        ENDE       DAUER      ZYKLUS      F'"
                "  ZEITVERZUG   AMPLITUDE   TL/ZYKLUS  PD*(TL/ZY)^2 (TL)D/RD^2  DP/DELTA");
    z.push_back("                                                                "
                "              (BAR)");
    for (const PulsKennwerte& w : pulse) {
        const Puls& p = w.puls;
        std::string zeile = Format("%5d %-5s %11.6f %11.6f %11.6f %11.6f %7.4f", p.nummer, PulsArt(p),
            p.beginn, p.ende, p.dauer, p.zyklus, p.fStrich);
        if (!w.Ok())
            zeile += Format("  %s", StatusText(w.status));
        else
            zeile += Format(" %11.6f %11.6f %11.6f %13.6g %11.6g %9.2f%s", w.zeitverzug, w.amplitude,
                w.zeitverzugZuZyklus, w.pdMalQuadrat, w.tdZuRdQuadrat, w.zuAufloesung,
                w.unterDrei ? " < 3" : "");
        z.push_back(zeile);
    }
    return z;
}

std::vector<std::string> analyse::PulsUebersicht(const PulsanalyseErgebnis& e, const std::string& titel)
{
    const char* einheit = e.tage ? "D" : "H";
    std::vector<std::string> z { "PULSANALYSE: DIE PULSE DER 1. BOHRUNG", Format("TITEL: %s", titel.c_str()),
        " ", "SIMULIERT",
        Format("   NR ART    STATUS             ZEITVERZUG (%s)  AMPLITUDE (BAR)  DP/DELTA", einheit) };
    for (const PulsKennwerte& w : e.simuliert.pulse)
        z.push_back(w.Ok() ? Format("%5d %-6s %-18s %14.6f %16.6f %9.2f", w.puls.nummer, PulsArt(w.puls),
                        StatusText(w.status), w.zeitverzug, w.amplitude, w.zuAufloesung)
                           : Format("%5d %-6s %-18s", w.puls.nummer, PulsArt(w.puls), StatusText(w.status)));
    if (!e.gemessen.vorhanden)
        return z;
    const Kennwertreihe& g = e.gemessen;
    z.push_back(" ");
    z.push_back(Format("GEMESSEN (RAUSCHEN %.6g BAR, SCHWELLE %.6g BAR)", g.rauschen, g.schwelle));
    z.push_back(Format(
        "   NR ART    STATUS             ZEITVERZUG (%s), 95 %%          AMPLITUDE (BAR), 95 %%", einheit));
    for (const PulsKennwerte& w : g.pulse)
        z.push_back(w.Ok() ? Format("%5d %-6s %-18s %9.4f (%.4f-%.4f) %10.6f (%.6f-%.6f)", w.puls.nummer,
                        PulsArt(w.puls), StatusText(w.status), w.zeitverzug, w.zeitverzugVon, w.zeitverzugBis,
                        w.amplitude, w.amplitudeVon, w.amplitudeBis)
                           : Format("%5d %-6s %-18s", w.puls.nummer, PulsArt(w.puls), StatusText(w.status)));
    return z;
}

std::vector<std::string> analyse::BereichTabelle(const Kennwertreihe& r)
{
    std::vector<std::string> z;
    z.push_back(Format("    GESCHÄTZTES RAUSCHEN (BAR): %.6g; SCHWELLE DER WENDEPUNKTE (BAR): %.6g",
        r.rauschen, r.schwelle));
    z.push_back(
        Format("    GEGLÄTTET: LOKAL KUBISCH ÜBER %d MESSWERTE; 95-%%-BEREICHE AUS %d BOOTSTRAP-STICHPROBEN",
            2 * r.halbbreite + 1, r.stichproben));
    z.push_back("   NR     ZEITVERZUG  VON          BIS             AMPLITUDE  VON          BIS");
    for (const PulsKennwerte& w : r.pulse)
        if (w.Ok() && w.bereich)
            z.push_back(Format("%5d  %12.6f %12.6f %12.6f   %12.6f %12.6f %12.6f", w.puls.nummer,
                w.zeitverzug, w.zeitverzugVon, w.zeitverzugBis, w.amplitude, w.amplitudeVon, w.amplitudeBis));
    return z;
}

std::vector<std::string> analyse::AnalyseBericht(const PulsanalyseErgebnis& e, const std::string& titel)
{
    std::vector<std::string> z;
    z.push_back("PULSANALYSE");
    z.push_back(Format("TITEL: %s", titel.c_str()));
    if (!e.ok) {
        z.push_back(e.grund);
        return z;
    }
    const char* einheit = e.tage ? "TAGE" : "H";
    z.push_back(Format(
        "ZEITEN IN %s; AUFLÖSUNG DES MESSGERÄTS (BAR): %.6g", e.tage ? "TAGEN" : "STUNDEN", e.aufloesung));
    for (const std::string& h : e.hinweise)
        z.push_back(h);
    z.push_back(" ");
    z.push_back("PULSE DER 1. BOHRUNG, SIMULIERT");
    for (const std::string& s : PulsTabelle(e.simuliert.pulse))
        z.push_back(s);
    if (e.gemessen.vorhanden) {
        z.push_back(" ");
        z.push_back("PULSE DER 1. BOHRUNG, GEMESSEN");
        for (const std::string& s : PulsTabelle(e.gemessen.pulse))
            z.push_back(s);
        for (const std::string& s : BereichTabelle(e.gemessen))
            z.push_back(s);
    }
    z.push_back(" ");
    z.push_back("HARMONISCHE ANTWORT, SIMULIERT");
    Harmonisch(z, e.simuliert.harmonisch, einheit);
    if (e.gemessen.vorhanden) {
        z.push_back(" ");
        z.push_back("HARMONISCHE ANTWORT, GEMESSEN");
        Harmonisch(z, e.gemessen.harmonisch, einheit);
    }
    z.push_back(" ");
    z.push_back("AUSLEGUNG");
    for (size_t i = 0; i < e.tPeak.size(); ++i)
        z.push_back(Format("    GRÖSSTE ANTWORT AUF EINEN KURZEN PULS DER %zu. BOHRUNG (%s): %12.6f", i + 1,
            einheit, e.tPeak[i]));
    z.push_back(Format(
        "    UNTERSUCHUNGSRADIUS BEI %.6g %s (M):  %12.4f", e.endzeit, einheit, e.untersuchungsradius));
    for (const StoerungsSicht& s : e.stoerungen) {
        if (s.erkennbar)
            z.push_back(
                Format("    %d.STÖRUNG ERKENNBAR AB (%s):         %12.6f", s.stoerung, einheit, s.zeit));
        else
            z.push_back(Format("    %d.STÖRUNG: nicht erkennbar", s.stoerung));
    }
    const Empfindlichkeit& s = e.empfindlichkeit;
    z.push_back(
        Format("    GRÖSSTES DP/DLN(K) (BAR):            %12.6f BEI %.6f %s", s.maxLnK, s.tMaxLnK, einheit));
    z.push_back(Format(
        "    GRÖSSTES DP/DLN(PHI*C) (BAR):        %12.6f BEI %.6f %s", s.maxLnPhiC, s.tMaxLnPhiC, einheit));
    z.push_back(Format("    KORRELATION DER BEIDEN:              %12.6f", s.korrelation));
    z.push_back(Format("    FERNSTE ERKENNBARE STÖRUNG (M):      %12.4f", e.sicht.stoerungsabstand));
    z.push_back(Format("    KLEINSTE ERKENNBARE ÄNDERUNG VON K:  %12.6g", e.sicht.relK));
    z.push_back(Format("    KLEINSTE ERKENNBARE ÄNDERUNG PHI*C:  %12.6g", e.sicht.relPhiC));
    for (const std::string& satz : e.saetze)
        for (const std::string& teil : Umbrechen(satz, 100))
            z.push_back("    " + teil);
    return z;
}
