#include "platform/DisplayList.h"

namespace dl {

void DisplayList::SelectPen(const Pen& pen)
{
    for (size_t i = 0; i < pens.size(); ++i)
        if (pens[i] == pen) {
            m_pen = static_cast<int>(i);
            return;
        }
    pens.push_back(pen);
    m_pen = static_cast<int>(pens.size() - 1);
}

void DisplayList::SelectFont(const Font& font)
{
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == font) {
            m_font = static_cast<int>(i);
            return;
        }
    fonts.push_back(font);
    m_font = static_cast<int>(fonts.size() - 1);
}

void DisplayList::Line(Point a, Point b)
{
    Item it;
    it.kind = Kind::Line;
    it.pts = { a, b };
    it.pen = m_pen;
    items.push_back(std::move(it));
}

void DisplayList::Polyline(const std::vector<Point>& pts)
{
    Item it;
    it.kind = Kind::Polyline;
    it.pts = pts;
    it.pen = m_pen;
    items.push_back(std::move(it));
}

void DisplayList::Rectangle(Point a, Point b)
{
    Item it;
    it.kind = Kind::Rectangle;
    it.pts = { a, b };
    it.pen = m_pen;
    items.push_back(std::move(it));
}

void DisplayList::Text(Point at, std::string_view text, Align align)
{
    Item it;
    it.kind = Kind::Text;
    it.pts = { at };
    it.text = std::string(text);
    it.align = align;
    it.pen = m_pen;
    it.font = m_font;
    items.push_back(std::move(it));
}

} // namespace dl
