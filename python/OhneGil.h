#pragma once
// The C++ work of a call: without the GIL, and with the C locale for this
// thread, so that numbers are written and read with a decimal point whatever
// locale.setlocale() chose for the process (the thread's own locale comes
// back afterwards).
#include <atomic>
#include <clocale>

#include <pybind11/pybind11.h>

#include "core/kernel/KernelArbeiter.h"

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

// Calls of the module in C++ work at once. Several share the processors
// anyway: each then runs on its own thread, without the kernel's pool, which
// small runs only wait for (the README has the numbers). SetzeFaeden and
// KORVELIN_THREADS still decide when set.
class Gleichzeitig {
public:
    Gleichzeitig()
    {
        Vorschlag() = ++Zaehler() > 1 ? 1 : 0;
        KernelArbeiter::SchlageFaedenVor(Vorschlag());
    }
    ~Gleichzeitig()
    {
        --Zaehler();
        Vorschlag() = 0;
        KernelArbeiter::SchlageFaedenVor(0);
    }
    Gleichzeitig(const Gleichzeitig&) = delete;
    Gleichzeitig& operator=(const Gleichzeitig&) = delete;

    // What this thread's call proposes, for a thread that works for it.
    static int& Vorschlag()
    {
        thread_local int v = 0;
        return v;
    }

private:
    static std::atomic<int>& Zaehler()
    {
        static std::atomic<int> n { 0 };
        return n;
    }
};

struct OhneGil {
    pybind11::gil_scoped_release gil;
    CZahlen zahlen;
    Gleichzeitig gleichzeitig;
};
