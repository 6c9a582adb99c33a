// A run through the window's LaufAusfuehrung: a long run shows the progress
// dialog and can be cancelled (input as confirmed, document modified, the
// previous report and graph kept), the window goes on meanwhile, a short run
// shows no dialog.
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CKorvelinDoc.h"
#include "platform/qt/QtLaufAusfuehrung.h"
#include "support/ScriptedInputDialog.h"
#include "support/SkriptMeldungen.h"
#include "support/ZaehlendeAnsicht.h"

namespace {

// The input dialog: confirms with a new end time.
// One pulse well in a rectangle of four faults: 77 wells.
void Rechteck(CKorvelinDoc& doc)
{
    doc.Standardwerte();
    doc.m_fPermeabilitaet = 100;
    doc.m_fMaechtigkeit = 10;
    doc.m_fStartdruck = 200;
    doc.m_fZeitschritt = 0.1f;
    doc.m_fEndzeit = 10;
    doc.m_nAusgabe = 10;
    doc.m_nBohrungen = 1;
    doc.m_fAbstand[0] = 120;
    doc.m_nStoerungen = 4;
    const float mess[] = { 100, 150, 200, 150 }, puls[] = { 196, 78, 104, 222 };
    std::copy(std::begin(mess), std::end(mess), doc.m_fAbstandMess);
    std::copy(std::begin(puls), std::end(puls), doc.m_fAbstandPuls);
    doc.m_arrRatenZeit = { "1 20 100", "1 0 200", "1 20 300", "1 0 400" };
}

} // namespace

class LaufTest : public QObject {
    Q_OBJECT
private slots:
    void longRunShowsTheDialogAndCancelKeepsTheOldResults()
    {
        SkriptMeldungen meldungen;
        CKorvelinDoc doc(meldungen);
        Rechteck(doc);
        doc.Berechnung(); // the previous run
        const TextLines bericht = doc.m_arrErgebnis;
        const std::vector<float> druck(std::begin(doc.m_fY), std::end(doc.m_fY));
        const int punkte = doc.m_MaxWerte;
        doc.SetModifiedFlag(false);
        ZaehlendeAnsicht ansicht;
        doc.AddView(&ansicht);

        QtLaufAusfuehrung lauf;
        // OK with ten million steps of 200 rate changes in 17 wells: far
        // beyond a quarter of a second, however fast the kernel gets.
        ScriptedInputDialog eingabe([](DlgInputDaten& d) {
            d.m_fEndzeit = 1e6f;
            d.m_arrRatenZeit.clear();
            for (int i = 1; i <= 100; ++i) {
                d.m_arrRatenZeit.push_back("1 20 " + std::to_string(2 * i - 1));
                d.m_arrRatenZeit.push_back("1 0 " + std::to_string(2 * i));
            }
            return true;
        });
        doc.SetInputDialog(&eingabe);
        doc.SetLaufAusfuehrung(&lauf);

        // Meanwhile the window's own timers run; once the dialog shows, its
        // button cancels the run.
        int ticks = 0, ticksVorDialog = -1, wert = 0;
        bool gesehen = false;
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, [&] {
            ++ticks;
            QProgressDialog* d = lauf.Dialog();
            if (d != nullptr && d->isVisible() && !gesehen) {
                gesehen = true;
                ticksVorDialog = ticks;
                QCOMPARE(d->windowTitle(), QStringLiteral("Korvelin"));
                QPushButton* knopf = d->findChild<QPushButton*>();
                QVERIFY(knopf != nullptr);
                QCOMPARE(knopf->text(), QStringLiteral("Abbrechen"));
                QTest::qWait(300); // the progress bar moves
                wert = d->value();
                QTest::mouseClick(knopf, Qt::LeftButton);
            }
        });
        takt.start(10);
        QElapsedTimer uhr;
        uhr.start();
        doc.OnDataChange();
        takt.stop();

        QVERIFY(gesehen);
        QVERIFY(ticksVorDialog > 5); // the event loop went on before the dialog
        QVERIFY(wert > 0);
        QVERIFY(uhr.elapsed() < 20000);
        QCOMPARE(doc.m_fEndzeit, 1e6f); // the input as confirmed
        QVERIFY(doc.IsModified());
        QVERIFY(doc.m_arrErgebnis == bericht); // nothing of the cancelled run
        QVERIFY(std::equal(druck.begin(), druck.end(), std::begin(doc.m_fY)));
        QCOMPARE(doc.m_MaxWerte, punkte);
        QCOMPARE(ansicht.updates, 0);
        QVERIFY(lauf.Dialog() == nullptr);
        doc.RemoveView(&ansicht);
        SKRIPT_ERLEDIGT(meldungen);
    }

    void shortRunShowsNoDialog()
    {
        SkriptMeldungen meldungen;
        CKorvelinDoc doc(meldungen);
        Rechteck(doc);
        doc.m_nAusgabe = 1;
        ZaehlendeAnsicht ansicht;
        doc.AddView(&ansicht);
        QtLaufAusfuehrung lauf;
        ScriptedInputDialog eingabe([](DlgInputDaten& d) {
            d.m_fEndzeit = 20;
            return true;
        });
        doc.SetInputDialog(&eingabe);
        doc.SetLaufAusfuehrung(&lauf);

        bool gesehen = false;
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, [&] { gesehen = gesehen || lauf.Dialog() != nullptr; });
        takt.start(5);
        doc.OnDataChange();
        takt.stop();

        QVERIFY(!gesehen);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(qobject_cast<QProgressDialog*>(w) == nullptr || !w->isVisible());
        QCOMPARE(ansicht.updates, 1);
        QVERIFY(doc.m_arrErgebnis.size() > 200);
        QCOMPARE(
            doc.m_arrErgebnis.at(doc.m_arrErgebnis.size() - 4), std::string("    BERECHNUNG ABGESCHLOSSEN"));
        doc.RemoveView(&ansicht);
        SKRIPT_ERLEDIGT(meldungen);
    }

    void messagesOfTheRunComeAfterItInTheirOrder()
    {
        SkriptMeldungen meldungen;
        CKorvelinDoc doc(meldungen);
        Rechteck(doc);
        doc.m_nStoerungen = 0;
        doc.m_nBohrungen = 2; // the schedule names one well
        doc.m_fAbstand[1] = 50;
        doc.m_fStartdruck = 1;
        doc.m_fDrucktrend = -1; // the pressure falls below 0 after an hour
        QtLaufAusfuehrung lauf;
        ScriptedInputDialog eingabe([](DlgInputDaten& d) {
            d.m_fEndzeit = 50;
            return true;
        });
        doc.SetInputDialog(&eingabe);
        doc.SetLaufAusfuehrung(&lauf);
        meldungen
            .Hinweis("Die Anzahl der vorgegebenen Pulsbohrungen von 2 ist größer\nals die Bohrungsanzahl im "
                     "Raten-Zeit-Schema von 1.\nEs werden 1 Bohrungen berechnet!")
            .Hinweis("ABBRUCH!! DER DRUCK WIRD NEGATIV");
        doc.OnDataChange();
        QCOMPARE(
            doc.m_arrErgebnis.at(doc.m_arrErgebnis.size() - 4), std::string("    BERECHNUNG ABGESCHLOSSEN"));
        QCOMPARE(doc.m_nBohrungen, 2);
        SKRIPT_ERLEDIGT(meldungen);
    }
};

QTEST_MAIN(LaufTest)
#include "LaufTest.moc"
