#include "platform/qt/DialogEinheiten.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QWidget>

DialogEinheiten::DialogEinheiten(const QFont& font)
{
    // The average width over the 52 Latin letters, kept to the fraction of a
    // pixel: rounded to whole pixels it would lose up to a twelfth of the
    // width of a scalable face, and the templates' texts with it.
    const QFontMetricsF fm(font);
    m_breite
        = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    m_hoehe = QFontMetrics(font).height();
    if (!(m_breite >= 1))
        m_breite = 1;
    if (m_hoehe < 1)
        m_hoehe = 1;
}

int DialogEinheiten::X(int einheiten) const
{
    return static_cast<int>(std::lround(einheiten * m_breite / 4.0));
}

int DialogEinheiten::Y(int einheiten) const
{
    return static_cast<int>(std::lround(einheiten * m_hoehe / 8.0));
}

QRect DialogEinheiten::Rechteck(int x, int y, int breite, int hoehe) const
{
    return QRect(QPoint(X(x), Y(y)), QPoint(X(x + breite) - 1, Y(y + hoehe) - 1));
}

QSize DialogEinheiten::Groesse(int breite, int hoehe) const
{
    return QSize(X(breite), Y(hoehe));
}

void DialogEinheiten::Platzieren(QWidget* w, int x, int y, int breite, int hoehe) const
{
    w->setGeometry(Rechteck(x, y, breite, hoehe));
}

void DialogEinheiten::Platzieren(QWidget* w, int x, int y) const
{
    const QSize s = w->sizeHint();
    w->setGeometry(QRect(QPoint(X(x), Y(y)), QSize(s.width(), std::max(s.height(), Y(8)))));
}
