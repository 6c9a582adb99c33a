#include "core/kernel/KernelArbeiter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <pthread.h>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

std::atomic<int> g_vorgabe { 0 };
thread_local int t_vorschlag = 0;
std::atomic<void (*)()> g_bremse { nullptr };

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
    // A child of fork() has only the forking thread: the pool is taken over
    // with its lock held across the fork, and the child starts with no
    // threads, no jobs and a fresh lock (a process pool of Python forks).
    static const int vorFork
        = pthread_atfork([] { pool.m_mutex.lock(); }, [] { pool.m_mutex.unlock(); }, [] { pool.NachFork(); });
    (void)vorFork;
    return pool;
}

void KernelArbeiter::NachFork()
{
    // The threads do not exist here: their objects are let go unjoined.
    new std::vector<std::thread>(std::move(m_faeden)); // NOLINT(cppcoreguidelines-owning-memory)
    m_faeden.clear();
    m_auftraege.clear();
    m_helfer = 0;
    new (&m_neu) std::condition_variable_any();
    new (&m_fertig) std::condition_variable_any();
    m_mutex.unlock();
}

int KernelArbeiter::Faeden()
{
    const int vorgabe = g_vorgabe.load();
    if (vorgabe > 0)
        return vorgabe;
    static const int umgebung = AusUmgebung();
    if (umgebung > 0)
        return umgebung;
    if (t_vorschlag > 0)
        return t_vorschlag;
    static const int prozessoren = Prozessoren();
    return prozessoren;
}

void KernelArbeiter::SchlageFaedenVor(int n)
{
    t_vorschlag = std::max(n, 0);
}

bool KernelArbeiter::Vorgegeben()
{
    static const bool ausUmgebung = AusUmgebung() > 0;
    return g_vorgabe.load() > 0 || ausUmgebung;
}

int KernelArbeiter::Fremdlast()
{
#if defined(__linux__)
    // "0.50 0.40 0.30 3/456 789": the fourth field counts runnable threads.
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (f == nullptr)
        return -1;
    double a = 0, b = 0, c = 0;
    int laufend = 0, alle = 0;
    const int n = std::fscanf(f, "%lf %lf %lf %d/%d", &a, &b, &c, &laufend, &alle);
    std::fclose(f);
    if (n != 5)
        return -1;
    return std::max(0, laufend - 1 - Gemeinsam().m_wach.load(std::memory_order_relaxed));
#else
    return -1;
#endif
}

void KernelArbeiter::SetzeFaeden(int n)
{
    g_vorgabe.store(std::max(n, 0));
}

void KernelArbeiter::SetzeBremse(void (*bremse)())
{
    g_bremse.store(bremse);
}

KernelArbeiter::~KernelArbeiter()
{
    {
        std::lock_guard<Spinsperre> sperre(m_mutex);
        m_ende = true;
    }
    m_neu.notify_all();
    for (std::thread& t : m_faeden)
        t.join();
}

bool KernelArbeiter::Nehmen(Zustand* nur, std::shared_ptr<Zustand>& a, int& i, int nummer)
{
    for (const std::shared_ptr<Zustand>& kandidat : m_auftraege) {
        if ((nur == nullptr || kandidat.get() == nur) && nummer < kandidat->helfer
            && kandidat->naechste.load(std::memory_order_relaxed) < kandidat->anzahl) {
            const int genommen = kandidat->naechste.fetch_add(1, std::memory_order_relaxed);
            if (genommen >= kandidat->anzahl)
                continue; // another thread took the last one meanwhile
            a = kandidat;
            i = genommen;
            return true;
        }
    }
    return false;
}

void KernelArbeiter::Ausfuehren(
    std::unique_lock<Spinsperre>& sperre, std::shared_ptr<Zustand> a, int i, bool weiter, bool starter)
{
    sperre.unlock();
    for (;;) {
        std::exception_ptr fehler;
        try {
            a->aufgabe(i);
        } catch (...) {
            fehler = std::current_exception();
        }
        int erledigt = 1;
        if (fehler) {
            // The first exception is kept for the starter; the remaining
            // tasks are skipped.
            sperre.lock();
            if (!a->fehler)
                a->fehler = fehler;
            sperre.unlock();
            const int rest = a->naechste.exchange(a->anzahl, std::memory_order_relaxed);
            if (rest < a->anzahl)
                erledigt += a->anzahl - rest;
        }
        // The last one tells the starter (under the lock, so that a starter
        // about to wait cannot miss it).
        if (a->fertig.fetch_add(erledigt, std::memory_order_acq_rel) + erledigt == a->anzahl) {
            sperre.lock();
            m_fertig.notify_all();
            sperre.unlock();
            break;
        }
        if (fehler || !weiter)
            break;
        i = a->naechste.fetch_add(1, std::memory_order_relaxed);
        if (i >= a->anzahl)
            break;
        if (!starter)
            if (void (*bremse)() = g_bremse.load(std::memory_order_relaxed))
                bremse();
    }
    // The task's function (and what it holds) goes with the last reference,
    // which may be this one; it is released outside the lock.
    a.reset();
    sperre.lock();
}

void KernelArbeiter::Arbeiten(int nummer)
{
    // Numbers with a decimal point whatever locale the process has chosen.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c != static_cast<locale_t>(nullptr))
        uselocale(c);
    m_wach.fetch_add(1, std::memory_order_relaxed);
    std::unique_lock<Spinsperre> sperre(m_mutex);
    for (;;) {
        if (m_ende) {
            m_wach.fetch_sub(1, std::memory_order_relaxed);
            return;
        }
        std::shared_ptr<Zustand> a;
        int i = 0;
        if (nummer < m_helfer && Nehmen(nullptr, a, i, nummer)) {
            if (void (*bremse)() = g_bremse.load(std::memory_order_relaxed)) {
                sperre.unlock();
                bremse();
                sperre.lock();
            }
            Ausfuehren(sperre, std::move(a), i, true, false);
            continue;
        }
        // Nothing to do. A next job often follows at once (the next wave,
        // the next run): waiting a moment awake spares the wake-up, which on
        // a shared machine can take longer than a whole run (a millisecond
        // measured best there; 15 threads spend 15 ms of processor time
        // after the last run).
        const unsigned stand = m_gestartet.load();
        sperre.unlock();
        const auto bis = std::chrono::steady_clock::now() + std::chrono::microseconds(1000);
        while (
            m_gestartet.load(std::memory_order_relaxed) == stand && std::chrono::steady_clock::now() < bis) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#else
            std::this_thread::yield();
#endif
        }
        sperre.lock();
        if (m_ende || m_gestartet.load() != stand)
            continue;
        m_wach.fetch_sub(1, std::memory_order_relaxed);
        m_neu.wait(sperre, [&] { return m_ende || m_gestartet.load() != stand; });
        m_wach.fetch_add(1, std::memory_order_relaxed);
    }
}

void KernelArbeiter::Starten(Auftrag& a, int anzahl, std::function<void(int)> aufgabe, int faeden)
{
    auto z = std::make_shared<Zustand>();
    z->aufgabe = std::move(aufgabe);
    z->anzahl = std::max(anzahl, 0);
    std::unique_lock<Spinsperre> sperre(m_mutex);
    // A thread that cannot be started (no address space left for its stack)
    // leaves the job to the threads there are, down to the starter alone:
    // the results do not depend on how many there are. No start is tried
    // again after that: each try takes memory the run may need.
    const int helfer = std::min(Faeden() - 1, m_moeglich);
    while (static_cast<int>(m_faeden.size()) < helfer) {
        const int nummer = static_cast<int>(m_faeden.size());
        try {
            m_faeden.emplace_back([this, nummer] { Arbeiten(nummer); });
        } catch (...) { // std::system_error, std::bad_alloc
            m_moeglich = nummer;
            break;
        }
    }
    m_helfer = std::min(helfer, static_cast<int>(m_faeden.size()));
    z->helfer = faeden > 0 ? std::min(faeden - 1, m_helfer) : m_helfer;
    // The job is the starter's only once the pool holds it (push_back may
    // throw), so that Warten never looks for one the pool does not have.
    m_auftraege.push_back(z);
    a.m_z = z;
    // Only a job the pool threads may help with wakes them (or ends their
    // waiting awake): a job of the starter alone leaves them alone.
    const bool wecken = z->helfer > 0 && z->anzahl > 0;
    if (wecken)
        m_gestartet.fetch_add(1);
    sperre.unlock();
    if (wecken)
        m_neu.notify_all();
}

bool KernelArbeiter::Helfen()
{
    std::unique_lock<Spinsperre> sperre(m_mutex);
    std::shared_ptr<Zustand> a;
    int i = 0;
    if (!Nehmen(nullptr, a, i))
        return false;
    Ausfuehren(sperre, std::move(a), i, false, true);
    return true;
}

void KernelArbeiter::Beenden(std::unique_lock<Spinsperre>& sperre, Auftrag& a, bool warten)
{
    std::shared_ptr<Zustand> z = std::move(a.m_z);
    if (!z)
        return;
    std::shared_ptr<Zustand> genommen;
    int i = 0;
    while (Nehmen(z.get(), genommen, i))
        Ausfuehren(sperre, std::move(genommen), i, true, true);
    if (warten)
        m_fertig.wait(sperre, [&] { return z->fertig.load(std::memory_order_acquire) >= z->anzahl; });
    m_auftraege.erase(std::find(m_auftraege.begin(), m_auftraege.end(), z));
    std::exception_ptr fehler = z->fehler;
    sperre.unlock();
    z.reset(); // outside the lock: it may hold the task's function
    if (fehler)
        std::rethrow_exception(fehler);
}

void KernelArbeiter::Warten(Auftrag& a)
{
    std::unique_lock<Spinsperre> sperre(m_mutex);
    Beenden(sperre, a, true);
}

void KernelArbeiter::Loslassen(Auftrag& a)
{
    std::unique_lock<Spinsperre> sperre(m_mutex);
    Beenden(sperre, a, false);
}

void KernelArbeiter::Fuer(int anzahl, std::function<void(int)> aufgabe)
{
    Auftrag a;
    Starten(a, anzahl, std::move(aufgabe));
    Warten(a);
}
