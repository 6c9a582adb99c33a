/*
 * Turns the number of faults and the well distances into lines and letters at fixed fractions of
 * the client area. Fault 1 is the upper line; the lower one is fault 3, or fault 2 when two faults
 * are parallel. Otherwise fault 2 stands at one side. Only the signs of p1 - m1 and p2 - m2 matter
 * for the wells' slant and that side, not the size of the distances.
 */
#include "faults/Skizze.h"

#include <cmath>

#include "faults/SpiegelKeil.h"

namespace {
// A fraction of the client width or height, cut to a whole pixel.
int Teil(double f, int laenge)
{
    // The cast drops the fraction: 0.08 of 333 pixels is 26.64 and gives 26.
    return static_cast<int>(f * laenge);
}
} // namespace

dl::DisplayList Skizze(const StoerungDaten& d, int b, int h)
{
    dl::DisplayList liste;
    liste.units = dl::Units::Pixels;
    liste.origin = { 0, 0 };
    liste.extent = { b, h };

    const int n = d.m_nStoerungen;
    const float p1 = d.m_fAbstandPuls[0], p2 = d.m_fAbstandPuls[1];
    const float m1 = d.m_fAbstandMess[0], m2 = d.m_fAbstandMess[1];

    auto punkt = [&](double fx, double fy) { return dl::Point { Teil(fx, b), Teil(fy, h) }; };
    const dl::Point a1 = punkt(0.08, 0.7), a2 = punkt(0.92, 0.7);
    const dl::Point c1 = punkt(0.08, 0.9), c2 = punkt(0.92, 0.9);
    const dl::Point rechtsOben = punkt(0.9, 0.68), rechtsUnten = punkt(0.9, 0.92);
    const dl::Point linksOben = punkt(0.1, 0.68), linksUnten = punkt(0.1, 0.92);
    const dl::Point w1 = punkt(0.2, 0.75), w2 = punkt(0.2, 0.85);
    const dl::Point w3 = punkt(0.8, 0.75), w4 = punkt(0.8, 0.85);
    // Pixel rows count downwards, so subtracting 5 lifts the letter above the end of the line.
    auto hoeher = [](dl::Point pt) { return dl::Point { pt.x, pt.y - 5 }; };

    liste.SelectPen(dl::Pen { dl::PenStyle::Solid, 0, dl::Color { 0, 0, 0 } });
    liste.SelectDefaultFont();

    // Legend letters beside the dialog's labels.
    liste.Text({ 80, Teil(0.6, h) }, "P");
    liste.Text({ 190, Teil(0.6, h) }, "M");

    liste.Line(a1, a2);
    liste.Text(punkt(0.4, 0.65), "1.Störung");

    // The pulse well always on the left, the observation well on the right;
    // the nearer one to fault 1 is drawn higher.
    if (p1 - m1 >= 0) {
        // With p1 = 300 and m1 = 100 the pulse well is farther from fault 1, so P sits low at the
        // left and M high at the right. Equal distances are drawn this way too.
        liste.Line(w3, w2);
        liste.Text(hoeher(w2), "P");
        liste.Text(hoeher(w3), "M");
    } else {
        liste.Line(w1, w4);
        liste.Text(hoeher(w1), "P");
        liste.Text(hoeher(w4), "M");
    }

    if (n > 1) {
        auto rechts = [&](const char* text) {
            liste.Line(rechtsOben, rechtsUnten);
            liste.Text(punkt(0.81, 0.78), text);
        };
        auto links = [&](const char* text) {
            liste.Line(linksOben, linksUnten);
            liste.Text(punkt(0.01, 0.78), text);
        };
        // Keeps the side branches below from drawing fault 2 a second time once it is the lower
        // line.
        bool zweiteGezeichnet = false;
        if (n == 2 && ZweiStoerungenParallel(p1, p2, m1, m2)) {
            liste.Line(c1, c2);
            liste.Text(punkt(0.4, 0.9), "2.Störung");
            zweiteGezeichnet = true;
        }
        if (n > 2) {
            liste.Line(c1, c2);
            liste.Text(punkt(0.4, 0.9), "3.Störung");
        }
        if (p2 - m2 >= 0) {
            // Fault 2 on the observation well's side.
            if (n < 4 && !zweiteGezeichnet)
                rechts("2.Störung");
            // Fault 4 takes the side opposite fault 2, closing the rectangle.
            if (n == 4) {
                rechts("2.Störung");
                links("4.Störung");
            }
        } else {
            if (n < 4 && !zweiteGezeichnet)
                links("2.Störung");
            if (n == 4) {
                links("2.Störung");
                rechts("4.Störung");
            }
        }
    }
    return liste;
}
