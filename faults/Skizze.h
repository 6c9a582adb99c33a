#pragma once
// The sketch of the fault arrangement in the fault dialog: not to scale, only
// which faults there are and which well lies nearer to faults 1 and 2.
#include "faults/StoerungDaten.h"
#include "platform/DisplayList.h"

// A list in device pixels for a client area of b × h pixels.
dl::DisplayList Skizze(const StoerungDaten& d, int b, int h);
