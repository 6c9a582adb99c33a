#pragma once
// Which part of the schedule tables a well of a run reads, and the rate
// changes it superposes: the kernel and the fit's model take the same
// slices and rate changes, so both ask here.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/kernel/KernelEingabe.h"

// The rate changes one well is pulsed with: the entries [erster, ende) of
// the schedule, taken from pulse well quelle + 1.
struct KernelScheibe {
    int quelle = 0, erster = 0, ende = 0;
};

// The slice of well k of a run with the given fault mode (spiegelModus),
// wells and entries per well (ratenwechsel): in mode 0 each well its own
// slice in table order (laufend counts them), in mode 1 every well pulse
// well 1's, in mode 2 wells 0 and 2 .. h-1 pulse well 1's and the others
// pulse well 2's (the image wells of well 1 come first, as the image-well
// construction appends them). False when mode 0 has used the table up (the
// well loop ends there).
inline bool KernelScheibeDerBohrung(
    int spiegelModus, int bohrungen, const int32_t* ratenwechsel, int k, int& laufend, KernelScheibe& s)
{
    const int c0 = std::max(ratenwechsel[0], 0);
    const int c1 = std::max(ratenwechsel[1], 0);
    const int h = bohrungen / 2 + 1;
    int quelle = k, erster = 0, anzahl = 0;
    if (spiegelModus == 1) {
        quelle = 0;
        anzahl = c0;
    } else if (spiegelModus == 2) {
        quelle = (k == 0 || (k >= 2 && k < h)) ? 0 : 1;
        erster = quelle == 0 ? 0 : c0;
        anzahl = quelle == 0 ? c0 : c1;
    } else {
        if (laufend >= KernelEingabe::kMaxSchema)
            return false;
        erster = laufend;
        anzahl = std::max(ratenwechsel[k], 0);
        laufend += anzahl;
    }
    s.quelle = quelle;
    s.erster = std::min(erster, KernelEingabe::kMaxSchema);
    s.ende = std::min(s.erster + anzahl, KernelEingabe::kMaxSchema);
    return true;
}

// A rate change of a well: at the until-time of the slice's previous entry
// (0 for its first) the rate changes by dq, the difference of the table's
// rates formed in Zahl (the kernel's reports depend on the float difference,
// the fit's model takes the double one).
template <typename Zahl> struct Ratenwechsel {
    Zahl bisVorher;
    Zahl dq;
    int32_t zeit; // index of bisVorher among the table's distinct until-times
};

// A well of the run: its slice of the schedule and its rate changes
// [erster, ende) in the table's list.
struct RatenwechselBohrung {
    KernelScheibe scheibe;
    int32_t erster = 0, ende = 0;
};

template <typename Zahl> struct RatenwechselTabelle {
    std::vector<Ratenwechsel<Zahl>> wechsel;
    std::vector<RatenwechselBohrung> bohrungen; // the wells the loop reaches, in run order
    std::vector<Zahl> zeiten; // the distinct until-times (equal bit for bit), in order of appearance
};

// The rate changes of the wells k < bohrungen of a run (until mode 0 has
// used the table up), from the schedule tables rate and bisZeit (kMaxSchema
// entries each) as KernelScheibeDerBohrung slices them.
template <typename Zahl>
RatenwechselTabelle<Zahl> RatenwechselAufstellen(
    int spiegelModus, int bohrungen, const int32_t* ratenwechsel, const float* rate, const float* bisZeit)
{
    RatenwechselTabelle<Zahl> r;
    const int n = std::clamp(bohrungen, 0, KernelEingabe::kMaxBohrungen);
    r.bohrungen.reserve(static_cast<size_t>(n));
    // Each table place's until-time is looked up among zeiten once (place 0
    // stands for the 0 of a slice's first entry); -1 before.
    int32_t zeitVonPlatz[KernelEingabe::kMaxSchema];
    std::fill(std::begin(zeitVonPlatz), std::end(zeitVonPlatz), -1);
    int laufend = 0;
    RatenwechselBohrung b;
    for (int k = 0;
         k < n && KernelScheibeDerBohrung(spiegelModus, bohrungen, ratenwechsel, k, laufend, b.scheibe);
         ++k) {
        b.erster = static_cast<int32_t>(r.wechsel.size());
        for (int j = b.scheibe.erster; j < b.scheibe.ende; ++j) {
            const bool erster = j == b.scheibe.erster;
            Ratenwechsel<Zahl> w;
            w.bisVorher = erster ? Zahl(0) : static_cast<Zahl>(bisZeit[j - 1]);
            w.dq = erster ? static_cast<Zahl>(rate[j])
                          : static_cast<Zahl>(rate[j]) - static_cast<Zahl>(rate[j - 1]);
            int32_t& zeit = zeitVonPlatz[erster ? 0 : j];
            if (zeit < 0) {
                const auto gleich = std::find_if(r.zeiten.begin(), r.zeiten.end(),
                    [&](Zahl z) { return std::memcmp(&z, &w.bisVorher, sizeof z) == 0; });
                zeit = static_cast<int32_t>(gleich - r.zeiten.begin());
                if (gleich == r.zeiten.end())
                    r.zeiten.push_back(w.bisVorher);
            }
            w.zeit = zeit;
            r.wechsel.push_back(w);
        }
        b.ende = static_cast<int32_t>(r.wechsel.size());
        r.bohrungen.push_back(b);
    }
    return r;
}
