#pragma once
// A wave: blocks of a run handed to the kernel's threads at once.
#include <atomic>
#include <memory>

#include "core/kernel/KernelArbeiter.h"
#include "core/kernel/LaufDaten.h"

// Blocks of one wave: enough to keep all threads busy, few enough that an
// abort wastes little and the buffers stay small.
constexpr int kWelle = 64;

// A wave of blocks with a place for the first finished result of each. Made
// afresh for every wave, so that a computation still under way from an
// earlier wave never meets a later one.
struct WellenDaten {
    explicit WellenDaten(std::shared_ptr<LaufDaten> l);
    ~WellenDaten();
    const std::shared_ptr<LaufDaten> lauf;
    int anzahl = 0;
    BlockStueck stuecke[kWelle];
    // Each on a cache line of its own: neighbouring blocks are published by
    // different threads while the writer polls.
    struct alignas(64) Platz {
        std::atomic<BlockErgebnis*> p { nullptr };
    };
    Platz fertig[kWelle];
    // A result buffer for the first computation of each block, taken from
    // the run's pool by the starter for the whole wave at once (null where
    // the pool had none: the computation takes one itself then).
    Platz vorrat[kWelle];

    // Computes block bi and publishes it unless the run has ended or another
    // computation was first (with fruehesAus, stops early when one is).
    void Rechnen(int bi, bool fruehesAus);
};

// A wave as the run holds it: its blocks and the pool's job computing them.
struct Welle {
    std::shared_ptr<WellenDaten> daten;
    KernelArbeiter::Auftrag auftrag;
    bool gestartet = false;
};
