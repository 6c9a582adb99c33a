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
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/BatchEingabe.h"
#include "cli/JsonRecord.h"
#include "core/CKorvelinDoc.h"
#include "core/kernel/KernelArbeiter.h"
#include "platform/Archive.h"
#include "platform/Fehlertext.h"
#include "platform/Format.h"

namespace py = pybind11;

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

// The input dialog for loading only: cancelled, so no run follows.
class NurLaden : public InputDialog {
public:
    bool DoModal(DlgInputDaten&) override
    {
        geladen = true;
        return false;
    }
    bool geladen = false;
};

std::string Absolut(const std::string& pfad)
{
    std::error_code ec;
    const auto p = std::filesystem::absolute(pfad, ec);
    return ec ? pfad : p.lexically_normal().string();
}

// 0 when the file can be opened and read, else the errno.
int Lesbar(const std::string& pfad)
{
    errno = 0;
    std::FILE* f = std::fopen(pfad.c_str(), "rb");
    if (!f)
        return errno ? errno : EIO;
    const int err = std::fgetc(f) == EOF && std::ferror(f) ? (errno ? errno : EIO) : 0;
    std::fclose(f);
    return err;
}

void LesbarOderFehler(const std::string& pfad)
{
    if (const int err = Lesbar(pfad))
        throw Dateifehler(err,
            Format("Die Datei %s kann nicht gelesen werden: %s.", pfad.c_str(), Fehlertext(err).c_str()),
            pfad);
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
        const std::string absolut = Absolut(pfad);
        LesbarOderFehler(absolut);
        NurLaden laden;
        d->m_doc->SetInputDialog(&laden);
        const bool ok = d->m_doc->OnOpenDocument(absolut);
        d->m_doc->SetInputDialog(nullptr);
        if (!ok)
            throw Dateifehler(EINVAL, d->m_meldungen.Letzte(), pfad);
        if (!laden.geladen)
            throw Dateifehler(
                EINVAL, Format("Die Datei %s ist leer: sie enthält keine Eingabe.", pfad.c_str()), pfad);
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
        if (!m_doc->OnSaveDocument(Absolut(pfad)))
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
        const std::string absolut = Absolut(pfad);
        LesbarOderFehler(absolut);
        m_messwertdatei = absolut;
    }

    py::dict Rechnen(bool detail)
    {
        auto e = std::make_shared<Laufergebnis>();
        bool abgelehnt = false;
        std::string grund;
        {
            py::gil_scoped_release ohneGil;
            std::lock_guard<std::mutex> sperre(m_sperre);
            m_meldungen.texte.clear();
            BatchEingabe eingabe(m_meldungen);
            eingabe.SetDetail(detail);
            if (!m_messwertdatei.empty())
                eingabe.SetMesswertdatei(m_messwertdatei);
            m_doc->SetInputDialog(&eingabe);
            m_doc->OnDataChange();
            m_doc->SetInputDialog(nullptr);
            abgelehnt = eingabe.Abgelehnt();
            grund = m_meldungen.Letzte();
            if (!abgelehnt)
                Uebernehmen(*e);
        }
        if (abgelehnt)
            throw Eingabefehler(grund);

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

    CKorvelinDoc& Doc() { return *m_doc; }
    std::mutex& Sperre() { return m_sperre; }

private:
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
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p)
                std::rethrow_exception(p);
        } catch (const Eingabefehler& e) {
            eingabefehler(e.what());
        } catch (const Dateifehler& e) {
            // OSError(errno, text, filename): the path is e.filename.
            PyErr_SetObject(PyExc_OSError, py::make_tuple(e.err, e.what(), py::str(e.datei)).ptr());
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
            "ablehnen.");
}
