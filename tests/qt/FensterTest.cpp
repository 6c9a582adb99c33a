// Windows as the window system shows them: captions as the program gives
// them, and a dialog whose owner is not on the screen in the middle of the
// screen.
#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

#include "app/Anwendungsname.h"
#include "app/CMainFrame.h"
#include "core/CKorvelinDoc.h"
#include "dialogs/qt/DlgInput.h"
#include "dialogs/qt/DlgPulsbohrungen.h"
#include "dialogs/qt/QtInputDialog.h"
#include "faults/qt/DlgStoerung.h"
#include "support/SkriptMeldungen.h"
#include "support/Testdaten.h"

class FensterTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { AnwendungBenennen(); }

    void CaptionsStayAsGiven()
    {
        // Qt appends a display name, once one is set, to every window title
        // that does not end with it. None is set: the display name follows
        // the application name.
        const QString name = QCoreApplication::applicationName();
        QCOMPARE(name, QStringLiteral("Korvelin"));
        QCoreApplication::setApplicationName(QStringLiteral("Probe"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Probe"));
        QCoreApplication::setApplicationName(name);

        SkriptMeldungen m;
        DlgStoerung stoerung(m);
        QCOMPARE(stoerung.windowTitle(), QStringLiteral("Abstände zu den Störungen"));
        DlgPulsbohrungen pulsbohrungen(m);
        QCOMPARE(pulsbohrungen.windowTitle(), QStringLiteral("Eingabedialog für weitere Pulsbohrungen"));
        CKorvelinDoc doc(m);
        doc.OnNewDocument();
        CMainFrame frame(doc);
        QVERIFY(frame.OnCreate());
        frame.TitelAktualisieren();
        QCOMPARE(frame.windowTitle(), QStringLiteral("Unbenannt - Korvelin"));
    }

    // The input dialog of a document opened at start-up, before the main
    // window shows, and a dialog over a shown owner.
    void DialogWithoutAVisibleOwnerIsCentredOnTheScreen_data()
    {
        QTest::addColumn<bool>("besitzerSichtbar");
        QTest::newRow("owner not shown") << false;
        QTest::newRow("owner shown") << true;
    }
    void DialogWithoutAVisibleOwnerIsCentredOnTheScreen()
    {
        QFETCH(bool, besitzerSichtbar);
        QMainWindow besitzer;
        besitzer.setGeometry(40, 30, 700, 540);
        if (besitzerSichtbar) {
            besitzer.show();
            QVERIFY(QTest::qWaitForWindowExposed(&besitzer));
        }
        SkriptMeldungen m;
        QtInputDialog eingabe(m, &besitzer);
        QRect gezeigt;
        eingabe.m_zeigen = [&](DlgInput& dlg) {
            dlg.show();
            if (QTest::qWaitForWindowExposed(&dlg))
                gezeigt = dlg.frameGeometry();
            dlg.reject();
            return dlg.result();
        };
        DlgInputDaten daten;
        GueltigeEingabe(daten);
        QVERIFY(!eingabe.DoModal(daten));
        QVERIFY(!gezeigt.isEmpty());
        const QRect frei = besitzer.screen()->availableGeometry();
        QVERIFY2(frei.contains(gezeigt), "the dialog lies within the screen");
        const QPoint mitte = besitzerSichtbar ? besitzer.frameGeometry().center() : frei.center();
        QVERIFY2((gezeigt.center() - mitte).manhattanLength() <= 2,
            qPrintable(QStringLiteral("centre %1,%2, expected %3,%4")
                           .arg(gezeigt.center().x())
                           .arg(gezeigt.center().y())
                           .arg(mitte.x())
                           .arg(mitte.y())));
    }
};

QTEST_MAIN(FensterTest)
#include "FensterTest.moc"
