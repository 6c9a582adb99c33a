#include "platform/qt/DialogEinheiten.h"

#include <algorithm>

#include <QFontMetrics>
#include <QWidget>

namespace {

// a * b / c rounded to the nearest integer (c > 0).
int MalDurch(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    return static_cast<int>(p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c));
}

} // namespace

DialogEinheiten::DialogEinheiten(const QFont& font)
{
    const QFontMetrics fm(font);
    // The average width over the 52 Latin letters, rounded.
    const int w
        = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_breite = (w / 26 + 1) / 2;
    m_hoehe = fm.height();
    if (m_breite < 1)
        m_breite = 1;
    if (m_hoehe < 1)
        m_hoehe = 1;
}

int DialogEinheiten::X(int einheiten) const
{
    return MalDurch(einheiten, m_breite, 4);
}

int DialogEinheiten::Y(int einheiten) const
{
    return MalDurch(einheiten, m_hoehe, 8);
}

QRect DialogEinheiten::Rechteck(int x, int y, int breite, int hoehe) const
{
    return QRect(X(x), Y(y), X(breite), Y(hoehe));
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
