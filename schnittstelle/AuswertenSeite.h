#pragma once
// The printed page of the fit's match: the simulated against the measured
// pressures with the line of equality, as a display list in 0.1 mm, y
// upward, origin at the page's top left corner (A4 portrait). The lower
// part is left for the residuals over time (fit/ResteBild), painted into
// kResteBereich.
#include <string>
#include <vector>

#include "platform/DisplayList.h"

namespace auswerten {

// Left, top, width and height of the residuals' area on the page, 0.1 mm
// (top as a distance from the page's top edge).
struct Bereich {
    int links, oben, breite, hoehe;
};
constexpr Bereich kResteBereich { 250, 1800, 1600, 900 };

dl::DisplayList AnpassungsSeite(
    const std::vector<double>& gemessen, const std::vector<double>& simuliert, const std::string& titel);

} // namespace auswerten
