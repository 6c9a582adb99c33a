#pragma once
// A lock for a few instructions under it, taken by many threads at once:
// a waiting thread spins (and then yields) instead of sleeping, so that the
// one that lets go never pays for waking it, which on a shared machine
// costs more than the work under the lock.
#include <atomic>
#include <thread>

class Spinsperre {
public:
    void lock() noexcept
    {
        for (int versuche = 0;; ++versuche) {
            if (!m_belegt.exchange(true, std::memory_order_acquire))
                return;
            while (m_belegt.load(std::memory_order_relaxed)) {
                if (++versuche > 256) {
                    std::this_thread::yield();
                    continue;
                }
#if defined(__x86_64__) || defined(__i386__)
                __builtin_ia32_pause();
#endif
            }
        }
    }
    void unlock() noexcept
    {
        m_belegt.store(false, std::memory_order_release);
    }

private:
    std::atomic<bool> m_belegt { false };
};
