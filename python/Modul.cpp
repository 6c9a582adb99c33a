// The extension korvelin._korvelin: the C++ face of the package korvelin,
// whose Python part (python/korvelin/) builds the result objects on it.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "Dokument.h"
#include "Fehler.h"
#include "Messdaten.h"
#include "core/kernel/KernelArbeiter.h"
#include "dialogs/Pulsfolge.h"

namespace py = pybind11;

namespace {

void FehlerUebersetzen(py::module_& m)
{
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
            }
        });
}

void DokumentBinden(py::module_& m)
{
    py::class_<Dokument>(m, "Dokument", "Ein Pulstest (C++-Teil von korvelin.Dokument).")
        .def(py::init<>())
        .def_static("laden", &Dokument::Laden, py::arg("pfad"))
        .def_static("aus_json", &Dokument::AusJson, py::arg("eingabe"))
        .def("speichern", &Dokument::Speichern, py::arg("pfad"))
        .def("als_json", &Dokument::AlsJson)
        .def("eingabe_setzen", &Dokument::EingabeSetzen, py::arg("eingabe"))
        .def("kopie", &Dokument::Kopie)
        .def("messwerte_laden", &Dokument::MesswerteLaden, py::arg("pfad"))
        .def("rechnen", &Dokument::Rechnen, py::arg("detail") = false)
        .def("anpassen", &Dokument::Anpassen, py::arg("messwerte"),
            py::arg("frei") = std::vector<std::string> { "Permeabilitaet", "Porositaet" },
            py::arg("uebernehmen") = false)
        .def("analysieren", &Dokument::Analysieren, py::arg("aufloesung") = 0.0007)
        .def("diagnose", &Dokument::Diagnose, py::arg("fenster") = 0.1)
        .def("druck_bei", &Dokument::DruckBei, py::arg("zeit"));
}

} // namespace

PYBIND11_MODULE(_korvelin, m)
{
    m.doc() = "Korvelin: Pulstests simulieren, anpassen und auswerten (C++-Teil).";
    // numpy's C API now, while this thread holds the GIL alone: set up on
    // the first array instead, it deadlocks when several threads make their
    // first arrays at once.
    py::module_::import("numpy");
    (void)py::detail::npy_api::get();
    (void)py::array_t<double>(0);
    FehlerUebersetzen(m);
    m.def("setze_faeden", &KernelArbeiter::SetzeFaeden, py::arg("anzahl"));
    m.def("pulsfolge", &Pulsfolge, py::arg("bohrung"), py::arg("anzahl"), py::arg("dauer"), py::arg("pause"),
        py::arg("rate"));
    DokumentBinden(m);
    MessdatenBinden(m);
}
