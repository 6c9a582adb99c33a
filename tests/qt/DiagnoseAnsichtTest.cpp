// The view "Diagnose" and its pictures: made from the last run, nothing
// before one, PNG/SVG/PDF through the display-list painter, a failed write
// keeps nothing half-written.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "core/CKorvelinDoc.h"
#include "diagnose/DiagnoseSeite.h"
#include "diagnose/qt/CDiagnose.h"
#include "support/SkriptMeldungen.h"
#include "support/Testdaten.h"

class DiagnoseAnsichtTest : public QObject {
    Q_OBJECT
private slots:
    void viewFollowsTheRun()
    {
        SkriptMeldungen m;
        CKorvelinDoc doc(m);
        doc.OnNewDocument();
        Rechenbeispiel(doc);
        doc.m_fEndzeit = 30;
        doc.m_arrMesswerte = { "1 99", "2 98.9", "4 98.7", "12 98.8", "20 99" };
        CDiagnose ansicht(doc);
        ansicht.resize(600, 800);
        ansicht.OnInitialUpdate();
        QVERIFY(ansicht.Ergebnis() == nullptr);
        doc.Berechnung();
        ansicht.OnUpdate();
        const Diagnose* d = ansicht.Ergebnis();
        QVERIFY(d != nullptr);
        QVERIFY(d->ok);
        // One well producing from 0 on: a constant rate, every reading.
        QCOMPARE(d->beginn, 0.0);
        QCOMPARE(d->aenderungen, size_t { 1 });
        QCOMPARE(d->gemessen.dt.size(), size_t { 5 });
        QImage bild(ansicht.viewport()->size(), QImage::Format_RGB32);
        ansicht.viewport()->render(&bild);

        QTemporaryDir dir;
        for (const char* e : { "png", "svg", "pdf" }) {
            const std::string pfad = dir.filePath(QStringLiteral("d.") + e).toStdString();
            std::string fehler;
            QVERIFY2(DiagnoseExportieren(*d, doc.m_strTitel, pfad, fehler), fehler.c_str());
            QFile f(QString::fromStdString(pfad));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray kopf = f.read(8);
            if (std::string(e) == "png") {
                QImage png(QString::fromStdString(pfad));
                QCOMPARE(png.width(), int(std::ceil(diagnose::kSeitenBreite * 96 / 254.0)));
            } else if (std::string(e) == "svg") {
                QVERIFY(QSvgRenderer(QString::fromStdString(pfad)).isValid());
            } else {
                QCOMPARE(kopf.left(5), QByteArray("%PDF-"));
            }
        }
        std::string fehler;
        QVERIFY(!DiagnoseExportieren(*d, "", dir.filePath("fehlt/d.png").toStdString(), fehler));
        QVERIFY2(fehler.find("kann nicht geschrieben werden") != std::string::npos, fehler.c_str());
        QVERIFY(!DiagnoseExportieren(*d, "", dir.filePath("d.bmp").toStdString(), fehler));
        QPdfWriter pdf(dir.filePath("p.pdf"));
        QVERIFY(ansicht.Drucken(pdf));
        SKRIPT_ERLEDIGT(m);
    }

    // The period is chosen in the window's bar: the first of the example's
    // changes, then back to the last ("letzte").
    void periodIsChosenInTheWindow()
    {
        SkriptMeldungen m;
        CKorvelinDoc doc(m);
        doc.OnNewDocument();
        Rechenbeispiel(doc);
        doc.m_arrRatenZeit = { "    1           100             10", "    1             0             20" };
        doc.m_fEndzeit = 30;
        CDiagnose ansicht(doc);
        ansicht.resize(600, 800);
        ansicht.OnInitialUpdate();
        doc.Berechnung();
        ansicht.OnUpdate();
        QCOMPARE(ansicht.Ergebnis()->periode, 2);
        auto* feld = ansicht.findChild<QSpinBox*>(QStringLiteral("periode"));
        QVERIFY(feld != nullptr);
        feld->setValue(1);
        const Diagnose* d = ansicht.Ergebnis();
        QVERIFY(d->ok);
        QCOMPARE(d->periode, 1);
        QCOMPARE(d->beginn, 0.0);
        QCOMPARE(d->ende, 10.0);
        feld->setValue(0);
        QCOMPARE(ansicht.Ergebnis()->periode, 2);
        SKRIPT_ERLEDIGT(m);
    }
};

QTEST_MAIN(DiagnoseAnsichtTest)
#include "DiagnoseAnsichtTest.moc"
