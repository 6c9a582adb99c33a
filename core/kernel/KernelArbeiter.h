#pragma once
// The worker threads of the kernel: one process-wide pool, started when it
// is first needed. A job is a count of independent tasks; the pool's threads
// take tasks of the jobs in the order the jobs were started, and the thread
// that started a job may take part (Helfen, Warten). Several jobs may be
// under way at once, so that the threads go on with the next job while the
// starter still works with the results of the last. The results never
// depend on which thread ran a task.
//
// A job can also be let go (Loslassen) once none of its tasks is left to be
// taken: the starter goes on without waiting for the tasks under way, which
// end on their own (a preempted thread holds up nobody). Their task then
// must keep alive what it works on itself.
//
// A task must not start or wait for a job itself.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/kernel/Spinsperre.h"

class KernelArbeiter {
public:
    class Auftrag {
    public:
        Auftrag() = default;
        Auftrag(const Auftrag&) = delete;
        Auftrag& operator=(const Auftrag&) = delete;

    private:
        friend class KernelArbeiter;
        // Under the pool's lock but for the two counters, which a thread
        // also moves on without it between the tasks of one job. A fresh
        // state each start, shared with the tasks under way, so that a task
        // of a job let go never touches the job's next start.
        struct Zustand {
            std::function<void(int)> aufgabe;
            int anzahl = 0;
            std::atomic<int> naechste { 0 }; // next task to be taken (may pass anzahl)
            std::atomic<int> fertig { 0 }; // tasks finished or skipped
            int helfer = 0; // pool threads (by number) that may take its tasks
            std::exception_ptr fehler;
        };
        std::shared_ptr<Zustand> m_z;
    };

    static KernelArbeiter& Gemeinsam();

    // Threads a job uses, the starting one included: KORVELIN_THREADS when
    // set, else the processors this process may run on; SetzeFaeden(n > 0)
    // overrides both (for the benchmark and the tests), 0 goes back.
    static int Faeden();
    static void SetzeFaeden(int n);
    // For the jobs this thread starts: n threads (0: none) when neither
    // SetzeFaeden nor KORVELIN_THREADS chose, in place of the processors;
    // for a caller that knows its runs share the machine with others.
    static void SchlageFaedenVor(int n);
    // The count is given (KORVELIN_THREADS or SetzeFaeden), not chosen by
    // the work.
    static bool Vorgegeben();
    // Threads that run or wait for a processor on this machine now, other
    // than the caller and this pool's awake threads (Linux: the runnable
    // count of /proc/loadavg); -1 when unknown.
    static int Fremdlast();

    // For the tests: called on a pool thread after it has taken a task and
    // before it runs it, so that a test can hold a thread up there as the
    // machine may; nullptr (the default) for none.
    static void SetzeBremse(void (*bremse)());

    // Starts tasks 0 .. anzahl-1 of aufgabe; the job must stay alive until
    // Warten has returned. When it throws (no memory left), the job has not
    // been started. Threads that cannot be started are done without. faeden
    // (> 0) caps the threads of this job, the starter included.
    void Starten(Auftrag& a, int anzahl, std::function<void(int)> aufgabe, int faeden = 0);
    // Runs one task of the earliest job that has one left; false when no job
    // has.
    bool Helfen();
    // Takes part in the job until no task is left, then waits for the tasks
    // under way. Rethrows the first exception of a task.
    void Warten(Auftrag& a);
    // Takes part in the job until no task is left to be taken, then lets it
    // go: tasks still under way are not waited for, nor their exceptions
    // seen. Rethrows the first exception of a task that has ended by then.
    void Loslassen(Auftrag& a);

    // Both at once.
    void Fuer(int anzahl, std::function<void(int)> aufgabe);

    ~KernelArbeiter();

private:
    KernelArbeiter() = default;
    void Arbeiten(int nummer);
    // In the child after fork(), with the lock held from before it.
    void NachFork();
    // Takes a task of the earliest job (of a, when given) under the lock;
    // false when there is none. nummer: the pool thread's (-1 for a starter).
    using Zustand = Auftrag::Zustand;
    bool Nehmen(Zustand* nur, std::shared_ptr<Zustand>& a, int& i, int nummer = -1);
    // Runs task i of a with the lock released; with weiter, then the job's
    // next tasks as long as there are any (taken without the lock). starter:
    // not a pool thread (no brake).
    void Ausfuehren(
        std::unique_lock<Spinsperre>& sperre, std::shared_ptr<Zustand> a, int i, bool weiter, bool starter);
    // The end of Warten and Loslassen.
    void Beenden(std::unique_lock<Spinsperre>& sperre, Auftrag& a, bool warten);

    // Taken by every thread between the jobs, often all at once: a waiting
    // thread spins rather than sleeps (see Spinsperre).
    Spinsperre m_mutex;
    std::condition_variable_any m_neu;
    std::condition_variable_any m_fertig;
    std::vector<std::thread> m_faeden;
    std::deque<std::shared_ptr<Zustand>> m_auftraege; // started and not yet waited for or let go
    std::atomic<unsigned> m_gestartet {
        0
    }; // jobs started so far that threads may help with (read without the lock while idle)
    std::atomic<int> m_wach { 0 }; // pool threads not asleep on m_neu
    int m_helfer = 0; // pool threads the jobs may use
    int m_moeglich = 1023; // pool threads that may be started
    bool m_ende = false;
};
