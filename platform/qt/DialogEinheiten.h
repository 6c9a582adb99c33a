#pragma once
// Dialog units: a quarter of the dialog font's average character width
// horizontally, an eighth of its height vertically, so that a dialog laid out
// in these units grows with its font.
#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

class DialogEinheiten {
public:
    explicit DialogEinheiten(const QFont& font);

    // Pixels per four horizontal and per eight vertical units.
    double Basisbreite() const { return m_breite; }
    int Basishoehe() const { return m_hoehe; }

    int X(int einheiten) const;
    int Y(int einheiten) const;
    // Left and top edges at X(x), Y(y); right and bottom edges at
    // X(x + breite), Y(y + hoehe), so that controls that meet in units meet
    // in pixels too.
    QRect Rechteck(int x, int y, int breite, int hoehe) const;
    QSize Groesse(int breite, int hoehe) const;

    // Places the widget at the rectangle given in dialog units.
    void Platzieren(QWidget* w, int x, int y, int breite, int hoehe) const;
    // Places the widget at a position in dialog units with the size its
    // contents need (labels of a template that gives no size).
    void Platzieren(QWidget* w, int x, int y) const;

private:
    double m_breite;
    int m_hoehe;
};
