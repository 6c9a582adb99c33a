#pragma once
// A scrolling view whose page is measured in 0.1 mm: the base of the text
// and the graph view. The page is white; subclasses paint it in OnDraw with
// the painter already placed so that the page's top left corner is (0, 0).
#include <QAbstractScrollArea>
#include <QPoint>

#include "platform/DisplayList.h"

class MetrischeScrollAnsicht : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit MetrischeScrollAnsicht(QWidget* parent = nullptr);

    // Page size and line step in 0.1 mm. The page step is what the window
    // shows, as a scroll bar's page always is here.
    void SetScrollSizes(dl::Size gesamt, dl::Size zeile);
    dl::Size ScrollGroesse() const { return m_gesamt; }

    // Device pixels per 0.1 mm on this screen.
    double PixelProEinheitX() const;
    double PixelProEinheitY() const;

    // Top left corner of the visible part, in pixels of the page.
    QPoint ScrollPosition() const;
    void ScrollTo(QPoint pixel);

signals:
    // Right button or the menu key over the view, at this screen point.
    void KontextmenuVerlangt(QPoint globalPos);

protected:
    // topLeft: where the page's (0, 0) lies on the painter; sichtbar: the
    // visible part of the page in 0.1 mm below and right of its top left.
    virtual void OnDraw(QPainter& painter, QPointF topLeft, QRect sichtbar) = 0;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Abgleichen();

    dl::Size m_gesamt { 0, 0 };
    dl::Size m_zeile { 1, 1 };
    double m_sx = 0, m_sy = 0;
};
