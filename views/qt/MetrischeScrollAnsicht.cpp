#include "views/qt/MetrischeScrollAnsicht.h"

#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "platform/qt/DisplayListPainter.h"

MetrischeScrollAnsicht::MetrischeScrollAnsicht(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
}

double MetrischeScrollAnsicht::PixelProEinheitX() const
{
    return DisplayListPainter::PixelsPerUnitX(*viewport());
}

double MetrischeScrollAnsicht::PixelProEinheitY() const
{
    return DisplayListPainter::PixelsPerUnitY(*viewport());
}

void MetrischeScrollAnsicht::SetScrollSizes(dl::Size gesamt, dl::Size zeile)
{
    m_gesamt = gesamt;
    m_zeile = zeile;
    Abgleichen();
    viewport()->update();
}

void MetrischeScrollAnsicht::Abgleichen()
{
    const double sx = PixelProEinheitX(), sy = PixelProEinheitY();
    m_sx = sx;
    m_sy = sy;
    const int breite = static_cast<int>(std::ceil(m_gesamt.cx * sx));
    const int hoehe = static_cast<int>(std::ceil(m_gesamt.cy * sy));
    const QSize vp = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, breite - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, hoehe - vp.height()));
    horizontalScrollBar()->setPageStep(std::max(1, vp.width()));
    verticalScrollBar()->setPageStep(std::max(1, vp.height()));
    horizontalScrollBar()->setSingleStep(std::max(1, static_cast<int>(std::lround(m_zeile.cx * sx))));
    verticalScrollBar()->setSingleStep(std::max(1, static_cast<int>(std::lround(m_zeile.cy * sy))));
}

QPoint MetrischeScrollAnsicht::ScrollPosition() const
{
    return { horizontalScrollBar()->value(), verticalScrollBar()->value() };
}

void MetrischeScrollAnsicht::ScrollTo(QPoint pixel)
{
    horizontalScrollBar()->setValue(pixel.x());
    verticalScrollBar()->setValue(pixel.y());
}

void MetrischeScrollAnsicht::paintEvent(QPaintEvent* event)
{
    const double sx = PixelProEinheitX(), sy = PixelProEinheitY();
    // The window may have moved to a screen of another resolution; the page
    // keeps its size in millimetres.
    if (sx != m_sx || sy != m_sy)
        Abgleichen();
    QPainter p(viewport());
    p.fillRect(event->rect(), Qt::white);
    const QPoint pos = ScrollPosition();
    const QSize vp = viewport()->size();
    const QRect sichtbar(static_cast<int>(std::floor(pos.x() / sx)),
        static_cast<int>(std::floor(pos.y() / sy)), static_cast<int>(std::ceil(vp.width() / sx)) + 1,
        static_cast<int>(std::ceil(vp.height() / sy)) + 1);
    OnDraw(p, QPointF(-pos.x(), -pos.y()), sichtbar);
}

void MetrischeScrollAnsicht::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Abgleichen();
}

void MetrischeScrollAnsicht::contextMenuEvent(QContextMenuEvent* event)
{
    emit KontextmenuVerlangt(event->globalPos());
    event->accept();
}
