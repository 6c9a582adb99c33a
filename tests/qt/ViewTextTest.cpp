// The text view: screen lines, the scrollable page, printed page counts in
// both orientations, the print dialog and the print preview.
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include "ViewTestDaten.h"
#include "platform/qt/DisplayListPainter.h"
#include "support/Anzeigeliste.h"
#include "views/Berichtsseiten.h"
#include "views/qt/CKorvelinView.h"

namespace {

void A4(QPagedPaintDevice& geraet, QPageLayout::Orientation lage)
{
    geraet.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), lage, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
}

} // namespace

class ViewTextTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_meldungen.texte.clear();
        QVERIFY(m_dir.isValid());
    }

    void printedPageCounts_data()
    {
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<bool>("quer");
        QTest::addColumn<int>("seiten");
        QTest::newRow("empty report") << 0 << false << 1;
        QTest::newRow("59 portrait") << 59 << false << 1;
        QTest::newRow("60 portrait") << 60 << false << 2;
        QTest::newRow("40 landscape") << 40 << true << 1;
        QTest::newRow("41 landscape") << 41 << true << 2;
        QTest::newRow("200 landscape") << 200 << true << 5;
    }
    void printedPageCounts()
    {
        QFETCH(int, zeilen);
        QFETCH(bool, quer);
        QFETCH(int, seiten);
        CKorvelinDoc doc(m_meldungen);
        BerichtEintragen(doc, zeilen);
        CKorvelinView view(doc);
        view.OnInitialUpdate();
        const QString pfad = m_dir.filePath(QStringLiteral("bericht.pdf"));
        {
            QPdfWriter pdf(pfad);
            A4(pdf, quer ? QPageLayout::Landscape : QPageLayout::Portrait);
            QCOMPARE(view.Drucken(pdf), seiten);
        }
        QCOMPARE(PdfSeiten(pfad), seiten);
        QCOMPARE(view.m_nSeitenzahl, seiten);
        QCOMPARE(view.m_nSeite, seiten);
        QCOMPARE(view.m_rectDruck.width() > view.m_rectDruck.height(), quer);
        QVERIFY(m_meldungen.texte.empty());
    }

    void printerInPdfModeThroughTheDialogPath()
    {
        CKorvelinDoc doc(m_meldungen);
        BerichtEintragen(doc, 100);
        CKorvelinView view(doc);
        const QString pfad = m_dir.filePath(QStringLiteral("drucker.pdf"));
        int geschaetzt = 0;
        view.druckDialog = [&](QPrinter& p, int seiten) {
            geschaetzt = seiten;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pfad);
            p.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        view.OnFilePrint();
        QCOMPARE(geschaetzt, 2); // first estimate with 59 lines a page
        QCOMPARE(PdfSeiten(pfad), 3); // landscape: 40 a page, all of them printed
    }

    void cancelledDialogPrintsNothing()
    {
        CKorvelinDoc doc(m_meldungen);
        BerichtEintragen(doc, 10);
        CKorvelinView view(doc);
        const QString pfad = m_dir.filePath(QStringLiteral("nie.pdf"));
        view.druckDialog = [&](QPrinter& p, int) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pfad);
            return false;
        };
        view.OnFilePrint();
        QVERIFY(!QFile::exists(pfad));
    }

    void pageRangeFromTheDialog()
    {
        CKorvelinDoc doc(m_meldungen);
        BerichtEintragen(doc, 300);
        CKorvelinView view(doc);
        const QString pfad = m_dir.filePath(QStringLiteral("bereich.pdf"));
        view.druckDialog = [&](QPrinter& p, int) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pfad);
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(2, 3);
            return true;
        };
        view.OnFilePrint();
        QCOMPARE(PdfSeiten(pfad), 2);
    }

    void previewShowsThePrintedPages()
    {
        CKorvelinDoc doc(m_meldungen);
        BerichtEintragen(doc, 120);
        CKorvelinView view(doc);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
        QPrintPreviewWidget vorschau(&printer);
        connect(&vorschau, &QPrintPreviewWidget::paintRequested, &view,
            [&view](QPrinter* p) { view.Drucken(*p); });
        vorschau.updatePreview();
        QCOMPARE(vorschau.pageCount(), 3);
        printer.setPageOrientation(QPageLayout::Landscape);
        vorschau.updatePreview();
        QCOMPARE(vorschau.pageCount(), 3); // 120 lines, 40 a page
        BerichtEintragen(doc, 121);
        vorschau.updatePreview();
        QCOMPARE(vorschau.pageCount(), 4);
    }

    void screenFontAndLinePositions()
    {
        CKorvelinDoc doc(m_meldungen);
        BerichtEintragen(doc, 5);
        CKorvelinView view(doc);
        view.resize(600, 400);
        view.OnInitialUpdate();
        const dl::DisplayList l = view.BildschirmListe();
        const auto t = Elemente(l, dl::Kind::Text);
        QCOMPARE(t.size(), size_t(5));
        QCOMPARE(*l.FontOf(*t[0]), Berichtsseiten::BildschirmSchrift());
        const QtTextMeasure mass(view.viewport());
        const dl::Size w = mass.Extent(Berichtsseiten::BildschirmSchrift(), "W");
        QVERIFY2(w.cy >= 53 && w.cy <= 57, qPrintable(QString::number(w.cy)));
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(t[i]->pts[0].x, w.cx);
            QCOMPARE(t[i]->pts[0].y, -i * w.cy);
            QCOMPARE(t[i]->text, doc.m_arrErgebnis.at(static_cast<size_t>(i)));
        }
        // The page is 450 mm x 1100 mm for a short report.
        QCOMPARE(view.ScrollGroesse().cx, 4500);
        QCOMPARE(view.ScrollGroesse().cy, 11000);
    }

    void emptyReportShowsNothing()
    {
        CKorvelinDoc doc(m_meldungen);
        CKorvelinView view(doc);
        view.resize(400, 300);
        view.OnInitialUpdate();
        QVERIFY(Elemente(view.BildschirmListe(), dl::Kind::Text).empty());
        const QImage bild = view.viewport()->grab().toImage();
        for (int y = 0; y < bild.height(); y += 3)
            for (int x = 0; x < bild.width(); x += 3)
                QCOMPARE(bild.pixelColor(x, y), QColor(Qt::white));
    }

    void millionLinesScrollToTheLastOneBuildingOnlyWhatShows()
    {
        CKorvelinDoc doc(m_meldungen);
        BerichtEintragen(doc, 1000000);
        CKorvelinView view(doc);
        view.resize(800, 600);
        view.show();
        view.OnInitialUpdate();
        QScrollBar* v = view.verticalScrollBar();
        // Every line can be reached: the page grows with the report.
        const QtTextMeasure mass(view.viewport());
        const int h = mass.Extent(Berichtsseiten::BildschirmSchrift(), "W").cy;
        QCOMPARE(view.ScrollGroesse().cy, 1000001 * h);
        v->setValue(v->maximum());
        const dl::DisplayList liste = view.BildschirmListe();
        const auto t = Elemente(liste, dl::Kind::Text);
        QVERIFY(!t.empty());
        QVERIFY(t.size() < 60);
        QCOMPARE(t.back()->text, doc.m_arrErgebnis.at(999999));
        // And it paints there.
        const QImage bild = view.viewport()->grab().toImage();
        int dunkel = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                dunkel += qGray(bild.pixel(x, y)) < 128 ? 1 : 0;
        QVERIFY(dunkel > 100);
    }

    void updateAfterANewReportGrowsThePage()
    {
        CKorvelinDoc doc(m_meldungen);
        CKorvelinView view(doc);
        view.OnInitialUpdate();
        QCOMPARE(view.ScrollGroesse().cy, 11000);
        BerichtEintragen(doc, 5000);
        doc.UpdateAllViews();
        QVERIFY(view.ScrollGroesse().cy > 11000 * 10);
    }

    void scrollPositionKeptWhileHidden()
    {
        CKorvelinDoc doc(m_meldungen);
        BerichtEintragen(doc, 1000);
        CKorvelinView view(doc);
        view.resize(500, 400);
        view.show();
        view.OnInitialUpdate();
        view.verticalScrollBar()->setValue(1234);
        view.hide();
        doc.UpdateAllViews();
        view.show();
        QCOMPARE(view.verticalScrollBar()->value(), 1234);
    }

private:
    AufgezeichneteMeldungen m_meldungen;
    QTemporaryDir m_dir;
};

QTEST_MAIN(ViewTextTest)
#include "ViewTextTest.moc"
