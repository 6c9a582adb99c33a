// The view "Pulsanalyse" offscreen: nothing before a run; after one the
// analysis, its pages on the screen, printed and exported.
#include <QBuffer>
#include <QDoubleSpinBox>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include "ViewTestDaten.h"
#include "analysis/qt/CPulsanalyse.h"
#include "tests/analysis/Pulsbeispiel.h"

namespace {

// Twenty cycles of 100 m3/day for an hour and an hour off at 100 m.
void Pulstest(CKorvelinDoc& doc)
{
    // Reset first and fill afterwards; the other way round, the reset would discard the example
    // data.
    doc.OnNewDocument();
    // Assigns only the record part of the document; the members that CKorvelinDoc adds to it are
    // left alone.
    static_cast<KorvelinRecord&>(doc) = Beispiel(20, 1, 1, 40);
    doc.m_nAusgabe = 10;
    doc.m_strTitel = "Zwanzig Zyklen";
}

} // namespace

class PulsanalyseViewTest : public QObject {
    Q_OBJECT
private slots:
    void nothingBeforeARun()
    {
        AufgezeichneteMeldungen m;
        CKorvelinDoc doc(m);
        doc.OnNewDocument();
        CPulsanalyse ansicht(doc);
        ansicht.OnInitialUpdate();
        ansicht.resize(600, 400);
        ansicht.grab();
        QVERIFY(!CPulsanalyse::HatLauf(doc));
        QVERIFY(ansicht.Ergebnis() == nullptr);
        std::string fehler;
        QTemporaryDir dir;
        QVERIFY(!PulsanalyseExportieren(doc, (dir.path() + "/a.png").toStdString(), fehler));
        QVERIFY(!fehler.empty());
    }

    void pagesPrintAndExportAfterTheRun()
    {
        AufgezeichneteMeldungen m;
        CKorvelinDoc doc(m);
        Pulstest(doc);
        CPulsanalyse ansicht(doc);
        ansicht.OnInitialUpdate();
        ansicht.resize(800, 600);
        doc.Berechnung();
        doc.UpdateAllViews();
        QVERIFY(m.texte.empty());
        QVERIFY(CPulsanalyse::HatLauf(doc));
        ansicht.grab();
        const analyse::PulsanalyseErgebnis* e = ansicht.Ergebnis();
        QVERIFY(e != nullptr);
        QVERIFY(e->ok);
        QCOMPARE(int(e->pulse.size()), 40);
        QVERIFY(e->simuliert.harmonisch.ok);
        // The page of plots and at least one page of the table.
        QVERIFY(ansicht.ScrollGroesse().cy >= 2 * 2970);

        QTemporaryDir dir;
        const QString pdf = dir.path() + "/druck.pdf";
        {
            QPdfWriter w(pdf);
            QVERIFY(ansicht.Drucken(w));
        }
        QVERIFY(PdfSeiten(pdf) >= 2);

        for (const char* endung : { "png", "svg", "pdf" }) {
            const QString pfad = dir.path() + "/analyse." + endung;
            std::string fehler;
            QVERIFY2(PulsanalyseExportieren(doc, pfad.toStdString(), fehler), fehler.c_str());
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray kopf = f.read(8);
            if (QByteArray(endung) == "png")
                QVERIFY(kopf.startsWith("\x89PNG"));
            else if (QByteArray(endung) == "pdf")
                QVERIFY(kopf.startsWith("%PDF"));
            else
                QVERIFY(kopf.startsWith("<?xml"));
        }
        std::string fehler;
        QVERIFY(!PulsanalyseExportieren(doc, (dir.path() + "/a.gif").toStdString(), fehler));
        QVERIFY(!PulsanalyseExportieren(doc, "/gibt/es/nicht/a.png", fehler));
        QVERIFY(fehler.find("/gibt/es/nicht/a.png") != std::string::npos);
    }

    // The resolution set in the window's bar makes the analysis again with
    // it; the pages hold a page of the pulses of their own (plots, pulses,
    // report).
    void resolutionIsSetInTheWindow()
    {
        AufgezeichneteMeldungen m;
        CKorvelinDoc doc(m);
        Pulstest(doc);
        CPulsanalyse ansicht(doc);
        ansicht.OnInitialUpdate();
        ansicht.resize(800, 600);
        doc.Berechnung();
        doc.UpdateAllViews();
        auto* feld = ansicht.findChild<QDoubleSpinBox*>(QStringLiteral("aufloesung"));
        QVERIFY(feld != nullptr);
        QCOMPARE(feld->value(), 0.0007);
        QCOMPARE(ansicht.Ergebnis()->aufloesung, 0.0007);
        const double vorher = ansicht.Ergebnis()->sicht.relK;
        feld->setValue(0.0035);
        QCOMPARE(ansicht.Aufloesung(), 0.0035);
        const analyse::PulsanalyseErgebnis* e = ansicht.Ergebnis();
        QCOMPARE(e->aufloesung, 0.0035);
        QVERIFY(std::fabs(e->sicht.relK / vorher - 5) < 1e-9);
        QVERIFY(ansicht.ScrollGroesse().cy >= 3 * 2970);
        QVERIFY(m.texte.empty());
    }
};

QTEST_MAIN(PulsanalyseViewTest)
#include "PulsanalyseViewTest.moc"
