#include "views/qt/Druckausgabe.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/TextLines.h"
#include "platform/qt/DisplayListPainter.h"
#include "views/Berichtsseiten.h"
#include "views/GrafikSeite.h"

QRect Druckbereich(const QPagedPaintDevice& geraet)
{
    const QRectF mm = geraet.pageLayout().paintRect(QPageLayout::Millimeter);
    return QRect(0, 0, static_cast<int>(std::lround(mm.width() * 10)),
        static_cast<int>(std::lround(mm.height() * 10)));
}

void BerichtSeiteDrucken(
    QPainter& painter, const TextLines& zeilen, const std::string& pfad, int seite, int L, QRect bereich)
{
    const QtTextMeasure mass(painter.device());
    const dl::DisplayList liste
        = Berichtsseiten::Druckseite(zeilen, pfad, seite, L, { bereich.width(), bereich.height() }, mass);
    DisplayListPainter::Paint(painter, liste);
}

int SeitenDrucken(QPagedPaintDevice& geraet, int seiten, int von, int bis,
    const std::function<void(QPainter&, int)>& seiteDrucken)
{
    const int erste = std::max(1, von);
    const int letzte = bis > 0 ? std::min(bis, seiten) : seiten;
    if (erste > letzte)
        return 0;
    QPainter p;
    if (!p.begin(&geraet))
        return 0;
    int gedruckt = 0;
    for (int s = erste; s <= letzte; ++s) {
        if (gedruckt > 0 && !geraet.newPage())
            break;
        seiteDrucken(p, s);
        ++gedruckt;
    }
    p.end();
    return gedruckt;
}

int BerichtDrucken(
    QPagedPaintDevice& geraet, const TextLines& zeilen, const std::string& pfad, int von, int bis)
{
    const QRect bereich = Druckbereich(geraet);
    const int L = Berichtsseiten::ZeilenProSeite(bereich.width(), bereich.height());
    const int seiten = Berichtsseiten::Seitenzahl(zeilen.size(), L);
    return SeitenDrucken(geraet, seiten, von, bis,
        [&](QPainter& p, int s) { BerichtSeiteDrucken(p, zeilen, pfad, s, L, bereich); });
}

dl::Size GrafikFlaeche(const GrafikSeite& seite)
{
    // Left of the frame: 40 mm for the pressure labels; right of it room for
    // the rate labels and title; below it the legend rows and the document
    // line under them, with room for its descenders.
    return { -GrafikSeite::kSeitenursprung.x + seite.breite + 400,
        GrafikSeite::kSeitenursprung.y + seite.hoehe + 350 };
}

GrafikBildErgebnis GrafikBild(
    GrafikSeite& seite, const KorvelinRecord& doc, const std::string& pfad, double dpi)
{
    GrafikBildErgebnis e;
    e.pixelProEinheit = dpi / 254.0;
    const dl::Size flaeche = GrafikFlaeche(seite);
    const int w = static_cast<int>(std::ceil(flaeche.cx * e.pixelProEinheit));
    const int h = static_cast<int>(std::ceil(flaeche.cy * e.pixelProEinheit));
    e.bild = QImage(w, h, QImage::Format_RGB32);
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    e.bild.setDotsPerMeterX(dpm);
    e.bild.setDotsPerMeterY(dpm);
    e.bild.fill(Qt::white);
    const QtTextMeasure mass(&e.bild, e.pixelProEinheit, e.pixelProEinheit);
    e.liste = seite.draw(doc, pfad, mass, flaeche);
    QPainter p(&e.bild);
    DisplayListPainter::Paint(p, e.liste, e.pixelProEinheit, e.pixelProEinheit, {});
    p.end();
    return e;
}
