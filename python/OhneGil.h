#pragma once
// The C++ work of a call: without the GIL, and with the C locale for this
// thread, so that numbers are written and read with a decimal point whatever
// locale.setlocale() chose for the process (the thread's own locale comes
// back afterwards).
#include <clocale>

#include <pybind11/pybind11.h>

class CZahlen {
public:
    CZahlen()
        : m_alt(uselocale(C()))
    {
    }
    ~CZahlen() { uselocale(m_alt); }
    CZahlen(const CZahlen&) = delete;
    CZahlen& operator=(const CZahlen&) = delete;

    static locale_t C()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c != static_cast<locale_t>(nullptr) ? c : LC_GLOBAL_LOCALE;
    }

private:
    locale_t m_alt;
};

struct OhneGil {
    pybind11::gil_scoped_release gil;
    CZahlen zahlen;
};
