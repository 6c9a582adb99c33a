#pragma once
// The pulse analysis drawn as display lists in 0.1 mm, y upward, origin at
// the page's top left corner (the page lies below it, at negative y): a page
// with the pressure, every pulse's tangent line and t*, and the two
// sensitivity curves; then pages of the report's lines in a fixed-pitch
// face. The window shows the same pages one below the other, the printer
// and the PDF get them page by page.
#include <string>
#include <vector>

#include "analysis/Pulsanalyse.h"
#include "platform/DisplayList.h"

namespace analyse {

// A4 portrait.
constexpr int kSeitenBreite = 2100;
constexpr int kSeitenHoehe = 2970;

dl::DisplayList GrafikSeite(const PulsanalyseErgebnis& e, const std::string& titel);

// The report lines on pages of kSeitenHoehe; the font's height is the
// largest (up to 3 mm) at which the widest line fits the page's width.
std::vector<dl::DisplayList> Textseiten(const std::vector<std::string>& zeilen, const dl::TextMeasure& mass);

// All pages: the graph page, then the text pages.
std::vector<dl::DisplayList> AnalyseSeiten(
    const PulsanalyseErgebnis& e, const std::string& titel, const dl::TextMeasure& mass);

} // namespace analyse
