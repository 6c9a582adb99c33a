// "Neuer Test aus Meßdaten…" walked as a user with the keyboard only: the
// bundled gauge table, the distance and the generated pulses, the
// properties, the fitted values on the last page and the fitted test in the
// document; and "Pulse erzeugen…" in the input dialog.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "AppTestSkript.h"
#include "app/AssistentNeuerTest.h"
#include "app/Befehlsliste.h"
#include "app/CMainFrame.h"
#include "app/DokumentVerwaltung.h"
#include "core/CKorvelinDoc.h"
#include "dialogs/Schemaeditor.h"
#include "dialogs/qt/DlgInput.h"
#include "dialogs/qt/DlgPulsfolge.h"
#include "messdaten/qt/DlgMesswerteImport.h"
#include "support/SkriptMeldungen.h"
#include "support/Testdaten.h"

namespace {

// Replaces the field's text by typing, as a user does after Tab.
void Tippen(QLineEdit* e, const QString& text)
{
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

void Enter(QWidget* fenster)
{
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f ? f : fenster, Qt::Key_Return);
}

} // namespace

class AssistentNeuerTestTest : public QObject {
    Q_OBJECT

private slots:
    void walksFromTheGaugeFileToAFittedTest()
    {
        SkriptStart start;
        QVERIFY(start.app.InitInstance({}));
        DokumentVerwaltung& v = start.app.Verwaltung();
        v.messdatenWaehlen
            = [] { return std::string(KORVELIN_SOURCE_DIR) + "/examples/pulstest_messdaten.csv"; };
        QStringList seiten;
        QString kurz;
        v.assistentZeigen = [&](AssistentNeuerTest& a) {
            a.show();
            [&] { QVERIFY(QTest::qWaitForWindowActive(&a)); }();
            seiten << a.currentPage()->title();
            // The table suggests psi and the test start from its first rows.
            [&] { QCOMPARE(a.m_import->m_einheit->currentText(), QStringLiteral("Druck in psi")); }();
            [&] { QCOMPARE(a.m_import->m_teststart->text(), QStringLiteral("2026-03-14 08:00:00")); }();
            Enter(&a);
            seiten << a.currentPage()->title();
            Tippen(a.m_abstand, QStringLiteral("150"));
            Tippen(a.m_pulse->m_pulse, QStringLiteral("3"));
            Tippen(a.m_pulse->m_pulsdauer, QStringLiteral("6"));
            Tippen(a.m_pulse->m_pause, QStringLiteral("6"));
            Tippen(a.m_pulse->m_rate, QStringLiteral("120"));
            Enter(&a);
            seiten << a.currentPage()->title();
            Tippen(a.m_eigenschaften[0], QStringLiteral("12"));
            Enter(&a);
            seiten << a.currentPage()->title();
            kurz = a.m_kurz->text();
            Enter(&a);
            return a.result();
        };
        start.app.Rahmen().Befehle().Aktion(Befehl::ID_NEUER_TEST_MESSDATEN)->trigger();
        // Four pages after the file dialog: five in all, and no notice.
        QCOMPARE(seiten,
            (QStringList { "Meßdaten", "Bohrungen und Raten", "Eigenschaften", "Ergebnis der Anpassung" }));
        std::string meldungen;
        for (const std::string& t : start.meldungen.texte)
            meldungen += t + "\n";
        QVERIFY2(start.meldungen.texte.empty(), meldungen.c_str());
        QVERIFY2(kurz.contains(QStringLiteral("Permeabilitaet: 85.0"))
                || kurz.contains(QStringLiteral("Permeabilitaet: 84.9")),
            qPrintable(kurz));
        QVERIFY(kurz.contains(QStringLiteral("95 %-Vertrauensbereich")));
        const CKorvelinDoc& doc = start.app.Dokument();
        QVERIFY(std::abs(doc.m_fPermeabilitaet - 85.0f) < 0.2f);
        QVERIFY(std::abs(doc.m_fStartdruck - 152.37f) < 0.01f);
        QCOMPARE(doc.m_arrMesswerte.size(), size_t(481));
        QVERIFY(doc.m_MaxWerte > 0);
        QVERIFY(doc.IsModified());
        QVERIFY(doc.GetPathName().empty());
    }

    void cancelLeavesTheDocument()
    {
        SkriptStart start;
        QVERIFY(start.app.InitInstance({}));
        DokumentVerwaltung& v = start.app.Verwaltung();
        v.messdatenWaehlen
            = [] { return std::string(KORVELIN_SOURCE_DIR) + "/examples/pulstest_messdaten.csv"; };
        v.assistentZeigen = [&](AssistentNeuerTest& a) {
            a.show();
            Enter(&a);
            Enter(&a);
            Enter(&a);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &a, Qt::Key_Escape);
            return a.result();
        };
        start.app.Rahmen().Befehle().Aktion(Befehl::ID_NEUER_TEST_MESSDATEN)->trigger();
        QVERIFY(start.app.Dokument().m_arrMesswerte.empty());
        QVERIFY(!start.app.Dokument().IsModified());
    }

    // The generator in the input dialog: a refused figure keeps it open with
    // its message; the lines replace those of their well.
    void generatorInTheInputDialog()
    {
        SkriptMeldungen m;
        DlgInput dlg(m);
        GueltigeEingabe(dlg);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        bool gezeigt = false;
        dlg.m_modalZeigen = [&](QDialog& d) {
            auto& p = dynamic_cast<DlgPulsfolge&>(d);
            p.show();
            p.activateWindow();
            gezeigt = QTest::qWaitForWindowActive(&p);
            Tippen(p.m_felder->m_pulse, QStringLiteral("0"));
            m.Hinweis("Die Anzahl der Pulse muß zwischen 1 und 49 liegen (angegeben: 0).");
            QTest::keyClick(p.m_felder->m_pulse, Qt::Key_Return);
            Tippen(p.m_felder->m_pulse, QStringLiteral("2"));
            Tippen(p.m_felder->m_rate, QStringLiteral("75"));
            QTest::keyClick(p.m_felder->m_rate, Qt::Key_Return);
            return p.result();
        };
        QTest::mouseClick(dlg.Feld<QPushButton>(DlgInputId::PulseErzeugenKnopf), Qt::LeftButton);
        QVERIFY(gezeigt);
        QCOMPARE(dlg.m_lbRatenZeit->count(), 4);
        QCOMPARE(dlg.m_lbRatenZeit->item(0)->text(), QString::fromStdString(SchemaZeile(1, 75, 10)));
        QCOMPARE(dlg.m_arrRatenZeit.size(), size_t(4));
        QCOMPARE(dlg.m_bGeaendert, 1);
        SKRIPT_ERLEDIGT(m);
    }
};

QTEST_MAIN(AssistentNeuerTestTest)
#include "AssistentNeuerTestTest.moc"
