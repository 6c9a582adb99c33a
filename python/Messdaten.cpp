#include "Messdaten.h"

#include <map>
#include <optional>
#include <string>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "Fehler.h"
#include "OhneGil.h"
#include "Pfade.h"
#include "messdaten/Dateilesen.h"
#include "messdaten/Grundlinie.h"
#include "messdaten/Importangaben.h"
#include "messdaten/MesswertImport.h"
#include "platform/GanzeDatei.h"
#include "platform/SafeWrite.h"
#include "schnittstelle/Dokumentzugang.h"

namespace py = pybind11;

namespace {

template <class T> T Wahl(const std::map<std::string, T>& m, const std::string& wert, const char* option)
{
    const auto it = m.find(wert);
    if (it != m.end())
        return it->second;
    std::string erlaubt;
    for (const auto& [k, v] : m)
        erlaubt += (erlaubt.empty() ? "" : ", ") + k;
    throw Eingabefehler(
        std::string(option) + ": \"" + wert + "\" ist keine der Möglichkeiten " + erlaubt + ".");
}

std::optional<Trennzeichen> TrennerAus(const std::string& s)
{
    if (s == "auto")
        return std::nullopt;
    return Wahl(kImportTrenner, s, "trenner");
}

// A column: a number from 1 or a header name (digits in a text are its
// number, as on the command line).
Spalte SpalteAus(const py::handle& s, const char* option)
{
    Spalte spalte;
    std::string fehler;
    if (py::isinstance<py::int_>(s)) {
        // Its digits, however large: SpalteAusText says when they are too many.
        const std::string zahl = py::str(py::int_(py::reinterpret_borrow<py::object>(s))).cast<std::string>();
        fehler = zahl[0] == '-' ? KeineSpaltennummer(zahl) : SpalteAusText(zahl, spalte);
    } else {
        fehler = SpalteAusText(s.cast<std::string>(), spalte);
    }
    if (!fehler.empty())
        throw Eingabefehler(std::string(option) + ": " + fehler + ".");
    return spalte;
}

std::string Lesen(const std::string& pfad)
{
    std::string text;
    if (const int err = GaugeDateiLesen(pfad, text))
        throw Dateifehler(err, LeseFehler(pfad, err), pfad);
    return text;
}

py::dict Ergebnis(const ImportErgebnis& r, bool tage)
{
    py::dict d;
    d["zeit"] = py::array_t<double>(static_cast<py::ssize_t>(r.tAus.size()), r.tAus.data());
    d["druck"] = py::array_t<double>(static_cast<py::ssize_t>(r.pAus.size()), r.pAus.data());
    d["zusammenfassung"] = r.Zusammenfassung();
    d["hinweis"] = r.hinweis;
    d["grundlinie"] = r.grundlinie ? py::object(py::str(GrundlinieText(*r.grundlinie, tage))) : py::none();
    d["drucktrend"] = r.grundlinie ? py::object(py::float_(r.grundlinie->steigung)) : py::none();
    return d;
}

} // namespace

void MessdatenBinden(py::module_& m)
{
    m.def(
        "messdaten_importieren",
        [](const py::handle& ein, const py::object& aus, const std::string& trenner, bool dezimalkomma,
            int kopfzeilen, const py::object& zeitspalte, const py::object& wertspalte,
            const std::string& zeit, const std::string& teststart, const std::string& einheit, bool absenkung,
            const std::string& zeiteinheit, std::optional<double> druckAuf, bool grundlinie,
            const py::object& luftdruck, const py::object& luftZeitspalte, const py::object& luftWertspalte,
            const std::string& luftEinheit, int luftKopfzeilen, const std::string& luftTrenner,
            double effizienz, const std::string& ausduennen, size_t anzahl, double intervall) {
            ImportEinstellungen e;
            if (kopfzeilen < 0 || luftKopfzeilen < 0)
                throw Eingabefehler((kopfzeilen < 0 ? "kopfzeilen" : "luftdruck_kopfzeilen")
                    + std::string(" darf nicht negativ sein."));
            if (zeiteinheit != "h" && zeiteinheit != "d")
                throw Eingabefehler("zeiteinheit: \"" + zeiteinheit + "\" ist keine der Möglichkeiten d, h.");
            e.tabelle.trenner = TrennerAus(trenner);
            e.tabelle.dezimalkomma = dezimalkomma;
            e.tabelle.kopfzeilen = kopfzeilen;
            e.tabelle.zeit = SpalteAus(zeitspalte, "zeitspalte");
            e.tabelle.wert = SpalteAus(wertspalte, "wertspalte");
            e.tabelle.zeitform = Wahl(kImportZeit, zeit, "zeit");
            e.tabelle.einheit = Wahl(kImportEinheit, einheit, "einheit");
            e.tabelle.absenkung = absenkung;
            e.teststart = teststart;
            e.tage = zeiteinheit == "d";
            e.druckAuf = druckAuf;
            e.grundlinie = grundlinie;
            e.effizienz = effizienz;
            e.ausduennung = Wahl(kImportAusduennen, ausduennen, "ausduennen");
            e.anzahl = anzahl;
            e.intervall = intervall;
            const std::string datei = PfadAusPython(ein);
            std::string luftDatei, luftText;
            e.luftdruck = !luftdruck.is_none();
            if (e.luftdruck) {
                luftDatei = PfadAusPython(luftdruck);
                // Its own columns, unit and layout, as the batch program's
                // --luftdruck-* options; its times are read as the gauge's.
                Tabellenform& l = e.luftdruckTabelle;
                l = e.tabelle;
                l.trenner = TrennerAus(luftTrenner);
                l.kopfzeilen = luftKopfzeilen;
                l.zeit = SpalteAus(luftZeitspalte, "luftdruck_zeitspalte");
                l.wert = SpalteAus(luftWertspalte, "luftdruck_wertspalte");
                l.einheit = Wahl(kImportEinheit, luftEinheit, "luftdruck_einheit");
                l.absenkung = false;
            }
            const std::string ziel = aus.is_none() ? std::string() : AbsoluterPfad(PfadAusPython(aus));
            ImportErgebnis r;
            {
                OhneGil ohneGil;
                const std::string text = Lesen(datei);
                if (e.luftdruck)
                    luftText = Lesen(luftDatei);
                r = MesswerteImportieren(text, datei, e, luftText, luftDatei);
                if (!r.fehler.empty())
                    throw Eingabefehler(r.fehler);
                if (!ziel.empty())
                    if (const int err = SafeWrite(ziel, r.Dateitext()))
                        throw Dateifehler(err, SchreibFehler(ziel, err), ziel);
            }
            return Ergebnis(r, e.tage);
        },
        py::arg("ein"), py::kw_only(), py::arg("aus") = py::none(), py::arg("trenner") = "auto",
        py::arg("dezimalkomma") = false, py::arg("kopfzeilen") = 1, py::arg("zeitspalte") = 1,
        py::arg("wertspalte") = 2, py::arg("zeit") = "datum", py::arg("teststart") = "",
        py::arg("einheit") = "bar", py::arg("absenkung") = false, py::arg("zeiteinheit") = "h",
        py::arg("druck_auf") = py::none(), py::arg("grundlinie") = false, py::arg("luftdruck") = py::none(),
        py::arg("luftdruck_zeitspalte") = 1, py::arg("luftdruck_wertspalte") = 2,
        py::arg("luftdruck_einheit") = "bar", py::arg("luftdruck_kopfzeilen") = 1,
        py::arg("luftdruck_trenner") = "auto", py::arg("effizienz") = 1.0, py::arg("ausduennen") = "log",
        py::arg("anzahl") = 2000, py::arg("intervall") = 0.0);
}
