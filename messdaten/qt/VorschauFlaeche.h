#pragma once
// The import's preview plot: its display list scaled to the widget.
#include <QPainter>
#include <QWidget>

#include "messdaten/VorschauGrafik.h"
#include "platform/qt/DisplayListPainter.h"

class VorschauFlaeche : public QWidget {
public:
    explicit VorschauFlaeche(QWidget* parent)
        : QWidget(parent)
    {
        setMinimumSize(480, 210);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    dl::DisplayList liste;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const double sx = width() / double(kVorschauBreite), sy = height() / double(kVorschauHoehe);
        DisplayListPainter::Paint(p, liste, sx, sy, {});
    }
};
