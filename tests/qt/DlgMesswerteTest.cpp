#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/qt/DlgMesswerte.h"
#include "support/SkriptMeldungen.h"

class DlgMesswerteTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    std::string Datei(const QByteArray& inhalt)
    {
        const QString pfad = m_dir.filePath("messung.TXT");
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(inhalt);
        return pfad.toStdString();
    }

    static QStringList Zeilen(const DlgMesswerte& d)
    {
        QStringList z;
        for (int i = 0; i < d.m_lbMesswerte->count(); ++i)
            z << d.m_lbMesswerte->item(i)->text();
        return z;
    }

private slots:
    void TemplateAndStart()
    {
        SkriptMeldungen m;
        DlgMesswerte dlg(m);
        dlg.m_arrMesswerte = { "     1.000              100.000  " };
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Dialogfeld zum Einlesen von Druckmeßwerten"));
        const DialogEinheiten& de = dlg.Einheiten();
        QCOMPARE(dlg.size(), de.Groesse(212, 111));
        QCOMPARE(dlg.m_lbMesswerte->objectName(), QStringLiteral("1034"));
        QCOMPARE(dlg.m_lbMesswerte->geometry(), de.Rechteck(10, 45, 130, 60));
        QCOMPARE(dlg.Feld<QPushButton>(1049)->text(), QStringLiteral("Meßwertdatei öffnen"));
        QCOMPARE(dlg.Feld<QPushButton>(1050)->text(), QStringLiteral("Messwerte löschen"));
        QCOMPARE(dlg.Feld<QPushButton>(1050)->geometry(), de.Rechteck(90, 5, 65, 14));
        QCOMPARE(dlg.Feld<QLabel>(1039)->geometry(), de.Rechteck(10, 25, 100, 8));
        QCOMPARE(Zeilen(dlg), QStringList { "     1.000              100.000  " });
        // Lines 2 pixels higher than the font's.
        QCOMPARE(dlg.m_lbMesswerte->visualItemRect(dlg.m_lbMesswerte->item(0)).height(),
            dlg.m_lbMesswerte->fontMetrics().height() + 2);
        QWidget* w = dlg.Feld<QWidget>(1034);
        for (int id : { 1000, 2, 1049, 1050 }) {
            w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), QString::number(id));
        }
        SKRIPT_ERLEDIGT(m);
    }

    void ReadingAFileReplacesTheList()
    {
        SkriptMeldungen m;
        DlgMesswerte dlg(m);
        dlg.m_arrMesswerte = { "alt" };
        const std::string pfad = Datei("Zeit Druck\r\n0 100\r\n1.23456 100\r\n\r\n3 102\r\n");
        QVERIFY(!pfad.empty());
        dlg.m_dateiWaehlen = [&] { return pfad; };
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // A blank line is passed over, the lines after it read; the list
        // shows the lines formatted, the dialog keeps them with every digit.
        m.Hinweis(pfad + " wird geöffnet");
        QTest::mouseClick(dlg.Feld<QPushButton>(1049), Qt::LeftButton);
        QCOMPARE(Zeilen(dlg),
            (QStringList { "     0.000              100.000  ", "     1.235              100.000  ",
                "     3.000              102.000  " }));
        QCOMPARE(dlg.Feld<QLabel>(1039)->text(), QStringLiteral("3 Zeilen wurden eingelesen"));
        QTest::mouseClick(dlg.Feld<QPushButton>(1000), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_arrMesswerte, (std::vector<std::string> { "0 100", "1.23456 100", "3 102" }));
        SKRIPT_ERLEDIGT(m);
    }

    void CancelledFileChoiceChangesNothing()
    {
        SkriptMeldungen m;
        DlgMesswerte dlg(m);
        dlg.m_arrMesswerte = { "alt" };
        dlg.m_dateiWaehlen = [] { return std::string(); };
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QTest::mouseClick(dlg.Feld<QPushButton>(1049), Qt::LeftButton);
        QCOMPARE(Zeilen(dlg), QStringList { "alt" });
        SKRIPT_ERLEDIGT(m);
    }

    void MissingFileEmptiesTheList()
    {
        SkriptMeldungen m;
        DlgMesswerte dlg(m);
        dlg.m_arrMesswerte = { "alt" };
        const std::string pfad = m_dir.filePath("fehlt.TXT").toStdString();
        dlg.m_dateiWaehlen = [&] { return pfad; };
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        m.Hinweis(pfad + " wird geöffnet");
        QTest::mouseClick(dlg.Feld<QPushButton>(1049), Qt::LeftButton);
        QCOMPARE(dlg.m_lbMesswerte->count(), 0);
        QCOMPARE(dlg.Feld<QLabel>(1039)->text(), QStringLiteral("0 Zeilen wurden eingelesen"));
        QVERIFY(!QFile::exists(QString::fromStdString(pfad)));
        // Cancel: the caller keeps its own lines (it copies only on OK).
        QTest::mouseClick(dlg.Feld<QPushButton>(2), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        SKRIPT_ERLEDIGT(m);
    }

    void ClearingAndEnter()
    {
        SkriptMeldungen m;
        DlgMesswerte dlg(m);
        dlg.m_arrMesswerte = { "a", "b" };
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QTest::mouseClick(dlg.Feld<QPushButton>(1050), Qt::LeftButton);
        QCOMPARE(dlg.m_lbMesswerte->count(), 0);
        QCOMPARE(dlg.Feld<QLabel>(1039)->text(), QStringLiteral(" "));
        QVERIFY(dlg.m_arrMesswerte.empty());
        dlg.m_lbMesswerte->setFocus();
        QTest::keyClick(dlg.m_lbMesswerte, Qt::Key_Return);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), 0);
        SKRIPT_ERLEDIGT(m);
    }
};

QTEST_MAIN(DlgMesswerteTest)
#include "DlgMesswerteTest.moc"
