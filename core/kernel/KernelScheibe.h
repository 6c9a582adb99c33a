#pragma once
// Which part of the schedule tables a well of a run reads: the kernel and
// the fit's model take the same slices, so both ask here.
#include <algorithm>
#include <cstdint>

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
