#pragma once
// Paints a dl::DisplayList with a QPainter, on a widget, a printer, a PDF, an
// image or an SVG alike.
//
// Metric lists: 1 unit = 0.1 mm at the device's resolution, y upward; the
// list's origin lands at the given point of the painter (default: the
// painter's (0, 0), the surface's top left). Pixel lists: 1:1, y downward.
//
// Pens: width in list units, 0 is the thinnest line. A dotted or dashed pen
// wider than one unit draws solid: the graph's marker pen, dashed and four
// units wide, is meant to give a solid red line. Rectangles are outlined with
// the pen and filled white. Texts are black; the point is the text's top, at
// its left end, centre or right end by the item's alignment.
//
// Fonts: the height is the character cell (ascent plus descent) in list
// units. Fixed pitch prefers "Liberation Mono", then the system's monospaced
// face; proportional fonts prefer "Liberation Sans", then the default face.
// A list font of -1 uses the painter's current font.
//
// Usage:
//   QPainter p(widget);
//   DisplayListPainter::Paint(p, liste);                 // at the top left
//   DisplayListPainter::Paint(p, liste, {-scrollX, -scrollY});
//   QtTextMeasure mass(widget);                          // to build lists
#include <QFont>
#include <QPointF>

#include "platform/DisplayList.h"

class QPainter;
class QPaintDevice;

class DisplayListPainter {
public:
    // Scale from the painter's device.
    static void Paint(QPainter& painter, const dl::DisplayList& list, QPointF topLeft = {});
    // Scale given: device pixels per list unit (ignored for pixel lists).
    static void Paint(QPainter& painter, const dl::DisplayList& list, double pxPerUnitX, double pxPerUnitY,
        QPointF topLeft);

    // Device pixels per 0.1 mm on this device.
    static double PixelsPerUnitX(const QPaintDevice& device);
    static double PixelsPerUnitY(const QPaintDevice& device);

    // The Qt font for a list font; pxPerUnit turns list units into device
    // pixels (1 for pixel lists). device may be null (the screen).
    static QFont MakeFont(const dl::Font& font, double pxPerUnit, const QPaintDevice* device);
};

// Text extents in list units, measured with the fonts the painter will use on
// this device.
class QtTextMeasure : public dl::TextMeasure {
public:
    QtTextMeasure(const QPaintDevice* device, dl::Units units = dl::Units::Metric);
    // Explicit scale (device pixels per list unit) for metric lists.
    QtTextMeasure(const QPaintDevice* device, double pxPerUnitX, double pxPerUnitY);

    dl::Size Extent(const dl::Font& font, std::string_view text) const override;

private:
    const QPaintDevice* m_device;
    double m_sx;
    double m_sy;
};
