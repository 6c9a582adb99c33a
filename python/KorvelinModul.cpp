// The Python module korvelin: a thin face over the pure libraries. A
// Dokument is one test; rechnen() runs it as `korvelin-cli run` does (the
// input confirmed as OK in the input dialog would, the same checks and
// messages). Runs release the GIL, so threads over many documents use all
// processors.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/Pulsanalyse.h"
#include "cli/AnalyseBefehl.h"
#include "cli/Dokumentzugang.h"
#include "cli/FitBefehl.h"
#include "cli/JsonRecord.h"
#include "core/CKorvelinDoc.h"
#include "core/kernel/KernelArbeiter.h"
#include "dialogs/BatchEingabe.h"
#include "fit/Anpassung.h"
#include "platform/Archive.h"
#include "platform/Programmfehler.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

// Input the program's checks refused; carries the program's own message.
struct Eingabefehler : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file that cannot be read or written; raised as OSError with the path.
struct Dateifehler : std::runtime_error {
    Dateifehler(int fehlernummer, const std::string& text, std::string pfad)
        : std::runtime_error(text)
        , err(fehlernummer)
        , datei(std::move(pfad))
    {
    }
    int err;
    std::string datei;
};

// Keeps every message in its order; a question (no run asks one) is
// answered No, as korvelin-cli does.
class Sammler : public Messages {
public:
    void Notice(const std::string& text) override { texte.push_back(text); }
    bool Question(const std::string& text) override
    {
        texte.push_back(text);
        return false;
    }
    std::string Letzte() const { return texte.empty() ? std::string() : texte.back(); }
    std::vector<std::string> texte;
};

void LesbarOderFehler(const std::string& pfad)
{
    if (const int err = LesbarkeitPruefen(pfad))
        throw Dateifehler(err, LeseFehler(pfad, err), pfad);
}

// What a run leaves: the report lines, the messages and the graph series.
// The numpy arrays of a result look into these vectors (no copy); the
// capsule keeps them alive as long as any array does.
struct Laufergebnis {
    std::vector<std::string> bericht;
    std::vector<std::string> meldungen;
    std::vector<float> zeit, druck, rate1, rate2, messzeit, messdruck;
};

py::array_t<float> Sicht(const std::shared_ptr<Laufergebnis>& e, const std::vector<float>& v)
{
    auto* halter = new std::shared_ptr<Laufergebnis>(e);
    py::capsule basis(halter, [](void* p) { delete static_cast<std::shared_ptr<Laufergebnis>*>(p); });
    return py::array_t<float>({ static_cast<py::ssize_t>(v.size()) }, { sizeof(float) }, v.data(), basis);
}

py::object JsonNachPython(const std::string& text)
{
    return py::module_::import("json").attr("loads")(text);
}

bool IstZahl(const py::handle& h)
{
    return (py::isinstance<py::float_>(h) || py::isinstance<py::int_>(h)) && !py::isinstance<py::bool_>(h);
}

// The JSON of the batch program with its number lists as numpy arrays: a
// list of numbers becomes a vector, a list of equal-length number lists a
// matrix, a list of objects with the same keys and only numbers (the
// residuals) an object of vectors; everything else stays as it is.
py::object MitArrays(const py::object& o)
{
    auto np = py::module_::import("numpy");
    if (py::isinstance<py::dict>(o)) {
        py::dict aus;
        for (auto [k, v] : o.cast<py::dict>())
            aus[k] = MitArrays(py::reinterpret_borrow<py::object>(v));
        return std::move(aus);
    }
    if (!py::isinstance<py::list>(o))
        return o;
    const auto liste = o.cast<py::list>();
    if (liste.empty())
        return o;
    const py::handle erste = liste[0];
    bool zahlen = true, zeilen = true, objekte = true;
    for (const auto& e : liste) {
        zahlen = zahlen && IstZahl(e);
        zeilen = zeilen && py::isinstance<py::list>(e) && py::len(e) == py::len(erste);
        if (zeilen)
            for (const auto& x : e.cast<py::list>())
                zeilen = zeilen && IstZahl(x);
        objekte = objekte && py::isinstance<py::dict>(e) && py::isinstance<py::dict>(erste)
            && py::len(e) == py::len(erste);
        if (objekte)
            for (auto [k, v] : e.cast<py::dict>())
                objekte = objekte && erste.cast<py::dict>().contains(k) && IstZahl(v);
    }
    if (zahlen || zeilen)
        return np.attr("array")(liste, "dtype"_a = "float64");
    if (objekte) {
        py::dict spalten;
        for (auto [k, v] : erste.cast<py::dict>()) {
            (void)v;
            py::list werte;
            for (const auto& e : liste)
                werte.append(e.cast<py::dict>()[k]);
            spalten[k] = np.attr("array")(werte, "dtype"_a = "float64");
        }
        return std::move(spalten);
    }
    py::list aus;
    for (const auto& e : liste)
        aus.append(MitArrays(py::reinterpret_borrow<py::object>(e)));
    return std::move(aus);
}

class Dokument {
public:
    Dokument()
        : m_doc(std::make_unique<CKorvelinDoc>(m_meldungen))
    {
        m_doc->OnNewDocument();
    }

    static std::unique_ptr<Dokument> Laden(const std::string& pfad)
    {
        auto d = std::make_unique<Dokument>();
        LesbarOderFehler(AbsoluterPfad(pfad));
        if (!OhneLaufLaden(*d->m_doc, pfad, d->m_meldungen))
            throw Dateifehler(EINVAL, d->m_meldungen.Letzte(), pfad);
        d->m_meldungen.texte.clear();
        return d;
    }

    static std::unique_ptr<Dokument> AusJson(const py::object& objekt)
    {
        const std::string text = py::str(py::module_::import("json").attr("dumps")(objekt));
        auto d = std::make_unique<Dokument>();
        std::string fehler;
        if (!JsonTextNachEingabe(text, *d->m_doc, fehler))
            throw Eingabefehler(fehler);
        // Through the file's bytes, so that the record is exactly what
        // `import` writes and `run` then loads.
        Archive schreiben;
        d->m_doc->Serialize(schreiben);
        const auto& bytes = schreiben.Bytes();
        Archive lesen(bytes.data(), bytes.size());
        d->m_doc->Serialize(lesen);
        return d;
    }

    void Speichern(const std::string& pfad)
    {
        std::lock_guard<std::mutex> sperre(m_sperre);
        m_meldungen.texte.clear();
        if (!m_doc->OnSaveDocument(AbsoluterPfad(pfad)))
            throw Dateifehler(EIO, m_meldungen.Letzte(), pfad);
    }

    py::object AlsJson() const
    {
        std::string text, fehler;
        if (!EingabeNachJsonText(*m_doc, text, fehler))
            throw Eingabefehler(fehler);
        return JsonNachPython(text);
    }

    // Remembered like `run --messwerte`: read with the input dialog's OK.
    void MesswerteLaden(const std::string& pfad)
    {
        const std::string absolut = AbsoluterPfad(pfad);
        LesbarOderFehler(absolut);
        m_messwertdatei = absolut;
    }

    py::dict Rechnen(bool detail)
    {
        auto e = std::make_shared<Laufergebnis>();
        {
            py::gil_scoped_release ohneGil;
            std::lock_guard<std::mutex> sperre(m_sperre);
            Bestaetigen(detail, m_messwertdatei);
            Uebernehmen(*e);
        }
        py::dict d;
        d["bericht"] = e->bericht;
        d["meldungen"] = e->meldungen;
        d["zeit"] = Sicht(e, e->zeit);
        d["druck"] = Sicht(e, e->druck);
        d["rate1"] = Sicht(e, e->rate1);
        if (m_doc->m_nBohrungen > 1)
            d["rate2"] = Sicht(e, e->rate2);
        d["messzeit"] = Sicht(e, e->messzeit);
        d["messdruck"] = Sicht(e, e->messdruck);
        return d;
    }

    // As korvelin-cli fit: the input confirmed with the measured values,
    // then the fit; uebernehmen writes the fitted values into the document
    // (as --kor does into its file).
    py::object Anpassen(const std::string& messwerte, const std::vector<std::string>& frei, bool uebernehmen)
    {
        const std::string absolut = AbsoluterPfad(messwerte);
        LesbarOderFehler(absolut);
        std::string liste;
        for (const std::string& name : frei)
            liste += (liste.empty() ? "" : ",") + name;
        std::string json;
        {
            py::gil_scoped_release ohneGil;
            std::lock_guard<std::mutex> sperre(m_sperre);
            Bestaetigen(false, absolut);
            FitErgebnis r;
            std::string fehler;
            if (!DokumentAnpassen(*m_doc, liste, r, fehler))
                throw Eingabefehler(fehler);
            if (uebernehmen) {
                FitUebernehmen(r, *m_doc);
                m_doc->SetModifiedFlag(true);
            }
            json = FitJson(r);
        }
        return MitArrays(JsonNachPython(json));
    }

    // As korvelin-cli analyse: the run, then the pulse analysis of it.
    py::object Analysieren(double aufloesung)
    {
        if (const std::string fehler = AufloesungFehler(aufloesung); !fehler.empty())
            throw Eingabefehler(fehler);
        std::string json;
        {
            py::gil_scoped_release ohneGil;
            std::lock_guard<std::mutex> sperre(m_sperre);
            Bestaetigen(false, m_messwertdatei);
            analyse::AnalyseOptionen o;
            o.aufloesung = aufloesung;
            const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(*m_doc, o);
            if (!e.ok)
                throw Eingabefehler(e.grund);
            json = AnalyseJson(e);
        }
        return MitArrays(JsonNachPython(json));
    }

    CKorvelinDoc& Doc() { return *m_doc; }
    std::mutex& Sperre() { return m_sperre; }

private:
    // The input dialog confirmed as korvelin-cli run confirms it, and the
    // run; Eingabefehler with OK's message when the checks refuse. Under the
    // document's lock, without the GIL.
    void Bestaetigen(bool detail, const std::string& messwertdatei)
    {
        m_meldungen.texte.clear();
        BatchEingabe eingabe(m_meldungen);
        eingabe.SetDetail(detail);
        if (!messwertdatei.empty())
            eingabe.SetMesswertdatei(messwertdatei);
        m_doc->SetInputDialog(&eingabe);
        m_doc->OnDataChange();
        m_doc->SetInputDialog(nullptr);
        if (eingabe.Abgelehnt())
            throw Eingabefehler(m_meldungen.Letzte());
    }

    void Uebernehmen(Laufergebnis& e) const
    {
        const CKorvelinDoc& d = *m_doc;
        e.bericht.reserve(d.m_arrErgebnis.size());
        for (size_t i = 0; i < d.m_arrErgebnis.size(); ++i)
            e.bericht.emplace_back(d.m_arrErgebnis[i]);
        e.meldungen = m_meldungen.texte;
        const auto n = static_cast<size_t>(std::max(d.m_MaxWerte, 0));
        e.zeit.assign(d.m_fX, d.m_fX + n);
        e.druck.assign(d.m_fY, d.m_fY + n);
        e.rate1.assign(d.m_fY1, d.m_fY1 + n);
        e.rate2.assign(d.m_fY2, d.m_fY2 + n);
        const auto m = static_cast<size_t>(std::max(d.m_Max3Werte, 0));
        e.messzeit.assign(d.m_fXMess, d.m_fXMess + m);
        e.messdruck.assign(d.m_fYMess, d.m_fYMess + m);
    }

    Sammler m_meldungen;
    std::unique_ptr<CKorvelinDoc> m_doc;
    std::string m_messwertdatei;
    std::mutex m_sperre;
};

} // namespace

PYBIND11_MODULE(korvelin, m)
{
    m.doc() = "Korvelin: Pulstests simulieren, anpassen und auswerten.";

    static py::exception<Eingabefehler> eingabefehler(m, "Eingabefehler", PyExc_ValueError);
    // By value: the translator must convert to void (*)(std::exception_ptr).
    py::register_exception_translator(
        [](std::exception_ptr p) { // NOLINT(performance-unnecessary-value-param)
            try {
                if (p)
                    std::rethrow_exception(p);
            } catch (const Eingabefehler& e) {
                eingabefehler(e.what());
            } catch (const Dateifehler& e) {
                // OSError(errno, text, filename): the path is e.filename.
                PyErr_SetObject(PyExc_OSError, py::make_tuple(e.err, e.what(), py::str(e.datei)).ptr());
            } catch (const Programmfehler& e) {
                PyErr_SetString(PyExc_RuntimeError, e.what());
            }
        });

    m.def("setze_faeden", &KernelArbeiter::SetzeFaeden, py::arg("anzahl"),
        "Die Zahl der Rechenfäden je Lauf (wie KORVELIN_THREADS); 0 stellt die Vorgabe wieder her "
        "(alle Prozessoren).");

    py::class_<Dokument>(
        m, "Dokument", "Ein Pulstest: die Eingabe eines Dokuments und die Ergebnisse seines Laufs.")
        .def_static("laden", &Dokument::Laden, py::arg("pfad"),
            "Lädt eine Dokumentdatei (*.kor). OSError, wenn sie nicht gelesen werden kann.")
        .def_static("aus_json", &Dokument::AusJson, py::arg("eingabe"),
            "Ein Dokument aus den Feldern von `korvelin-cli export` (ein dict); dieselben Prüfungen wie "
            "`korvelin-cli import`. Eingabefehler bei einem fehlenden, unbekannten oder falsch getypten "
            "Feld.")
        .def("speichern", &Dokument::Speichern, py::arg("pfad"),
            "Schreibt das Dokument als *.kor (atomar). OSError, wenn es nicht geschrieben werden kann.")
        .def("als_json", &Dokument::AlsJson, "Die gespeicherte Eingabe als dict, wie `korvelin-cli export`.")
        .def("messwerte_laden", &Dokument::MesswerteLaden, py::arg("pfad"),
            "Merkt eine Meßwertdatei für den nächsten Lauf vor, wie `korvelin-cli run --messwerte`.")
        .def("rechnen", &Dokument::Rechnen, py::arg("detail") = false,
            "Bestätigt die Eingabe wie `korvelin-cli run` und rechnet. Gibt ein dict mit 'bericht' (Zeilen), "
            "'meldungen', und den Grafikreihen 'zeit', 'druck', 'rate1' ('rate2' bei mehreren Bohrungen), "
            "'messzeit', 'messdruck' als numpy-Arrays zurück. Eingabefehler, wenn die Prüfungen die Eingabe "
            "ablehnen.")
        .def("anpassen", &Dokument::Anpassen, py::arg("messwerte"),
            py::arg("frei") = std::vector<std::string> { "Permeabilitaet", "Porositaet" },
            py::arg("uebernehmen") = false,
            "Paßt die freien Parameter (JSON-Feldnamen: Permeabilitaet, Porositaet, Kompressibilitaet, "
            "Startdruck, Drucktrend, Abstand.N) an die Meßwertdatei an, wie `korvelin-cli fit`. Gibt, was "
            "dessen "
            "JSON enthält, als dict zurück ('korrelation' als Matrix, 'reste' als Spalten-Arrays). "
            "uebernehmen "
            "schreibt die angepaßten Werte ins Dokument. Eingabefehler bei einer Ablehnung.")
        .def("analysieren", &Dokument::Analysieren, py::arg("aufloesung") = 0.0007,
            "Rechnet und wertet jeden Puls aus, wie `korvelin-cli analyse` (Auflösung des Druckmessers in "
            "bar). "
            "Gibt, was dessen JSON enthält, als dict mit numpy-Arrays zurück.");
}
