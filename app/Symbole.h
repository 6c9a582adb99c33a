#pragma once
// The tool bar images and the program's icons. The tool bar images are drawn
// with QPainter on a 16 x 15 grid, scaled to whatever size and device pixel
// ratio is asked for, so they stay sharp on high-resolution screens.
#include <QIcon>

class QPainter;

enum class Symbol {
    Neu,
    Oeffnen,
    Speichern,
    Text,
    Grafik,
    DatenAendern,
    GrafikLupe,
    Drucken,
    Info,
    Pulsanalyse,
    Diagnose
};

constexpr int kSymbolBreite = 16;
constexpr int kSymbolHoehe = 15;

// Draws one image into the 16 x 15 grid of the painter's current transform.
void SymbolZeichnen(QPainter& p, Symbol s);
QIcon SymbolIcon(Symbol s);
// The tool bar image of a command; a null icon for commands without one.
QIcon SymbolFuerBefehl(int id);

// Program icon and the icon of the document type (from the SVG resources).
QIcon ProgrammIcon();
QIcon DokumentIcon();
