#include "platform/qt/Fensterplatz.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void OhneSichtbarenBesitzerZentrieren(QWidget& fenster)
{
    const QWidget* besitzer = fenster.parentWidget();
    if (!fenster.isWindow() || besitzer == nullptr || besitzer->window()->isVisible())
        return;
    // Placed by the program itself: leave it there. (Qt's placement over the
    // owner clears the flag again.)
    if (fenster.testAttribute(Qt::WA_Moved))
        return;
    QScreen* schirm = besitzer->window()->screen();
    if (schirm == nullptr)
        schirm = QGuiApplication::primaryScreen();
    if (schirm == nullptr)
        return;
    const QRect frei = schirm->availableGeometry();
    const QSize groesse = fenster.frameGeometry().size();
    const int x = frei.x() + std::max(0, (frei.width() - groesse.width()) / 2);
    const int y = frei.y() + std::max(0, (frei.height() - groesse.height()) / 2);
    fenster.move(x, y);
    // As Qt's own placement does: not a position the program chose, so that
    // the next showing is placed again.
    fenster.setAttribute(Qt::WA_Moved, false);
}
