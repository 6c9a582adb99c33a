#pragma once
// Image wells: the faults are replaced by mirror images of the pulse well so
// that the kernel can treat a bounded reservoir as an infinite one. A unit
// over plain values: the fault geometry and the wells of the run go in, the
// wells with their images (distances, count, whose schedule each follows)
// come out. The document adds them to its run.
#include <cstdint>

#include "platform/Messages.h"

// The faults as entered: their count and both wells' distances to each.
struct SpiegelGeometrie {
    int32_t nStoerungen = 0; // 1 to 4
    float abstandPuls[4] = { 0, 0, 0, 0 }; // pulse well to fault 1 .. 4
    float abstandMess[4] = { 0, 0, 0, 0 }; // observation well to fault 1 .. 4
};

// The wells of the run. In: the pulse well (or the two wells) at the front of
// abstand. Out: the same, followed by the image wells.
struct SpiegelBohrungen {
    static constexpr int kMax = 160;
    int32_t anzahl = 0;
    // Distance of each well to the observation well. Places behind the count,
    // and those whose image has no real distance (a negative radicand, after
    // its message), keep what they held before.
    float abstand[kMax] = {};
    // The pulse well (0 or 1) whose schedule each well follows.
    int32_t pulsbohrung[kMax] = {};
};

// One pulse well at abstand[0].
void SpiegelWellVon1Bohrung(const SpiegelGeometrie& g, SpiegelBohrungen& b, Messages& messages);

// Two wells at abstand[0] and abstand[1], one of them the measuring well
// closer than 7 m to the observation well: both wells, then the images of
// well 1, then equally many of well 2.
void SpiegelWellVon2Bohrungen(const SpiegelGeometrie& g, SpiegelBohrungen& b, Messages& messages);
