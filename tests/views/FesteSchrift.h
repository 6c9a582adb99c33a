#pragma once
// A text measure for tests: every character is 0.6 of the font height wide,
// a line is the font height tall.
#include <ostream>
#include <string_view>

#include "platform/DisplayList.h"

class FesteSchrift : public dl::TextMeasure {
public:
    dl::Size Extent(const dl::Font& font, std::string_view text) const override
    {
        int n = 0;
        for (unsigned char c : text)
            n += (c & 0xC0) != 0x80 ? 1 : 0;
        return { n * Breite(font), font.height };
    }
    static int Breite(const dl::Font& font) { return font.height * 6 / 10; }
};

namespace dl {
inline void PrintTo(const Point& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
} // namespace dl
