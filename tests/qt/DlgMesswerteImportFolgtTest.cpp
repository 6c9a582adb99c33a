// The import dialog keeps up: a change of the header lines or the separator
// splits the preview anew (also when it comes through the pause timer), the
// column names are those of the header line chosen, the test start and the
// value's unit and decimal comma are suggested from the rows, and the file
// dialogs open in the remembered or the document's folder.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "dialogs/qt/DlgMesswerte.h"
#include "messdaten/qt/DlgMesswerteImport.h"
#include "support/SkriptMeldungen.h"

namespace {

// Two header lines: the station, then the names with their units.
const char* kZweiKoepfe = "Messstelle B3 Druckaufnehmer 2\n"
                          "Date/Time;Pressure [kPa];Temp\n"
                          "01.03.2024 07:00:00;1013,25;20,1\n"
                          "01.03.2024 07:20:00;1013,50;20,1\n"
                          "01.03.2024 07:40:00;1013,75;20,2\n";

std::string Datei(const QTemporaryDir& dir, const char* name, const std::string& inhalt)
{
    const std::string pfad = dir.filePath(name).toStdString();
    std::ofstream(pfad, std::ios::binary) << inhalt;
    return pfad;
}

} // namespace

class DlgMesswerteImportFolgtTest : public QObject {
    Q_OBJECT
private slots:
    void headerLinesAndSeparatorSplitAnew()
    {
        QTemporaryDir dir;
        SkriptMeldungen m;
        DlgMesswerteImport d(m, false);
        QVERIFY(d.DateiLaden(Datei(dir, "g.csv", kZweiKoepfe)));
        // One header line: the second header line is the first row, and the
        // test start comes from the first row with a date-time.
        QCOMPARE(d.m_tabelle->rowCount(), 4);
        QCOMPARE(d.m_teststart->text(), QStringLiteral("01.03.2024 07:00:00"));
        QCOMPARE(d.m_dezimalkomma->isChecked(), true);

        // Two header lines, through the pause timer as a user's change comes.
        d.m_kopfzeilen->setValue(2);
        QTRY_COMPARE(d.m_tabelle->rowCount(), 3);
        QCOMPARE(d.m_tabelle->columnCount(), 3);
        QCOMPARE(d.m_tabelle->item(0, 1)->text(), QStringLiteral("1013,25"));
        QCOMPARE(d.m_wertspalte->itemText(1), QStringLiteral("2 – Pressure [kPa]"));
        QCOMPARE(d.m_zeitspalte->itemText(0), QStringLiteral("1 – Date/Time"));
        QCOMPARE(d.m_tabelle->horizontalHeaderItem(1)->text(), QStringLiteral("2 Pressure [kPa]"));
        // The unit of the value column, offered as the choice.
        d.m_wertspalte->setCurrentIndex(1);
        d.m_kopfzeilen->setValue(1);
        QTRY_COMPARE(d.m_tabelle->rowCount(), 4);
        d.m_kopfzeilen->setValue(2);
        QTRY_COMPARE(d.m_tabelle->rowCount(), 3);
        QCOMPARE(d.m_einheit->currentText(), QStringLiteral("Druck in kPa"));
        // The user may choose otherwise; the preview follows.
        d.m_einheit->setCurrentIndex(d.m_einheit->findText(QStringLiteral("Druck in bar")));
        d.Vorschau();
        QCOMPARE(d.m_einheit->currentText(), QStringLiteral("Druck in bar"));

        // Another separator: blanks split the date from the time.
        d.m_trenner->setCurrentIndex(d.m_trenner->findData(3));
        QTRY_COMPARE(d.m_tabelle->item(0, 0)->text(), QStringLiteral("01.03.2024"));
        QCOMPARE(d.m_tabelle->item(0, 1)->text(), QStringLiteral("07:00:00;1013,25;20,1"));
        d.m_trenner->setCurrentIndex(d.m_trenner->findData(1));
        d.Vorschau();
        QCOMPARE(d.m_tabelle->item(0, 0)->text(), QStringLiteral("01.03.2024 07:00:00"));
        QVERIFY2(d.Ergebnis().fehler.empty(), d.Ergebnis().fehler.c_str());
        SKRIPT_ERLEDIGT(m);
    }

    void aTypedTestStartStays()
    {
        QTemporaryDir dir;
        SkriptMeldungen m;
        DlgMesswerteImport d(m, false);
        QVERIFY(d.DateiLaden(Datei(dir, "g.csv", kZweiKoepfe)));
        d.m_teststart->setText(QStringLiteral("2024-03-01T07:30:00"));
        d.m_kopfzeilen->setValue(2);
        d.Vorschau();
        QCOMPARE(d.m_tabelle->rowCount(), 3);
        QCOMPARE(d.m_teststart->text(), QStringLiteral("2024-03-01T07:30:00"));
        SKRIPT_ERLEDIGT(m);
    }

    void foldersOfTheFileDialogs()
    {
        QTemporaryDir dir;
        QSettings einstellungen(dir.filePath(QStringLiteral("einstellungen.ini")), QSettings::IniFormat);
        DlgMesswerteImport::s_einstellungen = &einstellungen;
        SkriptMeldungen m;
        {
            DlgMesswerteImport d(m, false);
            QCOMPARE(d.Startordner(), QString());
            d.m_dokumentordner = dir.path().toStdString();
            // Nothing remembered yet: the document's folder.
            QCOMPARE(d.Startordner(), dir.path());
            QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("messungen")));
            DlgMesswerteImport::OrdnerMerken(dir.filePath(QStringLiteral("messungen/g.csv")));
        }
        // The next import opens where the last file was chosen.
        DlgMesswerteImport d(m, false);
        d.m_dokumentordner = dir.path().toStdString();
        QCOMPARE(d.Startordner(), dir.filePath(QStringLiteral("messungen")));
        QCOMPARE(einstellungen.value(QStringLiteral("MesswerteImport/Ordner")).toString(),
            dir.filePath(QStringLiteral("messungen")));
        DlgMesswerteImport::s_einstellungen = nullptr;

        // The measured-values dialog hands the document's folder to the import.
        DlgMesswerte mw(m);
        mw.m_dokumentordner = dir.path().toStdString();
        std::string ordner;
        mw.m_importieren = [&](MesswerteImportAuftrag& a) {
            ordner = a.ordner;
            return false;
        };
        mw.show();
        QTest::mouseClick(mw.Feld<QPushButton>(1051), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(ordner), dir.path());
        SKRIPT_ERLEDIGT(m);
    }
};

QTEST_MAIN(DlgMesswerteImportFolgtTest)
#include "DlgMesswerteImportFolgtTest.moc"
