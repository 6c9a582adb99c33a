// The graph view: rescaling on new results, the magnifier and its checked
// state, one-page printing in the page's orientation and the screen frame
// after printing, kept state.
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "ViewTestDaten.h"
#include "views/qt/CGrafik.h"
#include "views/qt/Druckausgabe.h"

namespace {

struct Seitengroesse {
    int breite, hoehe;
};

Seitengroesse SeitengroesseVon(const CGrafik& g)
{
    return { g.Seite().breite, g.Seite().hoehe };
}

bool operator==(Seitengroesse a, Seitengroesse b)
{
    return a.breite == b.breite && a.hoehe == b.hoehe;
}

} // namespace

namespace QTest {
template <> char* toString(const Seitengroesse& r)
{
    return qstrdup(QByteArray::number(r.breite) + " x " + QByteArray::number(r.hoehe));
}
} // namespace QTest

class GrafikViewTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void createdAfterARunFirstPaintRescales()
    {
        CKorvelinDoc doc(m_meldungen);
        ErgebnisEintragen(doc);
        CGrafik g(doc);
        g.resize(700, 500);
        g.OnInitialUpdate();
        QCOMPARE(g.m_bBerechnet, 0);
        QCOMPARE(doc.m_bNeueWerte, 1);
        g.viewport()->grab();
        QCOMPARE(g.m_bBerechnet, 1);
        QCOMPARE(doc.m_bNeueWerte, 0);
        QCOMPARE(g.Seite().skala.xmax, 50.0);
        QCOMPARE(SeitengroesseVon(g), (Seitengroesse { 1300, 750 }));

        // A second paint without new results draws without rescaling.
        doc.m_fX[50] = 80;
        g.viewport()->grab();
        QCOMPARE(g.Seite().skala.xmax, 50.0);
        // New results: the next paint takes them.
        doc.m_bNeueWerte = 1;
        doc.UpdateAllViews();
        g.viewport()->grab();
        QCOMPARE(g.Seite().skala.xmax, 80.0);
        QCOMPARE(doc.m_bNeueWerte, 0);
    }

    void emptyUntilScaled()
    {
        CKorvelinDoc doc(m_meldungen);
        CGrafik g(doc);
        g.resize(400, 300);
        g.OnInitialUpdate();
        const QImage bild = g.viewport()->grab().toImage();
        for (int y = 0; y < bild.height(); y += 2)
            for (int x = 0; x < bild.width(); x += 2)
                QCOMPARE(bild.pixelColor(x, y), QColor(Qt::white));
        QVERIFY(g.BildschirmListe().items.empty());
    }

    void magnifierTogglesFrameAndCheckedState()
    {
        CKorvelinDoc doc(m_meldungen);
        ErgebnisEintragen(doc);
        CGrafik g(doc);
        g.OnInitialUpdate();
        QSignalSpy spy(&g, &CGrafik::GrafiklupeGeaendert);
        QVERIFY(!g.OnUpdateGrafiklupe());
        g.OnGrafiklupe();
        QCOMPARE(SeitengroesseVon(g), (Seitengroesse { 1950, 1125 }));
        QVERIFY(g.OnUpdateGrafiklupe());
        QVERIFY(g.IstGrafiklupeAn());
        QCOMPARE(g.m_bBerechnet, 1);
        // The page reaches the magnified frame's right axis.
        QVERIFY(g.ScrollGroesse().cx >= 400 + 1950 + 300);
        g.OnGrafiklupe();
        QCOMPARE(SeitengroesseVon(g), (Seitengroesse { 1300, 750 }));
        QVERIFY(!g.OnUpdateGrafiklupe());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
    }

    void magnifierBeforeAnyResult()
    {
        CKorvelinDoc doc(m_meldungen);
        CGrafik g(doc);
        g.OnInitialUpdate();
        g.OnGrafiklupe();
        QCOMPARE(g.m_bBerechnet, 1);
        const GrafikSkala& s = g.Seite().skala;
        QVERIFY(s.xmax > s.xmin);
        QVERIFY(s.ymax > s.ymin);
        QVERIFY(s.y1max > s.y1min);
        g.resize(500, 400);
        g.viewport()->grab(); // paints the empty axes without dividing by zero
        QVERIFY(!g.BildschirmListe().items.empty());
    }

    void printedFrameFollowsThePageOrientation_data()
    {
        QTest::addColumn<QSizeF>("seite");
        QTest::addColumn<bool>("lupe");
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("hoehe");
        QTest::newRow("A4 portrait") << QSizeF(210, 297) << false << 1300 << 2100;
        QTest::newRow("A4 landscape") << QSizeF(297, 210) << false << 2200 << 1300;
        QTest::newRow("square") << QSizeF(250, 250) << false << 2200 << 1300;
        QTest::newRow("magnifier on, portrait") << QSizeF(210, 297) << true << 1300 << 2100;
    }
    void printedFrameFollowsThePageOrientation()
    {
        QFETCH(QSizeF, seite);
        QFETCH(bool, lupe);
        QFETCH(int, breite);
        QFETCH(int, hoehe);
        CKorvelinDoc doc(m_meldungen);
        ErgebnisEintragen(doc);
        CGrafik g(doc);
        g.OnInitialUpdate();
        if (lupe)
            g.OnGrafiklupe();
        const Seitengroesse bildschirm = SeitengroesseVon(g);

        const QString pfad = m_dir.filePath(QStringLiteral("grafik.pdf"));
        QPdfWriter pdf(pfad);
        pdf.setPageLayout(QPageLayout(QPageSize(seite, QPageSize::Millimeter), QPageLayout::Portrait,
            QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
        QPrinter printer;
        g.druckDialog = [](QPrinter&) { return true; };
        QVERIFY(g.OnPreparePrinting(printer));
        QCOMPARE(g.Seite().m_bPrint, 1);
        {
            QPainter p(&pdf);
            g.OnPrint(p, pdf);
            QCOMPARE(SeitengroesseVon(g), (Seitengroesse { breite, hoehe }));
            QCOMPARE(g.Seite().m_bHochformat, seite.height() > seite.width() ? 1 : 0);
            QCOMPARE(g.m_rectDruck.width(), qRound((seite.width() - 10) * 10));
        }
        g.OnEndPrinting();
        QCOMPARE(g.Seite().m_bPrint, 0);
        QCOMPARE(g.Seite().m_bHochformat, 1);
        QCOMPARE(SeitengroesseVon(g), bildschirm);
        QCOMPARE(PdfSeiten(pfad), 1);
    }

    void print_onePageThenScreenAgain()
    {
        CKorvelinDoc doc(m_meldungen);
        ErgebnisEintragen(doc);
        CGrafik g(doc);
        g.OnInitialUpdate();
        g.OnGrafiklupe();
        const QString pfad = m_dir.filePath(QStringLiteral("eins.pdf"));
        {
            QPdfWriter pdf(pfad);
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
            QVERIFY(g.Drucken(pdf));
        }
        QCOMPARE(PdfSeiten(pfad), 1);
        QCOMPARE(SeitengroesseVon(g), (Seitengroesse { 1950, 1125 }));
        QCOMPARE(g.Seite().m_bPrint, 0);
    }

    void printDialogCancelled()
    {
        CKorvelinDoc doc(m_meldungen);
        ErgebnisEintragen(doc);
        CGrafik g(doc);
        g.OnInitialUpdate();
        g.OnGrafiklupe();
        g.druckDialog = [](QPrinter&) { return false; };
        g.OnFilePrint();
        QCOMPARE(g.Seite().m_bPrint, 0);
        QCOMPARE(SeitengroesseVon(g), (Seitengroesse { 1950, 1125 }));
    }

    void printThroughTheDialogPathToAPdfPrinter()
    {
        CKorvelinDoc doc(m_meldungen);
        ErgebnisEintragen(doc);
        CGrafik g(doc);
        g.OnInitialUpdate();
        const QString pfad = m_dir.filePath(QStringLiteral("dialog.pdf"));
        g.druckDialog = [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pfad);
            return true;
        };
        g.OnFilePrint();
        QCOMPARE(PdfSeiten(pfad), 1);
        QCOMPARE(SeitengroesseVon(g), (Seitengroesse { 1300, 750 }));
        QCOMPARE(g.m_bBerechnet, 1); // the new results were taken on the printed page
        QCOMPARE(doc.m_bNeueWerte, 0);
    }

    void previewHasOnePageInEitherOrientation()
    {
        CKorvelinDoc doc(m_meldungen);
        ErgebnisEintragen(doc);
        CGrafik g(doc);
        g.OnInitialUpdate();
        QPrinter printer(QPrinter::HighResolution);
        g.druckDialog = [](QPrinter&) { return true; };
        QVERIFY(g.OnPreparePrinting(printer));
        QPrintPreviewWidget vorschau(&printer);
        Seitengroesse gedruckt { 0, 0 };
        connect(&vorschau, &QPrintPreviewWidget::paintRequested, &g, [&](QPrinter* p) {
            QPainter painter(p);
            g.OnPrint(painter, *p);
            gedruckt = SeitengroesseVon(g);
        });
        vorschau.updatePreview();
        QCOMPARE(vorschau.pageCount(), 1);
        QCOMPARE(gedruckt, (Seitengroesse { 1300, 2100 }));
        printer.setPageOrientation(QPageLayout::Landscape);
        vorschau.updatePreview();
        QCOMPARE(vorschau.pageCount(), 1);
        QCOMPARE(gedruckt, (Seitengroesse { 2200, 1300 }));
        g.OnEndPrinting();
        QCOMPARE(SeitengroesseVon(g), (Seitengroesse { 1300, 750 }));
    }

    void screenPaintMatchesTheList()
    {
        CKorvelinDoc doc(m_meldungen);
        ErgebnisEintragen(doc, 2);
        CGrafik g(doc);
        g.resize(1200, 900);
        g.show();
        g.OnInitialUpdate();
        const dl::DisplayList l = g.BildschirmListe();
        const QImage bild = g.viewport()->grab().toImage();
        const double sx = g.PixelProEinheitX(), sy = g.PixelProEinheitY();
        auto px = [&](dl::Point p) {
            return QPoint(qRound((p.x - l.origin.x) * sx), qRound((l.origin.y - p.y) * sy));
        };
        // Frame corners are black.
        const dl::Item& rahmen = l.items.front();
        QCOMPARE(rahmen.kind, dl::Kind::Rectangle);
        for (dl::Point ecke :
            { rahmen.pts[0], rahmen.pts[1], dl::Point { rahmen.pts[0].x, rahmen.pts[1].y } }) {
            const QPoint q = px(ecke);
            QVERIFY2(qGray(bild.pixel(q)) < 100, qPrintable(QStringLiteral("%1,%2").arg(q.x()).arg(q.y())));
        }
        // The rate-2 curve (green, 20 m3/day) halfway along.
        const dl::Point mitte { 650, g.Seite().m_ptRate2[25].y };
        const QColor c = bild.pixelColor(px(mitte));
        QVERIFY2(c.green() > 150 && c.red() < 100 && c.blue() < 100, qPrintable(c.name()));
    }

    // The document line of the one- and two-well examples, under their own
    // path and under one too long for the page, on the screen and on a
    // printed page of either orientation.
    void documentLineOnScreenAndPrinted_data()
    {
        QTest::addColumn<QString>("beispiel");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<int>("ausgabe"); // 0 screen, 1 portrait page, 2 landscape page
        const QString lang = QStringLiteral("/") + QString(40, QLatin1Char('x'))
            + QStringLiteral("/Auswertung ") + QString(120, QLatin1Char('y'))
            + QStringLiteral("/pulstest.kor");
        const char* const ausgaben[] = { "screen", "portrait", "landscape" };
        for (const char* beispiel : { "eine_bohrung.kor", "zwei_bohrungen_stoerungen.kor" })
            for (int a = 0; a < 3; ++a) {
                QTest::addRow("%s, %s", beispiel, ausgaben[a]) << beispiel << QString() << a;
                QTest::addRow("%s, %s, long path", beispiel, ausgaben[a]) << beispiel << lang << a;
            }
    }
    void documentLineOnScreenAndPrinted()
    {
        QFETCH(QString, beispiel);
        QFETCH(QString, pfad);
        QFETCH(int, ausgabe);
        constexpr double dpi = 150;
        int links = 0;
        auto seite = [&](bool mitPfad, QImage& bild) {
            CKorvelinDoc doc(m_meldungen);
            QVERIFY(BeispielRechnen(doc, beispiel.toStdString()));
            if (!mitPfad)
                doc.SetPathName("");
            else if (!pfad.isEmpty())
                doc.SetPathName(pfad.toStdString());
            CGrafik g(doc);
            if (ausgabe == 0) {
                g.resize(1200, 1000);
                g.show();
                g.OnInitialUpdate();
                bild = g.viewport()->grab().toImage();
                links = qRound(400 * g.PixelProEinheitX());
                return;
            }
            g.OnInitialUpdate();
            QPdfWriter pdf(m_dir.filePath(QStringLiteral("seite.pdf")));
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                ausgabe == 1 ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF(5, 5, 5, 5),
                QPageLayout::Millimeter));
            QPrinter printer;
            g.druckDialog = [](QPrinter&) { return true; };
            QVERIFY(g.OnPreparePrinting(printer));
            const QRect bereich = Druckbereich(pdf);
            bild = QImage(qCeil(bereich.width() * dpi / 254), qCeil(bereich.height() * dpi / 254),
                QImage::Format_RGB32);
            bild.setDotsPerMeterX(qRound(dpi / 0.0254));
            bild.setDotsPerMeterY(qRound(dpi / 0.0254));
            bild.fill(Qt::white);
            {
                QPainter p(&bild);
                g.OnPrint(p, pdf);
            }
            g.OnEndPrinting();
            links = qRound(400 * dpi / 254);
        };
        QImage mit, ohne;
        seite(true, mit);
        seite(false, ohne);
        const QString fehler = DokumentzeileFehler(mit, ohne, links, qCeil(dpi / 25.4));
        if (!fehler.isEmpty())
            mit.save(m_dir.filePath(QStringLiteral("fehler.png")));
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
    }

    void stateKeptWhileHiddenAndInitialUpdateClearsScaled()
    {
        CKorvelinDoc doc(m_meldungen);
        ErgebnisEintragen(doc);
        CGrafik g(doc);
        g.resize(300, 200);
        g.show();
        g.OnInitialUpdate();
        g.OnGrafiklupe();
        g.verticalScrollBar()->setValue(77);
        g.horizontalScrollBar()->setValue(55);
        g.hide();
        ErgebnisEintragen(doc);
        doc.UpdateAllViews();
        g.show();
        QVERIFY(g.IstGrafiklupeAn());
        QCOMPARE(g.verticalScrollBar()->value(), 77);
        QCOMPARE(g.horizontalScrollBar()->value(), 55);
        QCOMPARE(SeitengroesseVon(g), (Seitengroesse { 1950, 1125 }));
        // A file opened: initial update again; nothing shown until new results.
        doc.m_bNeueWerte = 0;
        g.OnInitialUpdate();
        QCOMPARE(g.m_bBerechnet, 0);
        QVERIFY(g.IstGrafiklupeAn());
        QVERIFY(g.BildschirmListe().items.empty());
    }

private:
    AufgezeichneteMeldungen m_meldungen;
    QTemporaryDir m_dir;
};

QTEST_MAIN(GrafikViewTest)
#include "GrafikViewTest.moc"
