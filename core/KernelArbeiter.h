#pragma once
// The worker threads of the kernel: one process-wide pool, started when it
// is first needed. A job is a count of independent tasks; the threads of the
// pool and the thread that starts the job take tasks until none is left.
// The results never depend on which thread ran a task.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class KernelArbeiter {
public:
    class Auftrag {
    public:
        Auftrag() = default;
        Auftrag(const Auftrag&) = delete;
        Auftrag& operator=(const Auftrag&) = delete;

    private:
        friend class KernelArbeiter;
        std::function<void(int)> m_aufgabe;
        int m_anzahl = 0;
        std::atomic<int> m_naechste { 0 };
        std::atomic<int> m_fertig { 0 };
        int m_beteiligt = 0; // pool threads still inside the job (under the pool's lock)
        std::exception_ptr m_fehler;
    };

    static KernelArbeiter& Gemeinsam();

    // Threads a job uses, the starting one included: KORVELIN_THREADS when
    // set, else the processors this process may run on; SetzeFaeden(n > 0)
    // overrides both (for the benchmark and the tests), 0 goes back.
    static int Faeden();
    static void SetzeFaeden(int n);

    // Starts tasks 0 .. anzahl-1 of aufgabe on the pool. Until Warten the
    // pool takes no other job; a second starter waits.
    void Starten(Auftrag& a, int anzahl, std::function<void(int)> aufgabe);
    // Takes part in the job until no task is left, then waits for the pool's
    // threads to leave it. Rethrows the first exception of a task.
    void Warten(Auftrag& a);

    // Both at once.
    void Fuer(int anzahl, std::function<void(int)> aufgabe);

    ~KernelArbeiter();

private:
    KernelArbeiter() = default;
    void Arbeiten(int nummer);
    static void Abarbeiten(Auftrag& a);

    std::mutex m_belegt; // one job at a time
    std::mutex m_mutex;
    std::condition_variable m_neu;
    std::condition_variable m_raus;
    std::vector<std::thread> m_faeden;
    Auftrag* m_auftrag = nullptr;
    unsigned m_generation = 0;
    int m_helfer = 0; // pool threads the current job may use
    bool m_ende = false;
};
