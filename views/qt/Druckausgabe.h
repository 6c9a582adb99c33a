#pragma once
// Printed pages of the two views on any paged device (a printer, the print
// preview's printer, a PDF writer), shared by the views and the exports.
#include <QImage>
#include <QRect>
#include <functional>
#include <string>

#include "platform/DisplayList.h"

class QPagedPaintDevice;
class QPainter;
class TextLines;
class GrafikSeite;
struct KorvelinRecord;

// The printable area of the device's page in 0.1 mm: (0, 0, width, height).
QRect Druckbereich(const QPagedPaintDevice& geraet);

// One printed report page (seite from 1, L lines) on an open painter.
void BerichtSeiteDrucken(
    QPainter& painter, const TextLines& zeilen, const std::string& pfad, int seite, int L, QRect bereich);
// Pages von to bis (0: from the first, to the last) of a document of `seiten`
// pages, one call of seiteDrucken per page on one painter. Returns the number
// of pages printed; 0 when the device cannot be opened.
int SeitenDrucken(QPagedPaintDevice& geraet, int seiten, int von, int bis,
    const std::function<void(QPainter&, int)>& seiteDrucken);
// The report from page von to page bis (0: from the first, to the last).
// The lines per page follow the page's orientation when printing begins.
// Returns the number of pages printed; 0 when the device cannot be opened.
int BerichtDrucken(
    QPagedPaintDevice& geraet, const TextLines& zeilen, const std::string& pfad, int von = 0, int bis = 0);

// The screen page of a graph: the surface that holds frame, axes and legend.
dl::Size GrafikFlaeche(const GrafikSeite& seite);

// The graph page as a picture at the screen frame size (the flags of `seite`
// decide the frame); the list is the one the picture was painted from.
struct GrafikBildErgebnis {
    QImage bild;
    dl::DisplayList liste;
    double pixelProEinheit = 0;
};
GrafikBildErgebnis GrafikBild(
    GrafikSeite& seite, const KorvelinRecord& doc, const std::string& pfad, double dpi = 192);
