#pragma once
// The residuals of a fit over time as a small picture: a display list in
// pixels (y downward) with a frame, the zero line, one mark per point and the
// range of times and residuals written at the edges.
#include <vector>

#include "platform/DisplayList.h"

// zeit and rest of equal length; an empty list gives the frame only.
dl::DisplayList ResteBild(
    const std::vector<double>& zeit, const std::vector<double>& rest, int breite, int hoehe);
