#pragma once
// The report as printed pages, written as a PDF of its own: A4 with 5 mm
// margins, the pages of Berichtsseiten::Druckseite in the standard font
// Courier-Bold with its Windows-1252 encoding (the characters a document
// holds), no font to embed and no text to shape. A report of hundreds of
// thousands of pages so takes about as long as its text takes to write.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/DisplayList.h"

class TextLines;

// Character cells of a fixed-pitch face: a cell is the font's height, a
// character 0.6 of its em, the em the height / 1.15 (as in the usual
// monospaced faces).
class FestbreitenMass : public dl::TextMeasure {
public:
    dl::Size Extent(const dl::Font& font, std::string_view text) const override;
};

struct BerichtPdfSeiten {
    int seiten = 0; // pages of the report
    int zeilenProSeite = 0;
};
// How many pages the report fills.
BerichtPdfSeiten BerichtPdfUmfang(const TextLines& zeilen);

// The progress BerichtPdfSchreiben tells when its caller gives none (the
// batch program's progress line); empty for none. Called once with 0 pages
// done before the first page.
void BerichtPdfFortschrittVorgeben(std::function<void(int, int)> fortschritt);

// Writes the PDF through schreiben (0 or an errno; the first failure ends the
// writing and is returned). fortschritt, when given, is told after each page
// (pages done, pages in all), and once before the first with 0. titel goes into the document information.
int BerichtPdfSchreiben(const TextLines& zeilen, const std::string& pfad, const std::string& titel,
    const std::function<int(std::string_view)>& schreiben,
    const std::function<void(int, int)>& fortschritt = {});
