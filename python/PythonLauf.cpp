#include "PythonLauf.h"

#include "OhneGil.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "core/kernel/KernelArbeiter.h"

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
    std::exception_ptr fehler;
    std::mutex m;
    std::condition_variable fertigSignal;
    bool fertig = false;
    const int vorschlag = Gleichzeitig::Vorschlag();
    std::thread faden([&] {
        const CZahlen zahlen;
        KernelArbeiter::SchlageFaedenVor(vorschlag);
        try {
            arbeit(steuerung);
        } catch (...) {
            fehler = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(m);
        fertig = true;
        fertigSignal.notify_one();
    });
    {
        std::unique_lock<std::mutex> lock(m);
        while (!fertigSignal.wait_for(lock, std::chrono::milliseconds(50), [&] { return fertig; })) {
            if (m_typ != nullptr)
                continue;
            lock.unlock();
            if (SignalGekommen(m_typ, m_wert, m_spur))
                steuerung.Abbrechen();
            lock.lock();
        }
    }
    faden.join();
    if (fehler)
        std::rethrow_exception(fehler);
    return !steuerung.Abgebrochen();
}

void PythonLauf::Erneut()
{
    PyErr_Restore(m_typ, m_wert, m_spur);
    m_typ = m_wert = m_spur = nullptr;
    throw py::error_already_set();
}
