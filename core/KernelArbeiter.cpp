#include "core/KernelArbeiter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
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

bool KernelArbeiter::Nehmen(Auftrag* nur, Auftrag*& a, int& i)
{
    for (Auftrag* kandidat : m_auftraege) {
        if ((nur == nullptr || kandidat == nur) && kandidat->m_naechste < kandidat->m_anzahl) {
            a = kandidat;
            i = kandidat->m_naechste++;
            return true;
        }
    }
    return false;
}

void KernelArbeiter::Ausfuehren(std::unique_lock<std::mutex>& sperre, Auftrag& a, int i)
{
    sperre.unlock();
    std::exception_ptr fehler;
    try {
        a.m_aufgabe(i);
    } catch (...) {
        fehler = std::current_exception();
    }
    sperre.lock();
    if (fehler) {
        // The first exception is kept for the starter; the remaining tasks
        // are skipped.
        if (!a.m_fehler)
            a.m_fehler = fehler;
        a.m_fertig += a.m_anzahl - a.m_naechste;
        a.m_naechste = a.m_anzahl;
    }
    if (++a.m_fertig == a.m_anzahl)
        m_fertig.notify_all();
}

void KernelArbeiter::Arbeiten(int nummer)
{
    std::unique_lock<std::mutex> sperre(m_mutex);
    for (;;) {
        if (m_ende)
            return;
        Auftrag* a = nullptr;
        int i = 0;
        if (nummer < m_helfer && Nehmen(nullptr, a, i)) {
            Ausfuehren(sperre, *a, i);
            continue;
        }
        // Nothing to do. A next job often follows at once (the next wave,
        // the next run): waiting a moment awake spares the wake-up.
        const unsigned stand = m_gestartet.load();
        sperre.unlock();
        const auto bis = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
        while (
            m_gestartet.load(std::memory_order_relaxed) == stand && std::chrono::steady_clock::now() < bis) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#else
            std::this_thread::yield();
#endif
        }
        sperre.lock();
        m_neu.wait(sperre, [&] { return m_ende || m_gestartet.load() != stand; });
    }
}

void KernelArbeiter::Starten(Auftrag& a, int anzahl, std::function<void(int)> aufgabe)
{
    std::unique_lock<std::mutex> sperre(m_mutex);
    a.m_aufgabe = std::move(aufgabe);
    a.m_anzahl = std::max(anzahl, 0);
    a.m_naechste = 0;
    a.m_fertig = 0;
    a.m_fehler = nullptr;
    m_auftraege.push_back(&a);
    m_gestartet.fetch_add(1);
    const int helfer = std::min(Faeden() - 1, 1023);
    while (static_cast<int>(m_faeden.size()) < helfer) {
        const int nummer = static_cast<int>(m_faeden.size());
        m_faeden.emplace_back([this, nummer] { Arbeiten(nummer); });
    }
    m_helfer = helfer;
    sperre.unlock();
    if (helfer > 0 && a.m_anzahl > 0)
        m_neu.notify_all();
}

bool KernelArbeiter::Helfen()
{
    std::unique_lock<std::mutex> sperre(m_mutex);
    Auftrag* a = nullptr;
    int i = 0;
    if (!Nehmen(nullptr, a, i))
        return false;
    Ausfuehren(sperre, *a, i);
    return true;
}

void KernelArbeiter::Warten(Auftrag& a)
{
    std::unique_lock<std::mutex> sperre(m_mutex);
    Auftrag* genommen = nullptr;
    int i = 0;
    while (Nehmen(&a, genommen, i))
        Ausfuehren(sperre, a, i);
    m_fertig.wait(sperre, [&] { return a.m_fertig >= a.m_anzahl; });
    m_auftraege.erase(std::find(m_auftraege.begin(), m_auftraege.end(), &a));
    std::exception_ptr fehler = a.m_fehler;
    a.m_aufgabe = nullptr;
    sperre.unlock();
    if (fehler)
        std::rethrow_exception(fehler);
}

void KernelArbeiter::Fuer(int anzahl, std::function<void(int)> aufgabe)
{
    Auftrag a;
    Starten(a, anzahl, std::move(aufgabe));
    Warten(a);
}
