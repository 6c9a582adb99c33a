#pragma once
// What a run carried out on another thread shares with the thread that waits
// for it: a cancel request and the share of the work done. Both are plain
// atomics, read and written from any thread.
#include <atomic>

class LaufSteuerung {
public:
    void Abbrechen() { m_abbrechen.store(true, std::memory_order_relaxed); }
    bool Abgebrochen() const { return m_abbrechen.load(std::memory_order_relaxed); }

    // 0 .. 1.
    void SetzeFortschritt(double anteil) { m_fortschritt.store(anteil, std::memory_order_relaxed); }
    double Fortschritt() const { return m_fortschritt.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_abbrechen { false };
    std::atomic<double> m_fortschritt { 0.0 };
};
