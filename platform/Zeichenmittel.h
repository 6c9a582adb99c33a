#pragma once
// Pens, fonts, colours, the page heading and the tick step of the plots
// drawn as display lists (the pulse analysis, the diagnostic, the import's
// preview), so that they look alike and are built in one expression.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/DisplayList.h"

namespace zeichnung {

constexpr dl::Color kSchwarz { 0, 0, 0 };
constexpr dl::Color kGrau { 170, 170, 170 };
constexpr dl::Color kBlau { 0, 0, 200 };
constexpr dl::Color kRot { 220, 0, 0 };
constexpr dl::Color kGruen { 0, 150, 0 };
constexpr dl::Color kOrange { 230, 120, 0 };

inline dl::Pen Stift(dl::Color c, int breite = 0, dl::PenStyle s = dl::PenStyle::Solid)
{
    dl::Pen p;
    p.color = c;
    p.width = breite;
    p.style = s;
    return p;
}

inline dl::Font Schrift(int hoehe, int gewicht = 400, bool fest = false)
{
    dl::Font f;
    f.height = hoehe;
    f.weight = gewicht;
    f.fixedPitch = fest;
    return f;
}

// A page of the size, origin at its top left, headed by the name and the
// test's title.
inline dl::DisplayList Seitenkopf(dl::Size seite, const std::string& name, const std::string& titel)
{
    dl::DisplayList l;
    l.origin = { 0, 0 };
    l.extent = seite;
    l.SelectFont(Schrift(45, 700));
    l.Text({ 150, -100 }, name + (titel.empty() ? std::string() : " – " + titel));
    return l;
}

// Below the heading, why the page has nothing else to show.
inline void Grundzeile(dl::DisplayList& l, const std::string& grund)
{
    l.SelectFont(Schrift(35));
    l.Text({ 150, -200 }, grund);
}

// A tick step of 1, 2 or 5 times a power of ten giving about n intervals of
// the span; 1 for a span that is not a positive number.
inline double Teilung(double spanne, int n)
{
    if (!(spanne > 0) || !std::isfinite(spanne))
        return 1;
    const double roh = spanne / std::max(n, 1);
    const double zehn = std::pow(10.0, std::floor(std::log10(roh)));
    for (double f : { 1.0, 2.0, 5.0, 10.0 })
        if (f * zehn >= roh)
            return f * zehn;
    return 10 * zehn;
}

} // namespace zeichnung
