// "Druckmeßwerte importieren…": the preview of a gauge table, the choices,
// what OK takes over (lines and, when asked, the baseline's slope into the
// input dialog's trend), and bad input that keeps the dialog open.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "dialogs/qt/DlgInput.h"
#include "dialogs/qt/DlgMesswerte.h"
#include "messdaten/qt/DlgMesswerteImport.h"
#include "support/SkriptMeldungen.h"
#include "support/Testdaten.h"

namespace {

const char* kTabelle = "Zeitstempel;Druck [psi];Temperatur\n"
                       "01.03.2024 07:00:00;1450,00;20,1\n"
                       "01.03.2024 07:20:00;1450,10;20,1\n"
                       "01.03.2024 07:40:00;1450,20;20,1\n"
                       "01.03.2024 08:00:00;1450,30;20,1\n"
                       "01.03.2024 08:30:00;1440,00;20,2\n"
                       "01.03.2024 10:00:00;1430,00;20,2\n";

std::string Datei(const QTemporaryDir& dir, const char* name, const std::string& inhalt)
{
    const std::string pfad = dir.filePath(name).toStdString();
    std::ofstream(pfad, std::ios::binary) << inhalt;
    return pfad;
}

// The choices for kTabelle as a user makes them.
void Waehlen(DlgMesswerteImport& d)
{
    d.m_dezimalkomma->setChecked(true);
    d.m_wertspalte->setCurrentIndex(1);
    d.m_einheit->setCurrentIndex(d.m_einheit->findText(QStringLiteral("Druck in psi")));
    d.m_teststart->setText(QStringLiteral("2024-03-01T08:00:00"));
    d.m_grundlinie->setChecked(true);
    d.Vorschau();
}

} // namespace

class DlgMesswerteImportTest : public QObject {
    Q_OBJECT
private slots:
    void previewAndOk()
    {
        QTemporaryDir dir;
        SkriptMeldungen m;
        DlgMesswerteImport d(m, false);
        QVERIFY(d.DateiLaden(Datei(dir, "g.csv", kTabelle)));
        // The first rows, split by the separator found, with the header's names.
        QCOMPARE(d.m_tabelle->rowCount(), 6);
        QCOMPARE(d.m_tabelle->columnCount(), 3);
        QCOMPARE(d.m_tabelle->item(0, 1)->text(), QStringLiteral("1450,00"));
        QCOMPARE(d.m_trenner->itemText(0), QStringLiteral("Erkennen (Semikolon)"));
        QCOMPARE(d.m_wertspalte->itemText(1), QStringLiteral("2 – Druck [psi]"));
        // The start is guessed from the first row.
        QCOMPARE(d.m_teststart->text(), QStringLiteral("01.03.2024 07:00:00"));
        QVERIFY(!d.m_trendUebernehmen->isEnabled());

        Waehlen(d);
        QVERIFY2(d.Ergebnis().fehler.empty(), d.Ergebnis().fehler.c_str());
        QVERIFY(d.m_trendUebernehmen->isEnabled());
        QVERIFY(d.m_ergebnisText->text().contains(QStringLiteral("Drucktrend vor dem Teststart")));
        d.m_trendUebernehmen->setChecked(true);
        d.m_ausgabe->setText(dir.filePath("m.txt"));
        QVERIFY(d.Uebernehmen());
        QCOMPARE(d.m_arrMesswerte,
            (std::vector<std::string> { "     0.000     99.9946650228155  ",
                "     0.500     99.2845050216192  ", "     2.000     98.5950292923024  " }));
        // Slope of 1450.0, 1450.1, 1450.2 psi an hour apart by thirds.
        QVERIFY(d.m_drucktrend);
        QVERIFY(std::fabs(*d.m_drucktrend - 0.3 * kBarJePsi) < 1e-8);
        QFile f(dir.filePath("m.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("Zeit(Stunden)   Druck(Bar)   importiert aus g.csv\n     0.000"));
        SKRIPT_ERLEDIGT(m);
    }

    void aSlopeNoDocumentHoldsIsNotTaken()
    {
        // A logger's overload value in a 10 s baseline.
        QTemporaryDir dir;
        SkriptMeldungen m;
        DlgMesswerteImport d(m, false);
        QVERIFY(d.DateiLaden(Datei(dir, "g.txt", "t p\n-10 100\n-5 9.9E+37\n-1 100\n0 100\n1 99.9\n")));
        d.m_zeitform->setCurrentIndex(d.m_zeitform->findText(QStringLiteral("Sekunden")));
        d.m_grundlinie->setChecked(true);
        d.Vorschau();
        QVERIFY(d.m_trendUebernehmen->isEnabled());
        d.m_trendUebernehmen->setChecked(true);
        m.Hinweis("Die Steigung der Grundlinie ist 2.92131e+39 bar/Stunde; ein Dokument nimmt als Drucktrend "
                  "nur Zahlen bis 3.40282e+38 auf. Grundlinie und Meßwerte prüfen; es wurde nichts "
                  "geschrieben.");
        QVERIFY(!d.Uebernehmen());
        QVERIFY(!d.m_drucktrend);
        QVERIFY(d.m_arrMesswerte.empty());
        SKRIPT_ERLEDIGT(m);
    }

    void badInputKeepsTheDialogOpen()
    {
        QTemporaryDir dir;
        SkriptMeldungen m;
        DlgMesswerteImport d(m, false);
        const std::string pfad = Datei(dir, "g.txt", "t p\n0 100\n2 100\nx 1\n1 100\n");
        QVERIFY(d.DateiLaden(pfad));
        d.m_zeitform->setCurrentIndex(d.m_zeitform->findText(QStringLiteral("Stunden")));
        m.Hinweis("In der Datei „" + pfad
            + "“ wurden 1 Zeilen übersprungen, die nicht gelesen werden konnten:\nZeile 4: x 1 (Zeit „x“ ist "
              "keine "
              "Zahl)");
        m.Hinweis("Die Zeit in Zeile 5 der Datei „" + pfad
            + "“ (1) liegt vor der Zeit in Zeile 3. Die Zeiten müssen ansteigen; es wurde nichts "
              "geschrieben.");
        QVERIFY(!d.Uebernehmen());
        QVERIFY(d.m_arrMesswerte.empty());
        m.Hinweis("Die Datei " + dir.filePath("fehlt.csv").toStdString()
            + " kann nicht gelesen werden: Datei nicht gefunden.");
        QVERIFY(!d.DateiLaden(dir.filePath("fehlt.csv").toStdString()));
        SKRIPT_ERLEDIGT(m);
    }

    // The measured-values dialog reaches the import on its own, whoever
    // opens it (no set-up by the main window).
    void theMeasuredValuesDialogOffersTheImport()
    {
        SkriptMeldungen m;
        DlgMesswerte mw(m);
        mw.show();
        QVERIFY(mw.m_importieren);
        QVERIFY(mw.Feld<QPushButton>(1051)->isEnabled());
        SKRIPT_ERLEDIGT(m);
    }

    // From the input dialog through the measured-values dialog: the lines
    // reach the input dialog, the slope its trend field.
    void throughTheInputDialog()
    {
        QTemporaryDir dir;
        const std::string pfad = Datei(dir, "g.csv", kTabelle);
        SkriptMeldungen m;
        DlgInput eingabe(m);
        GueltigeEingabe(eingabe);
        eingabe.m_modalZeigen = [&](QDialog& dialog) {
            auto& mw = dynamic_cast<DlgMesswerte&>(dialog);
            mw.m_importieren = [&](MesswerteImportAuftrag& a) {
                DlgMesswerteImport d(m, a.tage);
                if (!d.DateiLaden(pfad))
                    return false;
                Waehlen(d);
                d.m_trendUebernehmen->setChecked(true);
                if (!d.Uebernehmen())
                    return false;
                a.zeilen = d.m_arrMesswerte;
                a.drucktrend = d.m_drucktrend;
                return true;
            };
            mw.show();
            QTest::mouseClick(mw.Feld<QPushButton>(1051), Qt::LeftButton);
            [&] {
                QCOMPARE(mw.m_lbMesswerte->count(), 3);
                QCOMPARE(mw.Feld<QLabel>(1039)->text(), QStringLiteral("3 Zeilen wurden eingelesen"));
            }();
            QTest::mouseClick(mw.Feld<QPushButton>(1000), Qt::LeftButton);
            return mw.result();
        };
        eingabe.show();
        QTest::mouseClick(eingabe.Feld<QPushButton>(1048), Qt::LeftButton);
        QCOMPARE(eingabe.m_arrMesswerte.size(), size_t(3));
        QCOMPARE(eingabe.Feld<QLineEdit>(DlgInputId::Drucktrend)->text(), QStringLiteral("0.0206843"));
        SKRIPT_ERLEDIGT(m);
    }
};

QTEST_MAIN(DlgMesswerteImportTest)
#include "DlgMesswerteImportTest.moc"
