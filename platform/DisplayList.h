#pragma once
// Drawing is computed, then painted: pure code builds a list of primitives in
// its own page coordinates, one Qt painter paints it on any surface.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dl {

struct Color {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b; }
};

enum class PenStyle { Solid, Dot, Dash };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 0; // in list units; 0 is the thinnest line the surface can draw
    Color color;
    bool operator==(const Pen& o) const { return style == o.style && width == o.width && color == o.color; }
};

struct Font {
    int height = 0; // character cell height in list units
    int weight = 400; // 400 normal, 700 bold
    bool fixedPitch = false; // true: a monospaced face
    std::string face; // preferred family; empty lets the painter choose
    bool operator==(const Font& o) const
    {
        return height == o.height && weight == o.weight && fixedPitch == o.fixedPitch && face == o.face;
    }
};

// Horizontal placement of a text relative to its point; the point is always
// the top of the text.
enum class Align { Left, Center, Right };

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

struct Size {
    int cx = 0, cy = 0;
};

enum class Kind { Line, Polyline, Rectangle, Text };

struct Item {
    Kind kind = Kind::Line;
    std::vector<Point> pts; // Line: 2, Polyline: n, Rectangle: 2 opposite corners, Text: 1
    std::string text; // UTF-8
    Align align = Align::Left;
    int pen = -1; // index into pens, -1 none
    int font = -1; // index into fonts, -1 the surface's default font
};

enum class Units {
    Metric, // 1 unit = 0.1 mm, y grows upward
    Pixels // device pixels, y grows downward
};

// Measures texts in list units; the Qt painter supplies the real one, tests a
// fixed-pitch fake.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual Size Extent(const Font& font, std::string_view text) const = 0;
};

class DisplayList {
public:
    Units units = Units::Metric;
    // The list point that lies at the top left corner of the surface.
    Point origin;
    // The surface size in list units (for metric lists: width and height of
    // the page area the list was made for).
    Size extent;

    std::vector<Pen> pens;
    std::vector<Font> fonts;
    std::vector<Item> items;

    void SelectPen(const Pen& pen);
    void SelectFont(const Font& font);
    // -1: no font selected, texts use the surface's default font.
    void SelectDefaultFont() { m_font = -1; }
    void Line(Point a, Point b);
    void Polyline(const std::vector<Point>& pts);
    void Rectangle(Point a, Point b);
    void Text(Point at, std::string_view text, Align align = Align::Left);

    const Pen* PenOf(const Item& it) const
    {
        return it.pen < 0 ? nullptr : &pens[static_cast<size_t>(it.pen)];
    }
    const Font* FontOf(const Item& it) const
    {
        return it.font < 0 ? nullptr : &fonts[static_cast<size_t>(it.font)];
    }

private:
    int m_pen = -1;
    int m_font = -1;
};

} // namespace dl
