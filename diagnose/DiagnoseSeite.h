#pragma once
// The log-log diagnostic as a display list in 0.1 mm, y upward, origin at the
// page's top left corner (the page lies below it, at negative y): A4
// portrait, the plot of |dp| and its derivative against the time since the
// period's start, the readings as marks, the model as lines, with what was
// plotted written below.
#include <string>

#include "diagnose/Diagnose.h"
#include "platform/DisplayList.h"

namespace diagnose {

constexpr int kSeitenBreite = 2100;
constexpr int kSeitenHoehe = 2970;

dl::DisplayList Seite(const Diagnose& d, const std::string& titel);

// The decades [10^a, 10^b] that hold the positive values, at most
// `hoechstens` decades down from the largest.
void Dekaden(const std::vector<const std::vector<double>*>& werte, int hoechstens, int& a, int& b);

} // namespace diagnose
