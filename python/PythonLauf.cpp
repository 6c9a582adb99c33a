#include "PythonLauf.h"

#include "OhneGil.h"

#include <chrono>

#include "core/kernel/KernelArbeiter.h"
#include "platform/EigenerFaden.h"

namespace py = pybind11;

namespace {

// With the GIL for a moment: runs the signal handlers; true when one raised.
bool SignalGekommen(PyObject*& typ, PyObject*& wert, PyObject*& spur)
{
    py::gil_scoped_acquire mitGil;
    if (PyErr_CheckSignals() == 0)
        return false;
    PyErr_Fetch(&typ, &wert, &spur);
    return true;
}

} // namespace

bool PythonLauf::Ausfuehren(const std::function<void(LaufSteuerung&)>& arbeit)
{
    LaufSteuerung steuerung;
    const int vorschlag = Gleichzeitig::Vorschlag();
    const bool eigener = AufEigenemFaden(
        steuerung,
        [&] {
            const CZahlen zahlen;
            KernelArbeiter::SchlageFaedenVor(vorschlag);
            arbeit(steuerung);
        },
        std::chrono::milliseconds(50),
        [&] {
            if (m_typ == nullptr && SignalGekommen(m_typ, m_wert, m_spur))
                steuerung.Abbrechen();
        });
    if (!eigener) {
        // No thread to be had: the run goes on here, deaf to signals.
        const CZahlen zahlen;
        arbeit(steuerung);
    }
    return !steuerung.Abgebrochen();
}

void PythonLauf::Erneut()
{
    PyErr_Restore(m_typ, m_wert, m_spur);
    m_typ = m_wert = m_spur = nullptr;
    throw py::error_already_set();
}
