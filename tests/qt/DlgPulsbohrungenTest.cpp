#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/qt/DlgPulsbohrungen.h"
#include "support/SkriptMeldungen.h"

class DlgPulsbohrungenTest : public QObject {
    Q_OBJECT

    static QStringList Beschriftungen(const QWidget& w)
    {
        QStringList t;
        for (const QLabel* l : w.findChildren<QLabel*>())
            t << l->text();
        return t;
    }

private slots:
    void TemplateAndStart()
    {
        SkriptMeldungen m;
        DlgPulsbohrungen dlg(m);
        const float a[8] = { 4, 5, 6, 7, 8, 9, 10, 11.123456f };
        dlg.AbstaendeSetzen(a);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Eingabedialog für weitere Pulsbohrungen"));
        const DialogEinheiten& de = dlg.Einheiten();
        QCOMPARE(dlg.size(), de.Groesse(212, 146));
        for (int i = 0; i < 8; ++i) {
            QLineEdit* e = dlg.Feld<QLineEdit>(1052 + i);
            QVERIFY(e);
            QCOMPARE(e->geometry(), de.Rechteck(110, 20 + 15 * i, 40, 14));
        }
        QCOMPARE(dlg.Feld<QLineEdit>(1052)->text(), QStringLiteral("4"));
        QCOMPARE(dlg.Feld<QLineEdit>(1059)->text(), QStringLiteral("11.1235"));
        QCOMPARE(dlg.Feld<QPushButton>(1000)->geometry(), de.Rechteck(155, 40, 50, 14));
        QCOMPARE(dlg.Feld<QPushButton>(2)->text(), QStringLiteral("Abbrechen"));
        const QStringList b = Beschriftungen(dlg);
        QVERIFY(b.contains("Abstand zur 5.Pulsbohrung [m]"));
        QVERIFY(b.contains("Abstand zur 7.Pulsbohrung [m]"));
        QVERIFY(b.contains("Abstand zur 11.Pulsbohrung (m)"));
        QVERIFY(b.contains("Abstände Pulsbohrung - Beobachtungsbohrung"));
        QCOMPARE(QApplication::focusWidget(), dlg.Feld<QWidget>(1052));
        // Tab order: the eight fields, then OK, then Abbrechen.
        QWidget* w = dlg.Feld<QWidget>(1052);
        const int reihe[] = { 1053, 1054, 1055, 1056, 1057, 1058, 1059, 1000, 2 };
        for (int id : reihe) {
            w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), QString::number(id));
        }
        SKRIPT_ERLEDIGT(m);
    }

    void RangeZeroTo20000()
    {
        struct Fall {
            int id;
            const char* text;
            const char* meldung; // null: accepted
        };
        const Fall faelle[] = {
            { 1052, "20000", nullptr },
            { 1052, "0", nullptr },
            { 1052, "20000.1",
                "Bitte geben Sie im Feld \"Abstand zur 4.Pulsbohrung (m)\" einen Wert von 0 bis 20000 ein." },
            { 1053, "-0.5",
                "Bitte geben Sie im Feld \"Abstand zur 5.Pulsbohrung [m]\" einen Wert von 0 bis 20000 ein." },
            { 1059, "1e5",
                "Bitte geben Sie im Feld \"Abstand zur 11.Pulsbohrung (m)\" einen Wert von 0 bis 20000 "
                "ein." },
            { 1056, "acht", "Bitte geben Sie im Feld \"Abstand zur 8.Pulsbohrung (m)\" eine Zahl ein." },
        };
        for (const Fall& f : faelle) {
            SkriptMeldungen m;
            DlgPulsbohrungen dlg(m);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowActive(&dlg));
            QLineEdit* e = dlg.Feld<QLineEdit>(f.id);
            e->setText(QString::fromUtf8(f.text));
            if (f.meldung)
                m.Hinweis(f.meldung);
            QTest::mouseClick(dlg.Feld<QPushButton>(1000), Qt::LeftButton);
            QCOMPARE(dlg.result(), f.meldung ? 0 : int(QDialog::Accepted));
            if (f.meldung)
                QCOMPARE(QApplication::focusWidget(), e);
            SKRIPT_ERLEDIGT(m);
        }
    }

    // Wells 10 and 11 come first in the exchange.
    void ExchangeOrder()
    {
        SkriptMeldungen m;
        DlgPulsbohrungen dlg(m);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.Feld<QLineEdit>(1052)->setText("-1");
        dlg.Feld<QLineEdit>(1058)->setText("-1");
        m.Hinweis(
            "Bitte geben Sie im Feld \"Abstand zur 10.Pulsbohrung (m)\" einen Wert von 0 bis 20000 ein.");
        QTest::mouseClick(dlg.Feld<QPushButton>(1000), Qt::LeftButton);
        SKRIPT_ERLEDIGT(m);
    }

    void EnterDoesNothingCancelKeepsValues()
    {
        SkriptMeldungen m;
        DlgPulsbohrungen dlg(m);
        const float a[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
        dlg.AbstaendeSetzen(a);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QLineEdit* e = dlg.Feld<QLineEdit>(1052);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, "99");
        QTest::keyClick(e, Qt::Key_Return);
        QVERIFY(dlg.isVisible());
        QTest::keyClick(e, Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        float b[8];
        dlg.AbstaendeHolen(b);
        QCOMPARE(b[0], 1.0f);
        SKRIPT_ERLEDIGT(m);
    }
};

QTEST_MAIN(DlgPulsbohrungenTest)
#include "DlgPulsbohrungenTest.moc"
