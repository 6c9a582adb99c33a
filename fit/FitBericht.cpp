#include "fit/FitBericht.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Format.h"

std::string FitEinheit(const FitParameter& p, bool tage)
{
    switch (p.groesse) {
    case FitGroesse::Permeabilitaet:
        return "MD";
    case FitGroesse::Porositaet:
        return "-";
    case FitGroesse::Kompressibilitaet:
        return "1/10**5 BAR";
    case FitGroesse::Startdruck:
        return "BAR";
    case FitGroesse::Drucktrend:
        return tage ? "BAR/TAG" : "BAR/STUNDE";
    case FitGroesse::Abstand:
        return "M";
    }
    return {};
}

std::string FitHinweisUnabhaengig()
{
    return "Die Standardfehler setzen unabhängige Meßfehler voraus. Die Reste von Drucktests sind meist "
           "korreliert; bei hoher Autokorrelation sind die Vertrauensbereiche zu eng.";
}

std::vector<std::string> FitBericht(const FitErgebnis& r, const std::string& titel, bool tage)
{
    std::vector<std::string> z;
    z.push_back("ANPASSUNG AN DIE MESSWERTE");
    z.push_back(" ");
    z.push_back(titel);
    z.push_back(" ");
    z.push_back(Format("    ANZAHL DER MESSWERTE:           %7d", r.punkte));
    z.push_back(Format("    FREIE PARAMETER:                %7zu", r.parameter.size()));
    z.push_back(Format("    FREIHEITSGRADE:                 %7d", r.freiheitsgrade));
    z.push_back(" ");
    z.push_back(Format("    %-28s %15s %15s %15s   %s", "PARAMETER", "STARTWERT", "ANGEPASST",
        "STANDARDFEHLER", "95%-VERTRAUENSBEREICH (PROFIL)"));
    for (const FitParameterErgebnis& p : r.parameter) {
        const std::string name = p.name + " (" + FitEinheit(p.parameter, tage) + ")";
        z.push_back(Format("    %-28s %15.8g %15.8g %15.6g   %.8g .. %.8g", name.c_str(), p.start, p.wert,
            p.standardfehler, p.vertrauensbereich[0], p.vertrauensbereich[1]));
    }
    z.push_back(" ");
    z.push_back(Format("    %-28s %-33s %s", "LINEARE NÄHERUNG", "WERT -+ t * STANDARDFEHLER",
        r.parameter.empty() || !r.parameter[0].ar1 ? "" : "ERWEITERT NACH AR(1)"));
    for (const FitParameterErgebnis& p : r.parameter) {
        std::string zeile = Format("    %-28s %.8g .. %.8g", p.name.c_str(), p.linear[0], p.linear[1]);
        if (p.ar1)
            zeile += Format("   %.8g .. %.8g", p.ar1Bereich[0], p.ar1Bereich[1]);
        z.push_back(zeile);
    }
    z.push_back(Format("    t(0.975; %d) = %.6g", r.freiheitsgrade, r.tQuantil));
    z.push_back(" ");
    z.push_back("    KORRELATIONSMATRIX");
    std::string kopf = Format("    %-18s", "");
    for (const FitParameterErgebnis& p : r.parameter)
        kopf += Format(" %17s", p.name.c_str());
    z.push_back(kopf);
    for (size_t i = 0; i < r.parameter.size(); ++i) {
        std::string zeile = Format("    %-18s", r.parameter[i].name.c_str());
        for (size_t j = 0; j < r.parameter.size(); ++j)
            zeile += Format(" %17.6f", r.korrelation[i][j]);
        z.push_back(zeile);
    }
    if (!r.abgeleitet.empty()) {
        z.push_back(" ");
        z.push_back(Format("    %-36s %15s %15s   %s", "ABGELEITET", "WERT", "STANDARDFEHLER",
            "95%-VERTRAUENSBEREICH (PROFIL)"));
        for (const FitAbgeleitet& d : r.abgeleitet)
            z.push_back(Format("    %-36s %15.8g %15.6g   %.8g .. %.8g", d.titel.c_str(), d.wert,
                d.standardfehler, d.vertrauensbereich[0], d.vertrauensbereich[1]));
    }
    z.push_back(" ");
    z.push_back(Format("    RMSE (BAR):                     %.6g", r.rmse));
    z.push_back(Format("    STANDARDABWEICHUNG (BAR):       %.6g", r.standardabweichung));
    z.push_back(Format("    MITTLERER REST (BAR):           %.6g", r.mittlererRest));
    z.push_back(Format("    AUTOKORRELATION (LAG 1):        %.6g", r.autokorrelation1));
    z.push_back(Format("    DURBIN-WATSON:                  %.6g", r.durbinWatson));
    z.push_back(" ");
    z.push_back(Format("    ITERATIONEN:                    %7d", r.iterationen));
    z.push_back("    ABBRUCH: " + r.abbruchgrund);
    const bool iteriert
        = std::any_of(r.parameter.begin(), r.parameter.end(), [](const FitParameterErgebnis& p) {
              return p.parameter.groesse != FitGroesse::Startdruck
                  && p.parameter.groesse != FitGroesse::Drucktrend;
          });
    if (r.linearEliminiert && iteriert)
        z.push_back("    Startdruck und Drucktrend sind in jedem Schritt exakt gelöst.");
    z.push_back(" ");
    const char* bedeutung = r.bewertung == FitBewertung::AnGrenze
        ? " (ein Wert liegt auf einer Grenze des Eingabebereichs)"
        : r.bewertung == FitBewertung::NichtBestimmbar
        ? " (Parameter lassen sich aus diesen Meßwerten nicht voneinander unterscheiden)"
        : "";
    z.push_back(std::string("    STATUS: ") + BewertungName(r.bewertung) + bedeutung);
    for (const std::string& h : r.hinweise)
        z.push_back("    " + h);
    if (r.autokorrelation1 <= 0.3)
        z.push_back("    " + FitHinweisUnabhaengig());
    return z;
}

std::string FitAnzeigename(const FitParameter& p, bool tage)
{
    switch (p.groesse) {
    case FitGroesse::Permeabilitaet:
        return "Permeabilität (mD)";
    case FitGroesse::Porositaet:
        return "Porosität (-)";
    case FitGroesse::Kompressibilitaet:
        return "Kompressibilität (1/(10⁵ bar))";
    case FitGroesse::Startdruck:
        return "Startdruck (bar)";
    case FitGroesse::Drucktrend:
        return tage ? "Drucktrend (bar/d)" : "Drucktrend (bar/h)";
    case FitGroesse::Abstand:
        return Format("Abstand zur %d. Pulsbohrung (m)", p.bohrung);
    }
    return {};
}

std::string KurzeZahl(double x)
{
    const auto f = static_cast<float>(x);
    char puffer[32];
    if (static_cast<double>(f) == x) {
        const auto ende = std::to_chars(puffer, puffer + sizeof puffer, f);
        return std::string(puffer, ende.ptr);
    }
    return Format("%.8g", x);
}

namespace {

// Decimals that keep two significant digits of the error; negative rounds
// to tens, hundreds, ...
int Stellen(double standardfehler)
{
    if (!(standardfehler > 0) || !std::isfinite(standardfehler))
        return 8;
    return 1 - static_cast<int>(std::floor(std::log10(standardfehler)));
}

std::string AufStellen(double x, int stellen)
{
    if (stellen >= 0)
        return Format("%.*f", std::min(stellen, 15), x);
    const double schritt = std::pow(10.0, -stellen);
    return Format("%.0f", std::round(x / schritt) * schritt);
}

} // namespace

GerundeteZahl Gerundet(double wert, double standardfehler)
{
    if (!(standardfehler > 0) || !std::isfinite(standardfehler))
        return { Format("%.8g", wert), Format("%.2g", standardfehler) };
    const int stellen = Stellen(standardfehler);
    return { AufStellen(wert, stellen), AufStellen(standardfehler, stellen) };
}

std::string GerundetWie(double x, double standardfehler)
{
    if (!(standardfehler > 0) || !std::isfinite(standardfehler))
        return Format("%.8g", x);
    return AufStellen(x, Stellen(standardfehler));
}
