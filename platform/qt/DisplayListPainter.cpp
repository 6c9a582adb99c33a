#include "platform/qt/DisplayListPainter.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QString FamilyFor(const dl::Font& font)
{
    if (!font.face.empty())
        return QString::fromStdString(font.face);
    return font.fixedPitch ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Sans");
}

// Whether the font database can give us this family itself, not a substitute.
bool FamilyPresent(const QString& family)
{
    return QFontDatabase::hasFamily(family);
}

struct Mapping {
    bool metric = true;
    double sx = 1, sy = 1;
    double ox = 0, oy = 0; // list origin
    QPointF at; // where the origin lands

    QPointF Map(const dl::Point& p) const
    {
        if (metric)
            return { at.x() + (p.x - ox) * sx, at.y() + (oy - p.y) * sy };
        return { at.x() + (p.x - ox), at.y() + (p.y - oy) };
    }
};

QPen MakePen(const dl::Pen& pen, const Mapping& m)
{
    const QColor color(pen.color.r, pen.color.g, pen.color.b);
    const double scale = m.metric ? (m.sx + m.sy) / 2 : 1.0;
    QPen q(color);
    if (pen.width <= 0) {
        q.setWidth(0); // cosmetic: one device pixel
    } else {
        q.setWidthF(std::max(1.0, pen.width * scale));
    }
    // Styles only for thin pens; a wide styled pen draws solid.
    const bool thin = pen.width <= 1;
    if (thin && pen.style == dl::PenStyle::Dot) {
        q.setStyle(Qt::DotLine);
        q.setCapStyle(Qt::FlatCap);
    } else if (thin && pen.style == dl::PenStyle::Dash) {
        q.setStyle(Qt::DashLine);
        q.setCapStyle(Qt::FlatCap);
    } else {
        q.setStyle(Qt::SolidLine);
        q.setCapStyle(m.metric ? Qt::RoundCap : Qt::SquareCap);
        q.setJoinStyle(Qt::RoundJoin);
    }
    return q;
}

// A text item, its top at its point and aligned on it.
void DrawText(QPainter& painter, const Mapping& m, const dl::Item& it, const QFont& font)
{
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF fm(font, painter.device());
    const QString text = QString::fromUtf8(it.text.data(), static_cast<int>(it.text.size()));
    const double width = fm.horizontalAdvance(text);
    QPointF p = m.Map(it.pts[0]);
    if (it.align == dl::Align::Center)
        p.rx() -= width / 2;
    else if (it.align == dl::Align::Right)
        p.rx() -= width;
    p.ry() += fm.ascent();
    painter.drawText(p, text);
}

} // namespace

double DisplayListPainter::PixelsPerUnitX(const QPaintDevice& device)
{
    return device.logicalDpiX() / 254.0;
}

double DisplayListPainter::PixelsPerUnitY(const QPaintDevice& device)
{
    return device.logicalDpiY() / 254.0;
}

QFont DisplayListPainter::MakeFont(const dl::Font& font, double pxPerUnit, const QPaintDevice* device)
{
    QFont q;
    QString family = FamilyFor(font);
    if (!FamilyPresent(family)) {
        if (font.fixedPitch)
            family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
        else
            family = QGuiApplication::font().family();
    }
    q.setFamily(family);
    q.setStyleHint(font.fixedPitch ? QFont::Monospace : QFont::SansSerif);
    q.setFixedPitch(font.fixedPitch);
    q.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
    q.setKerning(false);

    // Qt sizes a font by its em; the list gives the cell height. Start from
    // the em and correct by the measured cell.
    const double target = std::max(1.0, font.height * pxPerUnit);
    int px = std::max(1, static_cast<int>(std::lround(target)));
    q.setPixelSize(px);
    const double cell = device ? QFontMetricsF(q, device).height() : QFontMetricsF(q).height();
    if (cell > 0) {
        px = std::max(1, static_cast<int>(std::lround(px * target / cell)));
        q.setPixelSize(px);
    }
    return q;
}

void DisplayListPainter::Paint(QPainter& painter, const dl::DisplayList& list, QPointF topLeft)
{
    const QPaintDevice* dev = painter.device();
    const double sx = dev ? PixelsPerUnitX(*dev) : 96.0 / 254.0;
    const double sy = dev ? PixelsPerUnitY(*dev) : 96.0 / 254.0;
    Paint(painter, list, sx, sy, topLeft);
}

void DisplayListPainter::Paint(
    QPainter& painter, const dl::DisplayList& list, double pxPerUnitX, double pxPerUnitY, QPointF topLeft)
{
    Mapping m;
    m.metric = list.units == dl::Units::Metric;
    m.sx = pxPerUnitX;
    m.sy = pxPerUnitY;
    m.ox = list.origin.x;
    m.oy = list.origin.y;
    m.at = topLeft;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, m.metric);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    const QFont surfaceFont = painter.font();
    const double fontScale = m.metric ? m.sy : 1.0;
    std::vector<QFont> fonts;
    fonts.reserve(list.fonts.size());
    for (const dl::Font& f : list.fonts)
        fonts.push_back(MakeFont(f, fontScale, painter.device()));
    std::vector<QPen> pens;
    pens.reserve(list.pens.size());
    for (const dl::Pen& p : list.pens)
        pens.push_back(MakePen(p, m));
    const QPen defaultPen = MakePen(dl::Pen {}, m);

    auto penOf = [&](const dl::Item& it) -> const QPen& {
        return it.pen >= 0 && static_cast<size_t>(it.pen) < pens.size() ? pens[static_cast<size_t>(it.pen)]
                                                                        : defaultPen;
    };

    QPolygonF poly;
    for (const dl::Item& it : list.items) {
        switch (it.kind) {
        case dl::Kind::Line:
            if (it.pts.size() >= 2) {
                painter.setPen(penOf(it));
                painter.drawLine(m.Map(it.pts[0]), m.Map(it.pts[1]));
            }
            break;
        case dl::Kind::Polyline:
            if (it.pts.size() >= 2) {
                painter.setPen(penOf(it));
                poly.clear();
                poly.reserve(static_cast<int>(it.pts.size()));
                for (const dl::Point& p : it.pts)
                    poly << m.Map(p);
                painter.setBrush(Qt::NoBrush);
                painter.drawPolyline(poly);
            }
            break;
        case dl::Kind::Rectangle:
            if (it.pts.size() >= 2) {
                painter.setPen(penOf(it));
                painter.setBrush(Qt::white);
                painter.drawRect(QRectF(m.Map(it.pts[0]), m.Map(it.pts[1])).normalized());
                painter.setBrush(Qt::NoBrush);
            }
            break;
        case dl::Kind::Text:
            if (!it.pts.empty() && !it.text.empty())
                DrawText(painter, m, it,
                    it.font >= 0 && static_cast<size_t>(it.font) < fonts.size()
                        ? fonts[static_cast<size_t>(it.font)]
                        : surfaceFont);
            break;
        }
    }
    painter.restore();
}

QtTextMeasure::QtTextMeasure(const QPaintDevice* device, dl::Units units)
    : m_device(device)
{
    if (units == dl::Units::Pixels) {
        m_sx = m_sy = 1.0;
    } else if (device) {
        m_sx = DisplayListPainter::PixelsPerUnitX(*device);
        m_sy = DisplayListPainter::PixelsPerUnitY(*device);
    } else {
        m_sx = m_sy = 96.0 / 254.0;
    }
}

QtTextMeasure::QtTextMeasure(const QPaintDevice* device, double pxPerUnitX, double pxPerUnitY)
    : m_device(device)
    , m_sx(pxPerUnitX)
    , m_sy(pxPerUnitY)
{
}

dl::Size QtTextMeasure::Extent(const dl::Font& font, std::string_view text) const
{
    const QFont q = DisplayListPainter::MakeFont(font, m_sy, m_device);
    const QFontMetricsF fm = m_device ? QFontMetricsF(q, m_device) : QFontMetricsF(q);
    const QString s = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    dl::Size size;
    size.cx = static_cast<int>(std::lround(fm.horizontalAdvance(s) / m_sx));
    size.cy = static_cast<int>(std::lround(fm.height() / m_sy));
    return size;
}
