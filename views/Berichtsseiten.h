#pragma once
// The report as pages: the screen page (only the lines of a visible band are
// built, so a long report scrolls as fast as a short one) and the printed
// pages with their header. Display lists in 0.1 mm units, y upward, the
// page's top left corner at (0, 0).
#include <cstddef>
#include <string>

#include "platform/DisplayList.h"

class TextLines;

class Berichtsseiten {
public:
    // Fixed-pitch bold, 5.5 mm on screen and 4.4 mm on paper.
    static dl::Font BildschirmSchrift();
    static dl::Font DruckSchrift();

    // Lines per printed page: 59 on a page taller than wide, else 40.
    static int ZeilenProSeite(int breite, int hoehe);
    // Pages that n lines fill, at least 1.
    static int Seitenzahl(size_t n, int zeilenProSeite);

    // The scrollable screen page: at least 450 mm x 1100 mm, larger when
    // the report needs more room, so every line can be scrolled into view.
    static dl::Size BildschirmGroesse(const TextLines& zeilen, const dl::TextMeasure& mass);
    // The lines that meet the band from `oben` to `unten` (list units below
    // the page's top edge).
    static dl::DisplayList Bildschirm(
        const TextLines& zeilen, const dl::TextMeasure& mass, long long oben, long long unten);

    // Printed page `seite` (from 1) with L lines, for a printable area of
    // `bereich` list units; pfad is the document's full path.
    static dl::DisplayList Druckseite(const TextLines& zeilen, const std::string& pfad, int seite, int L,
        dl::Size bereich, const dl::TextMeasure& mass);
};
