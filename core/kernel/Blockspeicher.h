#pragma once
// Memory for the report lines of a run's blocks. On one thread, regions
// taken from the system in large pieces (in huge pages where the system
// gives them on request: a report of a million lines then costs about a
// thousand page faults instead of seven thousand), handed out by a bump
// pointer. On several threads every block's lines get an allocation of
// their own: the threads then map their fresh pages side by side, where in
// shared regions they would wait for each other's faults. Either way a
// piece is owned by whatever holds it (the report's chunks).
#include <cstddef>
#include <memory>

#include "core/kernel/Spinsperre.h"

class Blockspeicher {
public:
    // erwartet: the bytes the run is expected to need in all; from the first
    // region on that is large enough, regions are huge-page sized.
    explicit Blockspeicher(double erwartet);
    Blockspeicher(const Blockspeicher&) = delete;
    Blockspeicher& operator=(const Blockspeicher&) = delete;

    struct Stueck {
        std::shared_ptr<char> besitz; // keeps the region alive
        char* daten = nullptr;
    };
    // n bytes (8-aligned) for any thread; throws std::bad_alloc.
    Stueck Nehmen(size_t n);
    // Every piece an allocation of its own (for runs on several threads);
    // set before the first piece is taken.
    void JeStueck(bool ja);

    static constexpr size_t kGross = size_t(2) << 20; // a huge page

private:
    std::shared_ptr<char> Region(size_t groesse);

    Spinsperre m_sperre;
    bool m_jeStueck = false;
    std::shared_ptr<char> m_region;
    size_t m_groesse = 0;
    size_t m_belegt = 0;
    size_t m_naechste;
};
