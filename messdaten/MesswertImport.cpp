#include "messdaten/MesswertImport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "messdaten/Luftdruck.h"
#include "messdaten/Zahlenlesen.h"
#include "messdaten/Zeitstempel.h"
#include "platform/Format.h"

const char* ZeitformName(Zeitform f)
{
    switch (f) {
    case Zeitform::DatumZeit:
        return "datum";
    case Zeitform::Sekunden:
        return "s";
    case Zeitform::Minuten:
        return "min";
    case Zeitform::Stunden:
        return "h";
    case Zeitform::Tage:
        return "d";
    }
    return "";
}

const char* WerteinheitName(Werteinheit e)
{
    switch (e) {
    case Werteinheit::Bar:
        return "bar";
    case Werteinheit::KPa:
        return "kPa";
    case Werteinheit::MPa:
        return "MPa";
    case Werteinheit::Psi:
        return "psi";
    case Werteinheit::Meter:
        return "m";
    }
    return "";
}

namespace {

constexpr size_t kHinweiseHoechstens = 10;
constexpr size_t kZeilenErkennung = 50;
constexpr size_t kZeileImText = 80;
// Header names and preview fields kept of one line; a line of separators
// alone must not take memory by its length.
constexpr size_t kSpaltenHoechstens = 1000;
// The largest magnitude of a time (in the output unit) or a pressure (bar)
// the measured-values file is written with: every reader takes it, and
// a line stays within the 99 characters the reading takes.
constexpr double kGroessterBetrag = 1e15;

// Walks the lines of a text; a byte-order mark at its start is dropped.
class Zeilen {
public:
    explicit Zeilen(std::string_view text)
        : m_rest(text)
    {
        if (m_rest.substr(0, 3) == "\xEF\xBB\xBF")
            m_rest.remove_prefix(3);
    }
    bool Naechste(std::string_view& zeile)
    {
        if (m_rest.empty())
            return false;
        const size_t n = m_rest.find('\n');
        zeile = m_rest.substr(0, n);
        m_rest = n == std::string_view::npos ? std::string_view() : m_rest.substr(n + 1);
        if (!zeile.empty() && zeile.back() == '\r')
            zeile.remove_suffix(1);
        ++m_nummer;
        return true;
    }
    size_t Nummer() const { return m_nummer; }

private:
    std::string_view m_rest;
    size_t m_nummer = 0;
};

bool Leer(std::string_view z)
{
    return z.find_first_not_of(" \t\r") == std::string_view::npos;
}

// A line for a message: cut at a character boundary.
// A control character but the tab (a NUL would end the message) shows as
// its code.
std::string Gekuerzt(std::string_view z)
{
    size_t n = z.size();
    if (n > kZeileImText) {
        n = kZeileImText;
        while (n > 0 && (static_cast<unsigned char>(z[n]) & 0xC0) == 0x80)
            --n;
    }
    std::string s;
    for (const char c : z.substr(0, n)) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f)
            s += Format("\\x%02x", static_cast<unsigned>(u));
        else
            s += c;
    }
    return n < z.size() ? s + "…" : s;
}

std::string ZeileDerDatei(std::string_view text, size_t nummer)
{
    Zeilen zeilen(text);
    std::string_view z;
    while (zeilen.Naechste(z))
        if (zeilen.Nummer() == nummer)
            return Gekuerzt(OhneRand(z));
    return {};
}

double Sekunden(Zeitform f)
{
    switch (f) {
    case Zeitform::Minuten:
        return 60;
    case Zeitform::Stunden:
        return 3600;
    case Zeitform::Tage:
        return 86400;
    default:
        return 1;
    }
}

double BarJe(Werteinheit e, bool absenkung)
{
    switch (e) {
    case Werteinheit::KPa:
        return 0.01;
    case Werteinheit::MPa:
        return 10;
    case Werteinheit::Psi:
        return kBarJePsi;
    case Werteinheit::Meter:
        return absenkung ? -kBarJeMeter : kBarJeMeter;
    default:
        return 1;
    }
}

bool GleichOhneGross(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The 0-based field index of a column; sets fehler when a name is not found.
int SpaltenIndex(const Spalte& s, const std::vector<std::string>& namen, const std::string& datei,
    size_t kopfzeile, std::string& fehler)
{
    if (s.name.empty()) {
        if (s.nummer < 1)
            fehler = Format("Die Spaltennummer %d gibt es nicht; die Spalten zählen ab 1.", s.nummer);
        return s.nummer - 1;
    }
    if (namen.empty()) {
        fehler = Format("Die Spalte „%s“ kann nur über eine Kopfzeile gefunden werden; die Datei „%s“ wird "
                        "ohne Kopfzeile gelesen.",
            s.name.c_str(), datei.c_str());
        return -1;
    }
    for (size_t i = 0; i < namen.size(); ++i)
        if (namen[i] == s.name)
            return static_cast<int>(i);
    for (size_t i = 0; i < namen.size(); ++i)
        if (GleichOhneGross(namen[i], s.name))
            return static_cast<int>(i);
    std::string liste;
    for (const std::string& n : namen)
        liste += (liste.empty() ? "" : ", ") + ("„" + n + "“");
    fehler = Format("Die Spalte „%s“ steht nicht in der Kopfzeile (Zeile %zu der Datei „%s“: %s).",
        s.name.c_str(), kopfzeile, datei.c_str(), liste.c_str());
    return -1;
}

struct Kopf {
    std::vector<std::string> namen;
    size_t kopfzeile = 0;
    size_t spalten = 0; // fields of the header line, all of them
    Trennzeichen trenner = Trennzeichen::Leerzeichen;
    std::string_view daten; // the text from the first data line on
    size_t ersteNummer = 1; // its line number
};

Kopf KopfLesen(std::string_view text, const Tabellenform& form)
{
    Kopf k;
    Zeilen zeilen(text);
    std::string_view z;
    std::string_view kopfText;
    // The data start behind the header lines; find where by walking them.
    std::string_view rest = text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
    for (int i = 0; i < form.kopfzeilen && zeilen.Naechste(z); ++i) {
        kopfText = z;
        k.kopfzeile = zeilen.Nummer();
        const size_t n = rest.find('\n');
        rest = n == std::string_view::npos ? std::string_view() : rest.substr(n + 1);
    }
    k.daten = rest;
    k.ersteNummer = k.kopfzeile + 1;
    if (form.trenner)
        k.trenner = *form.trenner;
    else {
        std::vector<std::string_view> probe;
        Zeilen daten(rest);
        while (probe.size() < kZeilenErkennung && daten.Naechste(z))
            if (!Leer(z))
                probe.push_back(z);
        k.trenner = TrennzeichenErkennen(probe, form.dezimalkomma);
    }
    if (form.kopfzeilen > 0 && k.kopfzeile > 0) {
        std::vector<std::string_view> felder;
        Feldzahl zahl;
        if (FelderTeilen(kopfText, k.trenner, felder, kSpaltenHoechstens, zahl)) {
            for (std::string_view f : felder)
                k.namen.push_back(FeldText(f));
            k.spalten = zahl.alle;
        }
    }
    return k;
}

// A time as written: the fewest decimals (at least three) that keep it within
// 1e-6 of itself or 1 ms; `sekunden` is the output unit in seconds.
std::string ZeitGeschrieben(double t, double sekunden)
{
    const double toleranz = std::max(1e-6 * std::fabs(t), 1e-3 / sekunden);
    char puffer[64];
    for (int stellen = 3;; ++stellen) {
        std::snprintf(puffer, sizeof puffer, "%.*f", stellen, t);
        if (stellen >= 12 || std::fabs(std::strtod(puffer, nullptr) - t) <= toleranz)
            return puffer;
    }
}

// A pressure as written: three decimals as the file always had them when
// they hold it exactly, else the shortest text that reads back as the same
// double, so no digit the gauge gave is lost (fixed-point down to 1e-4 bar).
std::string DruckGeschrieben(double p)
{
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.3f", p);
    if (std::strtod(puffer, nullptr) == p)
        return puffer;
    const auto form = std::fabs(p) >= 1e-4 ? std::chars_format::fixed : std::chars_format::scientific;
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, p, form);
    return std::string(puffer, r.ptr);
}

std::string ZeitText(double sekunden, bool tage)
{
    return Format("%.3f %s", sekunden / (tage ? 86400.0 : 3600.0), tage ? "d" : "h");
}

// The test start in the time column's own form; the message when it cannot be
// read that way.
std::string TeststartLesen(
    const std::string& teststart, Zeitform zeitform, Zeitstempel& start, double& startZahl)
{
    if (zeitform == Zeitform::DatumZeit) {
        if (ZeitstempelLesen(teststart, start))
            return {};
        return teststart.empty()
            ? std::string("Für Zeiten mit Datum ist der Teststart als Datum mit Uhrzeit anzugeben "
                          "(z. B. 2024-03-01T08:00:00 oder 01.03.2024 08:00:00).")
            : Format("Der Teststart „%s“ ist kein Datum mit Uhrzeit (z. B. 2024-03-01T08:00:00 oder "
                     "01.03.2024 08:00:00).",
                teststart.c_str());
    }
    if (!OhneRand(teststart).empty() && !DezimalzahlLesen(teststart, false, startZahl)
        && !DezimalzahlLesen(teststart, true, startZahl))
        return Format("Der Teststart „%s“ ist keine Zahl (in %s wie die Zeitspalte).", teststart.c_str(),
            ZeitformName(zeitform));
    return {};
}

// How the data lines of one table are read, fixed before the first line.
struct Zeilenform {
    Trennzeichen trenner = Trennzeichen::Leerzeichen;
    size_t zeit = 0, wert = 0; // field indices
    size_t braucht = 0; // fields a line must have
    size_t kopfspalten = 0; // fields of the header (0: none, or blank-separated)
    double barJe = 1;
    bool datum = false;
    bool dezimalkomma = false;
    Zeitstempel start {};
    double startZahl = 0;
    double faktor = 1; // seconds per unit of the time column
};

// Time (seconds from the test start) and value (in the table's unit) of one
// data line; the reason when the line cannot be read, empty otherwise.
std::string DatenzeileLesen(
    std::string_view z, const Zeilenform& f, std::vector<std::string_view>& felder, double& t, double& v)
{
    Feldzahl zahl;
    if (!FelderTeilen(z, f.trenner, felder, f.braucht, zahl))
        return "Anführungszeichen nicht geschlossen";
    if (zahl.alle < f.braucht)
        return Format("nur %zu Spalten", zahl.alle);
    // A row with more filled fields than the header names was split
    // otherwise than meant (a decimal comma taken for a separator).
    if (f.kopfspalten > 0 && zahl.bisGefuellt > f.kopfspalten)
        return Format("%zu Spalten, die Kopfzeile hat %zu", zahl.bisGefuellt, f.kopfspalten);
    const std::string_view zf = felder[f.zeit];
    const std::string_view wf = felder[f.wert];
    if (f.datum) {
        Zeitstempel ts {};
        if (!ZeitstempelLesen(zf, ts))
            return "Zeit „" + Gekuerzt(OhneRand(zf)) + "“ ist kein Datum mit Uhrzeit";
        t = static_cast<double>((ts - f.start).count()) * 1e-6;
    } else if (DezimalzahlLesen(zf, f.dezimalkomma, t))
        t = (t - f.startZahl) * f.faktor;
    else
        return "Zeit „" + Gekuerzt(OhneRand(zf)) + "“ ist keine Zahl";
    if (!std::isfinite(t))
        return "Zeit „" + Gekuerzt(OhneRand(zf)) + "“ ist zu groß";
    if (!DezimalzahlLesen(wf, f.dezimalkomma, v))
        return "Wert „" + Gekuerzt(OhneRand(wf)) + "“ ist keine Zahl";
    if (!std::isfinite(v * f.barJe))
        return "Wert „" + Gekuerzt(OhneRand(wf)) + "“ ist zu groß";
    return {};
}

// The message when a time does not rise over the one before; empty when it
// does. A repeated time and a going-back one are told apart.
std::string ZeitfolgeFehler(
    const Ablesungen& werte, double t, size_t nummer, const std::string& datei, std::string_view zeitfeld)
{
    if (werte.t.empty() || t > werte.t.back())
        return {};
    const size_t vorige = werte.zeile.back();
    return t == werte.t.back()
        ? Format("Die Zeit in Zeile %zu der Datei „%s“ ist dieselbe wie in Zeile %zu (%s). Jede Zeit darf "
                 "nur einmal vorkommen; es wurde nichts geschrieben.",
            nummer, datei.c_str(), vorige, Gekuerzt(OhneRand(zeitfeld)).c_str())
        : Format("Die Zeit in Zeile %zu der Datei „%s“ (%s) liegt vor der Zeit in Zeile %zu. Die Zeiten "
                 "müssen ansteigen; es wurde nichts geschrieben.",
            nummer, datei.c_str(), Gekuerzt(OhneRand(zeitfeld)).c_str(), vorige);
}

// The note on skipped lines: the first few in full, then a count.
std::string UebersprungenHinweis(const std::string& datei, size_t uebersprungen, const std::string& zeilen)
{
    std::string h
        = Format("In der Datei „%s“ wurden %zu Zeilen übersprungen, die nicht gelesen werden konnten:",
              datei.c_str(), uebersprungen)
        + zeilen;
    if (uebersprungen > kHinweiseHoechstens)
        h += Format("\nund %zu weitere", uebersprungen - kHinweiseHoechstens);
    return h;
}

// The message for a text in UTF-16 (with or without a byte-order mark: every
// other byte of its first characters is a NUL); empty for any other text.
std::string KodierungFehler(std::string_view text, const std::string& datei)
{
    const std::string_view anfang = text.substr(0, 2);
    bool utf16 = anfang == "\xFF\xFE" || anfang == "\xFE\xFF";
    if (!utf16 && text.size() >= 4) {
        const size_t n = std::min<size_t>(text.size() & ~size_t { 1 }, 64);
        size_t nullGerade = 0, nullUngerade = 0;
        for (size_t i = 0; i < n; ++i)
            (i % 2 == 0 ? nullGerade : nullUngerade) += text[i] == '\0' ? 1 : 0;
        utf16 = (nullGerade == n / 2 && nullUngerade == 0) || (nullUngerade == n / 2 && nullGerade == 0);
    }
    if (utf16)
        return Format("Die Datei „%s“ ist in UTF-16 geschrieben; gelesen werden Tabellen in UTF-8 oder "
                      "Windows-1252. Die Datei in einem dieser Zeichensätze speichern (z. B. in der "
                      "Tabellenkalkulation als „CSV UTF-8“); es wurde nichts geschrieben.",
            datei.c_str());
    return {};
}

// The message when the text or the chosen form cannot be read at all; empty
// otherwise.
std::string FormFehler(
    std::string_view text, const Tabellenform& form, Trennzeichen trenner, const std::string& datei)
{
    if (std::string f = KodierungFehler(text, datei); !f.empty())
        return f;
    if (form.dezimalkomma && trenner == Trennzeichen::Komma)
        return Format(
            "In der Datei „%s“ kann das Komma nicht zugleich Dezimalzeichen und Trennzeichen sein: ein "
            "anderes Trennzeichen wählen (Semikolon, Tabulator oder Leerzeichen) oder den Dezimalpunkt.",
            datei.c_str());
    return {};
}

} // namespace

Tabellenblick TabelleAnsehen(std::string_view text, const Tabellenform& form, size_t zeilen)
{
    Tabellenblick b;
    const Kopf k = KopfLesen(text, form);
    b.trenner = k.trenner;
    b.namen = k.namen;
    Zeilen daten(k.daten);
    std::string_view z;
    std::vector<std::string_view> felder;
    Feldzahl zahl;
    while (b.zeilen.size() < zeilen && daten.Naechste(z)) {
        if (Leer(z))
            continue;
        std::vector<std::string> reihe;
        if (FelderTeilen(z, k.trenner, felder, kSpaltenHoechstens, zahl))
            for (std::string_view f : felder)
                reihe.push_back(FeldText(f));
        else
            reihe.push_back(std::string(z));
        b.zeilen.push_back(std::move(reihe));
    }
    return b;
}

TabellenLesung TabelleLesen(
    std::string_view text, const Tabellenform& form, const std::string& teststart, const std::string& datei)
{
    TabellenLesung l;
    if (form.kopfzeilen < 0) {
        l.fehler = "Die Zahl der Kopfzeilen kann nicht negativ sein.";
        return l;
    }
    Zeilenform f;
    f.datum = form.zeitform == Zeitform::DatumZeit;
    l.fehler = TeststartLesen(teststart, form.zeitform, f.start, f.startZahl);
    if (!l.fehler.empty())
        return l;

    const Kopf k = KopfLesen(text, form);
    l.trenner = k.trenner;
    l.fehler = FormFehler(text, form, k.trenner, datei);
    if (!l.fehler.empty())
        return l;
    const int zi = SpaltenIndex(form.zeit, k.namen, datei, k.kopfzeile, l.fehler);
    if (!l.fehler.empty())
        return l;
    const int wi = SpaltenIndex(form.wert, k.namen, datei, k.kopfzeile, l.fehler);
    if (!l.fehler.empty())
        return l;
    f.trenner = k.trenner;
    f.zeit = static_cast<size_t>(zi);
    f.wert = static_cast<size_t>(wi);
    f.braucht = static_cast<size_t>(std::max(zi, wi)) + 1;
    f.dezimalkomma = form.dezimalkomma;
    f.faktor = Sekunden(form.zeitform);
    f.kopfspalten = k.trenner == Trennzeichen::Leerzeichen ? 0 : k.spalten;
    f.barJe = BarJe(form.einheit, form.absenkung);
    const double barJe = f.barJe;
    const bool absolut = form.einheit != Werteinheit::Meter;

    Zeilen daten(k.daten);
    std::string_view z;
    std::vector<std::string_view> felder;
    felder.reserve(16);
    std::string hinweise;
    while (daten.Naechste(z)) {
        const size_t nummer = k.ersteNummer + daten.Nummer() - 1;
        if (Leer(z))
            continue;
        ++l.datenzeilen;
        double t = 0, v = 0;
        const std::string grund = DatenzeileLesen(z, f, felder, t, v);
        if (!grund.empty()) {
            if (l.uebersprungen < kHinweiseHoechstens)
                hinweise
                    += Format("\nZeile %zu: %s (%s)", nummer, Gekuerzt(OhneRand(z)).c_str(), grund.c_str());
            ++l.uebersprungen;
            continue;
        }
        if (absolut && v < 0) {
            l.fehler
                = Format("Der Druck in Zeile %zu der Datei „%s“ ist negativ (%s %s): ein Absolutdruck kann "
                         "nicht negativ sein. Spalte und Einheit prüfen; es wurde nichts geschrieben.",
                    nummer, datei.c_str(), Gekuerzt(OhneRand(felder[f.wert])).c_str(),
                    WerteinheitName(form.einheit));
            break;
        }
        l.fehler = ZeitfolgeFehler(l.werte, t, nummer, datei, felder[f.zeit]);
        if (!l.fehler.empty())
            break;
        l.werte.t.push_back(t);
        l.werte.p.push_back(v * barJe);
        l.werte.zeile.push_back(nummer);
    }
    if (l.uebersprungen > 0)
        l.hinweis = UebersprungenHinweis(datei, l.uebersprungen, hinweise);
    return l;
}

std::string ImportErgebnis::Dateitext() const
{
    std::string s = kopf + "\n";
    for (const std::string& z : zeilen)
        s += z + "\n";
    return s;
}

std::string ImportErgebnis::Zusammenfassung() const
{
    std::string s
        = Format("%zu Datenzeilen gelesen (Trennzeichen: %s), %zu übersprungen, %zu Meßwerte geschrieben",
            datenzeilen, TrennzeichenName(trenner), uebersprungen, zeilen.size());
    if (vorStart)
        s += Format("; %zu Meßwerte vor dem Teststart nur für die Grundlinie", vorStart);
    if (aufloesung)
        s += Format("; %zu Meßwerte ausgelassen, deren geschriebene Zeit dieselbe wie die eines näheren war",
            aufloesung);
    return s;
}

namespace {

// The message when the settings cannot give an import; empty when they can.
std::string EinstellungenFehler(const ImportEinstellungen& e)
{
    if ((e.ausduennung == Ausduennung::Intervall || e.ausduennung == Ausduennung::Mittelwert)
        && !(e.intervall >= 0.001))
        return Format("Das Intervall der Ausdünnung muss mindestens 0.001 %s betragen.", e.tage ? "d" : "h");
    if (e.druckAuf && !(std::fabs(*e.druckAuf) < kGroessterBetrag))
        return Format("Der Druck beim Teststart muss eine Zahl unter %g bar sein (angegeben: %g).",
            kGroessterBetrag, *e.druckAuf);
    if (e.ausduennung == Ausduennung::Logarithmisch && e.anzahl < 3)
        return "Die Zahl der Meßwerte nach dem Ausdünnen muss mindestens 3 betragen.";
    if (e.luftdruck && !(e.effizienz >= 0 && e.effizienz <= 1))
        return Format(
            "Die barometrische Effizienz muss zwischen 0 und 1 liegen (angegeben: %g).", e.effizienz);
    return {};
}

// Takes the barometric effect off the readings k; the message when the air
// pressure file cannot be used. Its skipped lines are added to r's note.
std::string LuftdruckKorrigieren(ImportErgebnis& r, Ablesungen& k, const std::string& datei,
    const ImportEinstellungen& e, std::string_view luftdruckText, const std::string& luftdruckDatei)
{
    TabellenLesung b = TabelleLesen(luftdruckText, e.luftdruckTabelle, e.teststart, luftdruckDatei);
    if (!b.hinweis.empty())
        r.hinweis += (r.hinweis.empty() ? "" : "\n\n") + b.hinweis;
    if (!b.fehler.empty())
        return b.fehler;
    if (b.werte.t.empty())
        return Format("Die Luftdruckdatei „%s“ enthält keine lesbaren Werte; es wurde nichts geschrieben.",
            luftdruckDatei.c_str());
    // The zero of the air pressure's change: the test start, or the first
    // reading when the air pressure begins later.
    const double bezug = b.werte.t.front() <= 0 && b.werte.t.back() >= 0 ? 0.0 : k.t.front();
    size_t aussen = 0;
    if (LuftdruckAbziehen(b.werte.t, b.werte.p, e.effizienz, bezug, k.t, k.p, aussen))
        return {};
    const size_t i = aussen < k.size() ? aussen : 0;
    return Format("Der Luftdruck der Datei „%s“ reicht von %s bis %s nach dem Teststart; die Zeit in "
                  "Zeile %zu der Datei „%s“ (%s) liegt außerhalb. Es wurde nichts geschrieben.",
        luftdruckDatei.c_str(), ZeitText(b.werte.t.front(), e.tage).c_str(),
        ZeitText(b.werte.t.back(), e.tage).c_str(), k.zeile[i], datei.c_str(),
        ZeitText(k.t[i], e.tage).c_str());
}

// Shifts all pressures so that the reading at the test start (the last one at
// or before it, else the first) becomes `druck`.
void DruckBeimStartSetzen(Ablesungen& k, double druck)
{
    const size_t bis = static_cast<size_t>(std::upper_bound(k.t.begin(), k.t.end(), 0.0) - k.t.begin());
    const double verschiebung = druck - k.p[bis > 0 ? bis - 1 : 0];
    for (double& p : k.p)
        p += verschiebung;
}

// The baseline through the `vor` readings before the test start, over time in
// the output unit; the message when there are too few.
std::string GrundlinieBestimmen(
    ImportErgebnis& r, const Ablesungen& k, size_t vor, double einheit, const std::string& datei)
{
    std::vector<double> tv(k.t.begin(), k.t.begin() + static_cast<std::ptrdiff_t>(vor));
    for (double& t : tv)
        t /= einheit;
    const std::vector<double> pv(k.p.begin(), k.p.begin() + static_cast<std::ptrdiff_t>(vor));
    Grundlinie g;
    if (!GrundlinieAnpassen(tv, pv, g))
        return Format("Für die Grundlinie sind mindestens 3 Meßwerte vor dem Teststart nötig (die Datei „%s“ "
                      "hat %d); es wurde nichts geschrieben.",
            datei.c_str(), static_cast<int>(vor));
    r.grundlinie = g;
    return {};
}

// The message when a reading from the test start on is negative after the
// corrections; empty when none is.
std::string NegativerDruckFehler(const Ablesungen& k, size_t vor, const std::string& datei)
{
    for (size_t i = vor; i < k.size(); ++i)
        if (k.p[i] < 0)
            return Format("Der Druck in Zeile %zu der Datei „%s“ ist nach Umrechnung und Korrekturen negativ "
                          "(%.3f bar). Für Wasserstand oder Absenkung den Druck beim Teststart angeben; es "
                          "wurde nichts geschrieben.",
                k.zeile[i], datei.c_str(), k.p[i]);
    return {};
}

// The times as the written file holds them, which tell its lines apart.
std::vector<double> Schluessel(const std::vector<double>& ts, double sekunden)
{
    std::vector<double> s(ts.size());
    for (size_t i = 0; i < ts.size(); ++i)
        s[i] = std::strtod(ZeitGeschrieben(ts[i], sekunden).c_str(), nullptr);
    return s;
}

std::vector<double> Auswaehlen(const std::vector<double>& v, const std::vector<size_t>& idx)
{
    std::vector<double> a(idx.size());
    for (size_t i = 0; i < idx.size(); ++i)
        a[i] = v[idx[i]];
    return a;
}

// The readings to be written, from t and p (test start on, output unit):
// one per printed time, thinned as the settings ask.
void AusgabeWaehlen(
    ImportErgebnis& r, std::vector<double> t, std::vector<double> p, const ImportEinstellungen& e)
{
    if (e.ausduennung == Ausduennung::Mittelwert) {
        std::vector<double> tm, pm;
        MittelwertJeIntervall(t, p, e.intervall, tm, pm);
        const auto idx = JeSchluesselNaechster(tm, Schluessel(tm, e.tage ? 86400.0 : 3600.0));
        r.aufloesung = tm.size() - idx.size();
        r.tAus = Auswaehlen(tm, idx);
        r.pAus = Auswaehlen(pm, idx);
        return;
    }
    const auto idx = JeSchluesselNaechster(t, Schluessel(t, e.tage ? 86400.0 : 3600.0));
    r.aufloesung = t.size() - idx.size();
    t = Auswaehlen(t, idx);
    p = Auswaehlen(p, idx);
    if (e.ausduennung == Ausduennung::Keine) {
        r.tAus = std::move(t);
        r.pAus = std::move(p);
        return;
    }
    const auto wahl = e.ausduennung == Ausduennung::Logarithmisch ? LogarithmischAusduennen(t, e.anzahl)
                                                                  : IntervallAusduennen(t, e.intervall);
    r.tAus = Auswaehlen(t, wahl);
    r.pAus = Auswaehlen(p, wahl);
}

// The lines and the header line of the measured-values file.
void DateizeilenSchreiben(ImportErgebnis& r, const std::string& datei, bool tage)
{
    const double sekunden = tage ? 86400.0 : 3600.0;
    r.zeilen.reserve(r.tAus.size());
    char puffer[128];
    for (size_t i = 0; i < r.tAus.size(); ++i) {
        std::snprintf(puffer, sizeof puffer, "%10s   %18s  ", ZeitGeschrieben(r.tAus[i], sekunden).c_str(),
            DruckGeschrieben(r.pAus[i]).c_str());
        r.zeilen.emplace_back(puffer);
    }
    std::string name = datei;
    const size_t schraeg = name.find_last_of('/');
    if (schraeg != std::string::npos)
        name = name.substr(schraeg + 1);
    // The header is one line: a line break or another control character of
    // the name would start a data line of its own.
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    r.kopf = std::string(tage ? "Zeit(Tage)" : "Zeit(Stunden)") + "   Druck(Bar)   importiert aus " + name;
    // The reader takes at most 99 characters a line.
    if (r.kopf.size() > 99) {
        size_t n = 99;
        while (n > 0 && (static_cast<unsigned char>(r.kopf[n]) & 0xC0) == 0x80)
            --n;
        r.kopf.resize(n);
    }
}

// The message when a reading to be written is beyond what the file holds;
// empty when none is.
std::string BetragFehler(const Ablesungen& k, size_t vor, double sekunden, const std::string& datei)
{
    for (size_t i = vor; i < k.size(); ++i) {
        const double t = k.t[i] / sekunden;
        if (!(std::fabs(t) < kGroessterBetrag))
            return Format("Die Zeit in Zeile %zu der Datei „%s“ liegt %g %s nach dem Teststart; die "
                          "Meßwertdatei nimmt Zeiten bis %g auf. Es wurde nichts geschrieben.",
                k.zeile[i], datei.c_str(), t, sekunden > 3600 ? "Tage" : "Stunden", kGroessterBetrag);
        if (!(std::fabs(k.p[i]) < kGroessterBetrag))
            return Format("Der Druck in Zeile %zu der Datei „%s“ ist nach Umrechnung und Korrekturen %g bar; "
                          "die Meßwertdatei nimmt Drücke bis %g bar auf. Es wurde nichts geschrieben.",
                k.zeile[i], datei.c_str(), k.p[i], kGroessterBetrag);
    }
    return {};
}

} // namespace

ImportErgebnis MesswerteImportieren(std::string_view text, const std::string& datei,
    const ImportEinstellungen& e, std::string_view luftdruckText, const std::string& luftdruckDatei)
{
    ImportErgebnis r;
    const double einheit = e.tage ? 86400.0 : 3600.0;
    r.fehler = EinstellungenFehler(e);
    if (!r.fehler.empty())
        return r;

    TabellenLesung l = TabelleLesen(text, e.tabelle, e.teststart, datei);
    r.trenner = l.trenner;
    r.datenzeilen = l.datenzeilen;
    r.uebersprungen = l.uebersprungen;
    r.hinweis = l.hinweis;
    if (!l.fehler.empty()) {
        r.fehler = l.fehler;
        return r;
    }
    if (l.werte.t.empty()) {
        r.fehler = Format(
            "Die Datei „%s“ enthält keine lesbaren Meßwerte; es wurde nichts geschrieben.", datei.c_str());
        return r;
    }
    r.roh = l.werte;
    Ablesungen& k = r.korrigiert;
    k = std::move(l.werte);
    const size_t vor = static_cast<size_t>(std::lower_bound(k.t.begin(), k.t.end(), 0.0) - k.t.begin());
    if (vor > 0 && !e.grundlinie) {
        r.fehler = Format(
            "Die Zeit in Zeile %zu der Datei „%s“ liegt vor dem Teststart (%s davor): %s. Meßwerte vor "
            "dem Teststart werden nur für eine Grundlinie genommen; es wurde nichts geschrieben.",
            k.zeile[0], datei.c_str(), ZeitText(-k.t[0], e.tage).c_str(),
            ZeileDerDatei(text, k.zeile[0]).c_str());
        return r;
    }
    if (e.luftdruck) {
        r.fehler = LuftdruckKorrigieren(r, k, datei, e, luftdruckText, luftdruckDatei);
        if (!r.fehler.empty())
            return r;
    }
    if (e.druckAuf)
        DruckBeimStartSetzen(k, *e.druckAuf);
    if (e.grundlinie) {
        r.fehler = GrundlinieBestimmen(r, k, vor, einheit, datei);
        if (!r.fehler.empty())
            return r;
    }
    r.vorStart = vor;
    if (vor == k.size()) {
        r.fehler
            = Format("In der Datei „%s“ liegt kein Meßwert nach dem Teststart; es wurde nichts geschrieben.",
                datei.c_str());
        return r;
    }
    r.fehler = NegativerDruckFehler(k, vor, datei);
    if (r.fehler.empty())
        r.fehler = BetragFehler(k, vor, einheit, datei);
    if (!r.fehler.empty())
        return r;

    // What is written: readings from the test start on, in the output unit.
    std::vector<double> t, p;
    t.reserve(k.size() - vor);
    p.reserve(k.size() - vor);
    for (size_t i = vor; i < k.size(); ++i) {
        t.push_back(k.t[i] / einheit);
        p.push_back(k.p[i]);
    }
    AusgabeWaehlen(r, std::move(t), std::move(p), e);
    DateizeilenSchreiben(r, datei, e.tage);
    return r;
}
