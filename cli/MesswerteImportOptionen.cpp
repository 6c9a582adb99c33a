#include "cli/MesswerteImportOptionen.h"

#include <charconv>
#include <map>
#include <system_error>

#include "cli/Zahlenoptionen.h"

namespace {

// The choices' texts after parsing, turned into settings once parsing is done.
struct Texte {
    std::string trenner = "auto", zeit = "datum", einheit = "bar", zeiteinheit = "h", ausduennen = "log";
    std::string zeitspalte = "1", wertspalte = "2";
    std::string luftZeitspalte = "1", luftWertspalte = "2", luftEinheit = "bar", luftTrenner = "auto";
    double druckAuf = 0;
    bool druckAufGesetzt = false;
};

// A number beyond int stays a name, which no header has: the import then
// says that the column is missing, naming it.
Spalte SpalteAus(const std::string& s)
{
    int n = 0;
    const char* ende = s.data() + s.size();
    if (!s.empty() && s.find_first_not_of("0123456789") == std::string::npos
        && std::from_chars(s.data(), ende, n).ec == std::errc())
        return { n, {} };
    return { 0, s };
}

const std::map<std::string, Trennzeichen> kTrenner
    = { { "komma", Trennzeichen::Komma }, { "semikolon", Trennzeichen::Semikolon },
          { "tab", Trennzeichen::Tab }, { "leer", Trennzeichen::Leerzeichen } };
const std::map<std::string, Zeitform> kZeit = { { "datum", Zeitform::DatumZeit }, { "s", Zeitform::Sekunden },
    { "min", Zeitform::Minuten }, { "h", Zeitform::Stunden }, { "d", Zeitform::Tage } };
const std::map<std::string, Werteinheit> kEinheit
    = { { "bar", Werteinheit::Bar }, { "kPa", Werteinheit::KPa }, { "MPa", Werteinheit::MPa },
          { "psi", Werteinheit::Psi }, { "m", Werteinheit::Meter } };
const std::map<std::string, Ausduennung> kAusduennen
    = { { "log", Ausduennung::Logarithmisch }, { "intervall", Ausduennung::Intervall },
          { "mittelwert", Ausduennung::Mittelwert }, { "keine", Ausduennung::Keine } };

template <class T> std::vector<std::string> Namen(const std::map<std::string, T>& m)
{
    std::vector<std::string> n;
    n.reserve(m.size());
    for (const auto& [k, v] : m)
        n.push_back(k);
    return n;
}

std::optional<Trennzeichen> TrennerAus(const std::string& s)
{
    if (s == "auto")
        return std::nullopt;
    return kTrenner.at(s);
}

// The air-pressure table's options: its own columns, unit and layout.
void LuftdruckAnmelden(
    CLI::App& c, Texte& texte, MesswerteImportAufruf& a, const std::vector<std::string>& trenner)
{
    ImportEinstellungen& e = a.einstellungen;
    c.add_option(
        "--luftdruck", a.luftdruckDatei, "Air-pressure table for the barometric correction (- for stdin)");
    c.add_option("--luftdruck-zeitspalte", texte.luftZeitspalte, "Its time column (default 1)")
        ->transform(SpaltenAngabe());
    c.add_option("--luftdruck-wertspalte", texte.luftWertspalte, "Its value column (default 2)")
        ->transform(SpaltenAngabe());
    c.add_option("--luftdruck-einheit", texte.luftEinheit, "Its unit (default bar)")
        ->check(Auswahl(Namen(kEinheit)));
    c.add_option(
         "--luftdruck-kopfzeilen", e.luftdruckTabelle.kopfzeilen, "Its lines before the data (default 1)")
        ->transform(GanzeZahl(0, 1000))
        ->default_val(1);
    c.add_option("--luftdruck-trenner", texte.luftTrenner, "Its separator (default: detected)")
        ->check(Auswahl(trenner));
}

} // namespace

CLI::App* MesswerteImportAnmelden(CLI::App& app, MesswerteImportAufruf& a)
{
    auto texte = std::make_shared<Texte>();
    ImportEinstellungen& e = a.einstellungen;
    CLI::App* c = app.add_subcommand(
        "messwerte-import", "Turn a gauge table (CSV or blank-separated) into a measured-values file");
    c->add_option("IN.csv", a.ein, "Gauge table (- for stdin)")->required();
    c->add_option("OUT.txt", a.aus, "Measured-values file to write (- for stdout)")->required();
    auto trenner = Namen(kTrenner);
    trenner.push_back("auto");
    c->add_option("--trenner", texte->trenner, "Separator (default: detected)")->check(Auswahl(trenner));
    c->add_flag("--dezimalkomma", e.tabelle.dezimalkomma, "Numbers with a decimal comma");
    c->add_option("--kopfzeilen", e.tabelle.kopfzeilen, "Lines before the data; the last names the columns")
        ->transform(GanzeZahl(0, 1000))
        ->default_val(1);
    c->add_option("--zeitspalte", texte->zeitspalte, "Time column: number from 1 or header name (default 1)")
        ->transform(SpaltenAngabe());
    c->add_option("--wertspalte", texte->wertspalte, "Value column: number from 1 or header name (default 2)")
        ->transform(SpaltenAngabe());
    c->add_option("--zeit", texte->zeit, "Time form: datum (ISO 8601 or dd.mm.yyyy hh:mm:ss), s, min, h, d")
        ->check(Auswahl(Namen(kZeit)));
    c->add_option("--teststart", e.teststart,
        "Test start: a date-time for --zeit datum (required), else a time in the column's unit (default 0)");
    c->add_option("--einheit", texte->einheit, "Value unit: bar, kPa, MPa, psi, m (water level)")
        ->check(Auswahl(Namen(kEinheit)));
    c->add_flag("--absenkung", e.tabelle.absenkung, "With --einheit m: the value is a drawdown");
    c->add_option("--zeiteinheit", texte->zeiteinheit, "Time unit of the test for the output: h or d")
        ->check(Auswahl({ "h", "d" }));
    c->add_option(
         "--druck-auf", texte->druckAuf, "Shift pressures so that the reading at the test start has P bar")
        ->transform(DezimalZahl())
        ->each([t = texte](const std::string&) { t->druckAufGesetzt = true; });
    c->add_flag("--grundlinie", e.grundlinie, "Fit the baseline trend to the readings before the test start");
    c->add_option(
        "--drucktrend-in", a.trendDokument, "Write the baseline's slope into this document's Drucktrend");
    LuftdruckAnmelden(*c, *texte, a, trenner);
    c->add_option("--effizienz", e.effizienz, "Barometric efficiency, 0 to 1 (default 1)")
        ->transform(DezimalZahl())
        ->default_val(1);
    c->add_option("--ausduennen", texte->ausduennen, "Thinning: log (default), intervall, mittelwert, keine")
        ->check(Auswahl(Namen(kAusduennen)));
    c->add_option("--anzahl", e.anzahl, "Readings kept by log thinning (default 2000)")
        ->transform(GanzeZahl(0, 1000000000))
        ->default_val(2000);
    c->add_option("--intervall", e.intervall, "Interval of intervall and mittelwert, in the output time unit")
        ->transform(DezimalZahl());
    c->callback([texte, &e]() {
        e.tabelle.trenner = TrennerAus(texte->trenner);
        e.tabelle.zeit = SpalteAus(texte->zeitspalte);
        e.tabelle.wert = SpalteAus(texte->wertspalte);
        e.tabelle.zeitform = kZeit.at(texte->zeit);
        e.tabelle.einheit = kEinheit.at(texte->einheit);
        e.tage = texte->zeiteinheit == "d";
        if (texte->druckAufGesetzt)
            e.druckAuf = texte->druckAuf;
        // The air pressure has its own columns, unit and layout; its times are
        // written as the gauge's.
        Tabellenform& l = e.luftdruckTabelle;
        l.trenner = TrennerAus(texte->luftTrenner);
        l.dezimalkomma = e.tabelle.dezimalkomma;
        l.zeitform = e.tabelle.zeitform;
        l.zeit = SpalteAus(texte->luftZeitspalte);
        l.wert = SpalteAus(texte->luftWertspalte);
        l.einheit = kEinheit.at(texte->luftEinheit);
        e.ausduennung = kAusduennen.at(texte->ausduennen);
    });
    return c;
}
