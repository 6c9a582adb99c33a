#pragma once
// The import's preview plot as a display list in 0.1 mm (origin at the top
// left, y upward): the readings as read (grey), after the corrections (blue),
// the points that will be written (marks) and the baseline line (red,
// dashed) over pressure against time in the output unit; the test start as a
// vertical line.
#include "messdaten/MesswertImport.h"
#include "platform/DisplayList.h"

constexpr int kVorschauBreite = 1600;
constexpr int kVorschauHoehe = 700;

dl::DisplayList VorschauGrafik(const ImportErgebnis& r, bool tage);
