#pragma once
// A run for Python: the work on a thread of its own while the calling thread,
// without the GIL, looks for signals every 50 ms. Ctrl-C (or any handler that
// raises) cancels the run; the exception is kept and raised by Erneut once
// the caller holds the GIL again, so that the document can be put back first.
#include <pybind11/pybind11.h>

#include "platform/LaufAusfuehrung.h"

class PythonLauf : public LaufAusfuehrung {
public:
    // Called without the GIL.
    bool Ausfuehren(const std::function<void(LaufSteuerung&)>& arbeit) override;

    bool Unterbrochen() const { return m_typ != nullptr; }
    // With the GIL: raises the kept exception (py::error_already_set).
    [[noreturn]] void Erneut();

private:
    PyObject* m_typ = nullptr;
    PyObject* m_wert = nullptr;
    PyObject* m_spur = nullptr;
};
