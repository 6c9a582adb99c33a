// Pictures and PDFs without a window: the graph as PNG, SVG and one printed
// page, the report as printed pages; refused paths. Runs on a plain
// QGuiApplication, as the batch program does.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "ViewTestDaten.h"
#include "views/GrafikSeite.h"
#include "views/qt/Druckausgabe.h"
#include "views/qt/Export.h"

class ExportTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void pngMatchesTheListItCameFrom()
    {
        CKorvelinDoc doc(m_meldungen);
        ErgebnisEintragen(doc);
        doc.SetPathName("/tmp/probe.kor");
        const QString pfad = m_dir.filePath(QStringLiteral("grafik.png"));
        std::string fehler;
        QVERIFY2(GrafikExportieren(doc, pfad.toStdString(), fehler), fehler.c_str());
        QImage bild(pfad);
        QVERIFY(!bild.isNull());

        // The same page, scaled and drawn for the screen frame.
        GrafikSeite seite;
        seite.OnGraf(doc);
        const GrafikBildErgebnis erwartet = GrafikBild(seite, doc, doc.GetPathName());
        QCOMPARE(bild.size(), erwartet.bild.size());
        const dl::DisplayList& l = erwartet.liste;
        const double s = erwartet.pixelProEinheit;
        auto px = [&](dl::Point p) {
            return QPoint(qRound((p.x - l.origin.x) * s), qRound((l.origin.y - p.y) * s));
        };

        // Frame: 1300 x 750 at 40 mm from the left and 30 mm from the top.
        const dl::Item& rahmen = l.items.front();
        QCOMPARE(rahmen.kind, dl::Kind::Rectangle);
        QCOMPARE(rahmen.pts[1], (dl::Point { 1300, -750 }));
        // The pressure curve runs from the top left to the bottom right
        // corner; the other two show the frame pen.
        for (dl::Point ecke : { dl::Point { 1300, 0 }, dl::Point { 0, -750 } }) {
            const QPoint q = px(ecke);
            QVERIFY2(qGray(bild.pixel(q)) < 80, qPrintable(QStringLiteral("%1,%2").arg(q.x()).arg(q.y())));
        }
        for (dl::Point ecke : { dl::Point { 0, 0 }, dl::Point { 1300, -750 } })
            QVERIFY(bild.pixelColor(px(ecke)) != QColor(Qt::white));
        QCOMPARE(px({ 0, 0 }), QPoint(qRound(400 * s), qRound(300 * s)));
        // Inside the frame, away from grid and curves: white.
        QCOMPARE(bild.pixelColor(px({ 130, -30 })), QColor(Qt::white));

        // Pressure curve (red) and rate-1 curve (blue) at points between
        // grid lines.
        const dl::Point druck = seite.m_ptDruck[15];
        const dl::Point rate = seite.m_ptRate1[15];
        const QColor rot = bild.pixelColor(px(druck));
        const QColor blau = bild.pixelColor(px(rate));
        QVERIFY2(rot.red() > 200 && rot.green() < 80 && rot.blue() < 80, qPrintable(rot.name()));
        QVERIFY2(blau.blue() > 200 && blau.red() < 80 && blau.green() < 80, qPrintable(blau.name()));
        // One pulse well: no green anywhere.
        for (int y = 0; y < bild.height(); y += 2)
            for (int x = 0; x < bild.width(); x += 2) {
                const QColor c = bild.pixelColor(x, y);
                QVERIFY(!(c.green() > 150 && c.red() < 100 && c.blue() < 100));
            }
    }

    void svgAtTheScreenFrameSize()
    {
        CKorvelinDoc doc(m_meldungen);
        ErgebnisEintragen(doc, 2);
        const QString pfad = m_dir.filePath(QStringLiteral("grafik.svg"));
        std::string fehler;
        QVERIFY2(GrafikExportieren(doc, pfad.toStdString(), fehler), fehler.c_str());
        QSvgRenderer svg(pfad);
        QVERIFY(svg.isValid());
        GrafikSeite seite;
        const dl::Size f = GrafikFlaeche(seite); // 2100 x 1400 at 96 dpi
        const QSize px(qCeil(f.cx * 96 / 254.0), qCeil(f.cy * 96 / 254.0));
        QCOMPARE(svg.viewBox(), QRect(QPoint(0, 0), px));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        const QByteArray text = datei.readAll();
        QVERIFY(text.contains("Rate 2.Bohrung (m3/Tag)"));
        QVERIFY(text.contains("#00ff00"));
    }

    void pdfGraphIsOnePrintedPage()
    {
        CKorvelinDoc doc(m_meldungen);
        ErgebnisEintragen(doc);
        const QString pfad = m_dir.filePath(QStringLiteral("grafik.pdf"));
        std::string fehler;
        QVERIFY2(GrafikExportieren(doc, pfad.toStdString(), fehler), fehler.c_str());
        QCOMPARE(PdfSeiten(pfad), 1);
        QCOMPARE(doc.m_bNeueWerte, 1); // the document is only read
    }

    // The document line of the one- and two-well examples, under their own
    // path and under one too long for the page, in each exported format:
    // the PNG as written, the SVG and the PDF as their renderers draw them.
    void documentLineInEveryExport_data()
    {
        QTest::addColumn<QString>("beispiel");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("format");
        const QString lang = QStringLiteral("/") + QString(40, QLatin1Char('x'))
            + QStringLiteral("/Auswertung ") + QString(120, QLatin1Char('y'))
            + QStringLiteral("/pulstest.kor");
        for (const char* beispiel : { "eine_bohrung.kor", "zwei_bohrungen_stoerungen.kor" })
            for (const char* format : { "png", "svg", "pdf" }) {
                QTest::addRow("%s, %s", beispiel, format) << beispiel << QString() << format;
                QTest::addRow("%s, %s, long path", beispiel, format) << beispiel << lang << format;
            }
    }
    void documentLineInEveryExport()
    {
        QFETCH(QString, beispiel);
        QFETCH(QString, pfad);
        QFETCH(QString, format);
        // The PDF's page as poppler draws it, at 100 dpi.
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (format == QLatin1String("pdf"))
            QVERIFY2(!pdftoppm.isEmpty(), "pdftoppm (poppler-utils) is needed to look at the PDF");
        auto seite = [&](bool mitPfad, QImage& bild) {
            CKorvelinDoc doc(m_meldungen);
            QVERIFY(BeispielRechnen(doc, beispiel.toStdString()));
            if (!mitPfad)
                doc.SetPathName("");
            else if (!pfad.isEmpty())
                doc.SetPathName(pfad.toStdString());
            const QString datei = m_dir.filePath(QStringLiteral("seite%1.%2").arg(int(mitPfad)).arg(format));
            std::string fehler;
            QVERIFY2(GrafikExportieren(doc, datei.toStdString(), fehler), fehler.c_str());
            if (format == QLatin1String("png")) {
                bild = QImage(datei);
            } else if (format == QLatin1String("svg")) {
                QSvgRenderer svg(datei);
                QVERIFY(svg.isValid());
                // Drawn at the size of its view box, the pixels it was made in.
                bild = QImage(svg.viewBox().size(), QImage::Format_RGB32);
                bild.fill(Qt::white);
                QPainter p(&bild);
                svg.render(&p);
            } else {
                const QString raster = m_dir.filePath(QStringLiteral("raster%1").arg(int(mitPfad)));
                QCOMPARE(QProcess::execute(pdftoppm,
                             { QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                 QStringLiteral("-singlefile"), datei, raster }),
                    0);
                bild = QImage(raster + QStringLiteral(".png"));
            }
        };
        QImage mit, ohne;
        seite(true, mit);
        seite(false, ohne);
        // The frame's left edge: 40 mm into the page, and the PDF's page has
        // a margin of 5 mm.
        const double dpi = format == QLatin1String("png") ? 192 : format == QLatin1String("svg") ? 96 : 100;
        const double vorne = format == QLatin1String("pdf") ? 450 : 400;
        const QString fehler = DokumentzeileFehler(mit, ohne, qRound(vorne * dpi / 254), qCeil(dpi / 25.4));
        if (!fehler.isEmpty())
            mit.save(m_dir.filePath(QStringLiteral("fehler.png")));
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }

    void reportPdfPages_data()
    {
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<int>("seiten");
        QTest::newRow("empty") << 0 << 1;
        QTest::newRow("59") << 59 << 1;
        QTest::newRow("60") << 60 << 2;
        QTest::newRow("1000") << 1000 << 17;
    }
    void reportPdfPages()
    {
        QFETCH(int, zeilen);
        QFETCH(int, seiten);
        CKorvelinDoc doc(m_meldungen);
        BerichtEintragen(doc, zeilen);
        const QString pfad = m_dir.filePath(QStringLiteral("bericht.pdf"));
        std::string fehler;
        QVERIFY2(BerichtPdfExportieren(doc, pfad.toStdString(), fehler), fehler.c_str());
        QCOMPARE(PdfSeiten(pfad), seiten);
    }

    void refusedPathsNameTheFile()
    {
        CKorvelinDoc doc(m_meldungen);
        ErgebnisEintragen(doc);
        std::string fehler;
        const std::string falsch = m_dir.filePath(QStringLiteral("grafik.bmp")).toStdString();
        QVERIFY(!GrafikExportieren(doc, falsch, fehler));
        QVERIFY2(fehler.find(falsch) != std::string::npos, fehler.c_str());
        QVERIFY(!QFile::exists(QString::fromStdString(falsch)));

        const std::string fehlt = "/nonexistent-dir/sub/grafik.png";
        fehler.clear();
        QVERIFY(!GrafikExportieren(doc, fehlt, fehler));
        QVERIFY2(fehler.find(fehlt) != std::string::npos, fehler.c_str());
        fehler.clear();
        QVERIFY(!BerichtPdfExportieren(doc, "/nonexistent-dir/bericht.pdf", fehler));
        QVERIFY2(fehler.find("/nonexistent-dir/bericht.pdf") != std::string::npos, fehler.c_str());
    }

    void existingFileIsReplacedWhole()
    {
        CKorvelinDoc doc(m_meldungen);
        ErgebnisEintragen(doc);
        const QString pfad = m_dir.filePath(QStringLiteral("alt.png"));
        {
            QFile alt(pfad);
            QVERIFY(alt.open(QIODevice::WriteOnly));
            alt.write("alter Inhalt");
        }
        std::string fehler;
        QVERIFY2(GrafikExportieren(doc, pfad.toStdString(), fehler), fehler.c_str());
        QVERIFY(!QImage(pfad).isNull());
    }

private:
    AufgezeichneteMeldungen m_meldungen;
    QTemporaryDir m_dir;
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ExportTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "ExportTest.moc"
