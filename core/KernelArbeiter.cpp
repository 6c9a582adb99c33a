#include "core/KernelArbeiter.h"

#include <algorithm>
#include <cstdlib>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

std::atomic<int> g_vorgabe { 0 };

int Prozessoren()
{
#if defined(__linux__)
    cpu_set_t menge;
    if (sched_getaffinity(0, sizeof menge, &menge) == 0) {
        const int n = CPU_COUNT(&menge);
        if (n > 0)
            return n;
    }
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

int AusUmgebung()
{
    const char* wert = std::getenv("KORVELIN_THREADS");
    if (wert == nullptr)
        return 0;
    const long n = std::strtol(wert, nullptr, 10);
    return n > 0 && n <= 1024 ? static_cast<int>(n) : 0;
}

} // namespace

KernelArbeiter& KernelArbeiter::Gemeinsam()
{
    static KernelArbeiter pool;
    return pool;
}

int KernelArbeiter::Faeden()
{
    const int vorgabe = g_vorgabe.load();
    if (vorgabe > 0)
        return vorgabe;
    static const int aus = [] {
        const int u = AusUmgebung();
        return u > 0 ? u : Prozessoren();
    }();
    return aus;
}

void KernelArbeiter::SetzeFaeden(int n)
{
    g_vorgabe.store(std::max(n, 0));
}

KernelArbeiter::~KernelArbeiter()
{
    {
        std::lock_guard<std::mutex> sperre(m_mutex);
        m_ende = true;
    }
    m_neu.notify_all();
    for (std::thread& t : m_faeden)
        t.join();
}

void KernelArbeiter::Abarbeiten(Auftrag& a)
{
    for (;;) {
        const int i = a.m_naechste.fetch_add(1);
        if (i >= a.m_anzahl)
            return;
        try {
            a.m_aufgabe(i);
        } catch (...) {
            // The first exception is kept for the starter; the remaining
            // tasks are skipped.
            a.m_naechste.store(a.m_anzahl);
            std::lock_guard<std::mutex> sperre(Gemeinsam().m_mutex);
            if (!a.m_fehler)
                a.m_fehler = std::current_exception();
        }
        a.m_fertig.fetch_add(1);
    }
}

void KernelArbeiter::Arbeiten(int nummer)
{
    unsigned gesehen = 0;
    std::unique_lock<std::mutex> sperre(m_mutex);
    for (;;) {
        m_neu.wait(sperre, [&] { return m_ende || (m_auftrag != nullptr && m_generation != gesehen); });
        if (m_ende)
            return;
        gesehen = m_generation;
        if (nummer >= m_helfer)
            continue;
        Auftrag& a = *m_auftrag;
        ++a.m_beteiligt;
        sperre.unlock();
        Abarbeiten(a);
        sperre.lock();
        if (--a.m_beteiligt == 0)
            m_raus.notify_all();
    }
}

void KernelArbeiter::Starten(Auftrag& a, int anzahl, std::function<void(int)> aufgabe)
{
    m_belegt.lock();
    a.m_aufgabe = std::move(aufgabe);
    a.m_anzahl = std::max(anzahl, 0);
    a.m_naechste.store(0);
    a.m_fertig.store(0);
    a.m_beteiligt = 0;
    a.m_fehler = nullptr;
    const int helfer = std::min(Faeden() - 1, a.m_anzahl - 1);
    if (helfer <= 0)
        return;
    {
        std::lock_guard<std::mutex> sperre(m_mutex);
        while (static_cast<int>(m_faeden.size()) < helfer) {
            const int nummer = static_cast<int>(m_faeden.size());
            m_faeden.emplace_back([this, nummer] { Arbeiten(nummer); });
        }
        m_helfer = helfer;
        m_auftrag = &a;
        ++m_generation;
    }
    m_neu.notify_all();
}

void KernelArbeiter::Warten(Auftrag& a)
{
    Abarbeiten(a);
    {
        std::unique_lock<std::mutex> sperre(m_mutex);
        // No thread may enter the job any more, and all inside have left it.
        if (m_auftrag == &a)
            m_auftrag = nullptr;
        m_raus.wait(sperre, [&] { return a.m_beteiligt == 0; });
    }
    std::exception_ptr fehler = a.m_fehler;
    a.m_aufgabe = nullptr;
    m_belegt.unlock();
    if (fehler)
        std::rethrow_exception(fehler);
}

void KernelArbeiter::Fuer(int anzahl, std::function<void(int)> aufgabe)
{
    Auftrag a;
    Starten(a, anzahl, std::move(aufgabe));
    Warten(a);
}
