// The display-list painter: where lines, rectangles and texts land on a
// surface, for metric and pixel lists.
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "platform/DisplayList.h"
#include "platform/qt/DisplayListPainter.h"

namespace {

// 254 dpi: one list unit (0.1 mm) is one pixel.
QImage Flaeche(int w, int h, int dotsPerMeter = 10000)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    img.fill(Qt::white);
    return img;
}

bool Dunkel(QRgb c)
{
    return qGray(c) < 128;
}

// Top and left of the dark pixels inside a box.
QRect DunklerBereich(const QImage& img, QRect box)
{
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (int y = std::max(0, box.top()); y <= std::min(img.height() - 1, box.bottom()); ++y)
        for (int x = std::max(0, box.left()); x <= std::min(img.width() - 1, box.right()); ++x)
            if (Dunkel(img.pixel(x, y))) {
                top = std::min(top, y);
                left = std::min(left, x);
                bottom = std::max(bottom, y);
                right = std::max(right, x);
            }
    if (bottom < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

class ViewPainterTest : public QObject {
    Q_OBJECT
private slots:
    void metricMapsYUpFromOrigin()
    {
        dl::DisplayList list;
        list.units = dl::Units::Metric;
        list.origin = { -100, 50 };
        list.SelectPen({ dl::PenStyle::Solid, 1, { 0, 0, 0 } });
        list.Rectangle({ 0, 0 }, { 200, -100 });
        QImage img = Flaeche(400, 300);
        {
            QPainter p(&img);
            DisplayListPainter::Paint(p, list);
        }
        // The frame's corners lie at (100, 50) and (300, 150) pixels.
        QVERIFY(Dunkel(img.pixel(100, 100)));
        QVERIFY(Dunkel(img.pixel(300, 100)));
        QVERIFY(Dunkel(img.pixel(200, 50)));
        QVERIFY(Dunkel(img.pixel(200, 150)));
        QVERIFY(!Dunkel(img.pixel(200, 100))); // filled white
        QVERIFY(!Dunkel(img.pixel(50, 100)));
    }

    void scaleFollowsDeviceResolution()
    {
        dl::DisplayList list;
        list.SelectPen({ dl::PenStyle::Solid, 0, { 0, 0, 0 } });
        list.Line({ 0, -254 }, { 254, -254 }); // 25.4 mm down: one inch
        QImage img = Flaeche(200, 200, 3780); // 96 dpi
        {
            QPainter p(&img);
            DisplayListPainter::Paint(p, list);
        }
        QVERIFY(Dunkel(img.pixel(50, 96)) || Dunkel(img.pixel(50, 95)));
        QVERIFY(!Dunkel(img.pixel(50, 90)));
        QVERIFY(!Dunkel(img.pixel(120, 96)));
    }

    void penColoursAndWidth()
    {
        dl::DisplayList list;
        list.SelectPen({ dl::PenStyle::Solid, 9, { 255, 0, 0 } });
        list.Line({ 10, -50 }, { 190, -50 });
        list.SelectPen({ dl::PenStyle::Solid, 3, { 0, 0, 255 } });
        list.Line({ 10, -100 }, { 190, -100 });
        QImage img = Flaeche(200, 200);
        {
            QPainter p(&img);
            DisplayListPainter::Paint(p, list);
        }
        QCOMPARE(img.pixel(100, 50), qRgb(255, 0, 0));
        QCOMPARE(img.pixel(100, 46), qRgb(255, 0, 0));
        QCOMPARE(img.pixel(100, 40), qRgb(255, 255, 255));
        QCOMPARE(img.pixel(100, 100), qRgb(0, 0, 255));
        QCOMPARE(img.pixel(100, 104), qRgb(255, 255, 255));
    }

    void thinDottedPenLeavesGapsWideOneIsSolid()
    {
        dl::DisplayList list;
        list.SelectPen({ dl::PenStyle::Dot, 1, { 0, 0, 0 } });
        list.Line({ 0, -20 }, { 200, -20 });
        list.SelectPen({ dl::PenStyle::Dash, 4, { 0, 0, 0 } });
        list.Line({ 0, -60 }, { 200, -60 });
        QImage img = Flaeche(200, 100);
        {
            QPainter p(&img);
            DisplayListPainter::Paint(p, list);
        }
        int hellDuenn = 0, hellBreit = 0;
        for (int x = 10; x < 190; ++x) {
            hellDuenn += !Dunkel(img.pixel(x, 20)) && !Dunkel(img.pixel(x, 19)) ? 1 : 0;
            hellBreit += !Dunkel(img.pixel(x, 60)) ? 1 : 0;
        }
        QVERIFY(hellDuenn > 40);
        QCOMPARE(hellBreit, 0);
    }

    void textTopAndAlignment()
    {
        dl::DisplayList list;
        list.SelectFont({ 60, 700, true, {} });
        list.Text({ 100, -100 }, "WWW", dl::Align::Left);
        list.Text({ 300, -100 }, "WWW", dl::Align::Center);
        list.Text({ 500, -100 }, "WWW", dl::Align::Right);
        QImage img = Flaeche(600, 300);
        {
            QPainter p(&img);
            DisplayListPainter::Paint(p, list);
        }
        QtTextMeasure mass(&img);
        const dl::Size ext = mass.Extent(list.fonts[0], "WWW");
        QVERIFY(ext.cy >= 58 && ext.cy <= 62); // the cell height asked for
        const QRect links = DunklerBereich(img, QRect(0, 0, 200, 300));
        const QRect mitte = DunklerBereich(img, QRect(200, 0, 200, 300));
        const QRect rechts = DunklerBereich(img, QRect(400, 0, 200, 300));
        QVERIFY(!links.isNull() && !mitte.isNull() && !rechts.isNull());
        // Glyphs start a little below the cell's top, never above it.
        QVERIFY(links.top() >= 100 && links.top() < 100 + ext.cy / 3);
        QVERIFY(links.bottom() < 100 + ext.cy);
        QVERIFY(qAbs(links.left() - 100) <= 3);
        QVERIFY(qAbs((mitte.left() + mitte.right()) / 2 - 300) <= 3);
        QVERIFY(qAbs(rechts.right() - 500) <= 3);
    }

    void fixedPitchPrefersLiberationMono()
    {
        const QFont mono = DisplayListPainter::MakeFont({ 55, 800, true, {} }, 1.0, nullptr);
        QCOMPARE(QFontInfo(mono).family(), QStringLiteral("Liberation Mono"));
        QVERIFY(QFontInfo(mono).fixedPitch());
        QVERIFY(QFontInfo(mono).bold());
        const QFont sans = DisplayListPainter::MakeFont({ 45, 400, false, {} }, 1.0, nullptr);
        QCOMPARE(QFontInfo(sans).family(), QStringLiteral("Liberation Sans"));
    }

    void pixelListsOneToOne()
    {
        dl::DisplayList list;
        list.units = dl::Units::Pixels;
        list.SelectPen({ dl::PenStyle::Solid, 1, { 0, 0, 0 } });
        list.Line({ 32, 210 }, { 368, 210 });
        QImage img = Flaeche(401, 301, 3780);
        {
            QPainter p(&img);
            DisplayListPainter::Paint(p, list);
        }
        QVERIFY(Dunkel(img.pixel(32, 210)));
        QVERIFY(Dunkel(img.pixel(367, 210)));
        QVERIFY(!Dunkel(img.pixel(200, 208)));
        QVERIFY(!Dunkel(img.pixel(200, 212)));
        QVERIFY(!Dunkel(img.pixel(20, 210)));
    }

    void emptyPolylineDrawsNothing()
    {
        dl::DisplayList list;
        list.SelectPen({ dl::PenStyle::Solid, 3, { 255, 0, 0 } });
        list.Polyline({});
        list.Polyline({ { 10, -10 } });
        QImage img = Flaeche(50, 50);
        {
            QPainter p(&img);
            DisplayListPainter::Paint(p, list);
        }
        QVERIFY(DunklerBereich(img, img.rect()).isNull());
    }
};

QTEST_MAIN(ViewPainterTest)
#include "ViewPainterTest.moc"
