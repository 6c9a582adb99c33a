// "Parameter anpassen" driven offscreen: the fit on the worker thread, the
// result in the table, "Übernehmen" into the document with a new run,
// "Abbrechen" and a cancelled fit changing nothing.
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/CKorvelinDoc.h"
#include "fit/Modell.h"
#include "fit/qt/DlgAnpassung.h"
#include "platform/Format.h"
#include "platform/qt/QtLaufAusfuehrung.h"
#include "support/SkriptMeldungen.h"

namespace {

// One well at 100 m with two pulses; the measured values are the model's
// pressures for k = 80 mD and phi = 0.25 (three decimals, as the file holds
// them), the document starts at 100 mD and 0.2.
void Test(CKorvelinDoc& doc)
{
    doc.OnNewDocument();
    doc.m_fStartzeit = 0;
    doc.m_fEndzeit = 100;
    doc.m_fZeitschritt = 1;
    doc.m_fStartdruck = 100;
    doc.m_fMaechtigkeit = 10;
    doc.m_fPermeabilitaet = 80;
    doc.m_fPorositaet = 0.25f;
    doc.m_fAbstand[0] = 100;
    doc.m_arrRatenZeit = { "    1           100             20", "    1             0             40",
        "    1           100             60", "    1             0             80" };
    const DruckModell wahr(doc);
    doc.m_arrMesswerte.clear();
    for (int i = 1; i <= 60; ++i) {
        const double t = i * 1.6;
        doc.m_arrMesswerte.push_back(Format("%10.3f   %18.3f  ", t, wahr.Druck(static_cast<float>(t))));
    }
    doc.m_fPermeabilitaet = 100;
    doc.m_fPorositaet = 0.2f;
    doc.Berechnung();
    doc.SetModifiedFlag(false);
}

class Abgebrochen : public LaufAusfuehrung {
public:
    bool Ausfuehren(const std::function<void(LaufSteuerung&)>&) override { return false; }
};

} // namespace

class DlgAnpassungTest : public QObject {
    Q_OBJECT

private slots:
    void AnpassenUndUebernehmen()
    {
        SkriptMeldungen m;
        CKorvelinDoc doc(m);
        Test(doc);
        QVERIFY(DlgAnpassung::Moeglich(doc));
        DlgAnpassung dlg(doc);
        QtLaufAusfuehrung faden(&dlg);
        dlg.SetzeAusfuehrung(&faden);
        dlg.show();
        QVERIFY(!dlg.UebernehmenKnopf()->isEnabled());
        QCOMPARE(dlg.Tabelle()->item(0, 0)->checkState(), Qt::Checked);
        QCOMPARE(dlg.Tabelle()->item(1, 0)->checkState(), Qt::Checked);
        QCOMPARE(dlg.Tabelle()->item(2, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(dlg.Tabelle()->item(0, 1)->text(), QStringLiteral("100"));

        QTest::mouseClick(dlg.AnpassenKnopf(), Qt::LeftButton);
        QVERIFY(dlg.Ergebnis() != nullptr);
        QVERIFY(dlg.UebernehmenKnopf()->isEnabled());
        const double k = dlg.Ergebnis()->parameter[0].wert;
        const double phi = dlg.Ergebnis()->parameter[1].wert;
        QVERIFY(std::fabs(k - 80) < 0.5);
        QVERIFY(std::fabs(phi - 0.25) < 0.005);
        QCOMPARE(dlg.Tabelle()->item(0, 2)->text(), QString::fromStdString(Format("%.8g", k)));
        QVERIFY(!dlg.Tabelle()->item(0, 3)->text().isEmpty());
        QVERIFY(dlg.Tabelle()->item(0, 4)->text().contains(QStringLiteral(" .. ")));
        QVERIFY(dlg.Tabelle()->item(2, 2)->text().isEmpty());
        QVERIFY(dlg.Statistik()->text().contains(QStringLiteral("RMSE")));
        QVERIFY(dlg.Statistik()->text().contains(QStringLiteral("unabhängige Meßfehler")));
        QVERIFY(dlg.findChild<QWidget*>(QStringLiteral("Reste")) != nullptr);
        // Nothing reaches the document before "Übernehmen".
        QCOMPARE(doc.m_fPermeabilitaet, 100.0f);
        QVERIFY(!doc.IsModified());

        QTest::mouseClick(dlg.UebernehmenKnopf(), Qt::LeftButton);
        QCOMPARE(dlg.result(), static_cast<int>(QDialog::Accepted));
        QCOMPARE(doc.m_fPermeabilitaet, static_cast<float>(k));
        QCOMPARE(doc.m_fPorositaet, static_cast<float>(phi));
        QVERIFY(doc.IsModified());
        // The run was repeated with the new values.
        bool gefunden = false;
        for (size_t i = 0; i < doc.m_arrErgebnis.size(); ++i)
            gefunden = gefunden
                || std::string(doc.m_arrErgebnis[i])
                    == Format("    PERMEABILITAET(MD):             %7.1f", static_cast<float>(k));
        QVERIFY(gefunden);
        SKRIPT_ERLEDIGT(m);
    }

    void AbbrechenAendertNichts()
    {
        SkriptMeldungen m;
        CKorvelinDoc doc(m);
        Test(doc);
        const std::string vorher = std::string(doc.m_arrErgebnis[13]);
        {
            DlgAnpassung dlg(doc);
            SofortAusfuehrung sofort;
            dlg.SetzeAusfuehrung(&sofort);
            dlg.show();
            dlg.OnAnpassen();
            QVERIFY(dlg.Ergebnis() != nullptr);
            QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("Abbrechen")), Qt::LeftButton);
            QCOMPARE(dlg.result(), static_cast<int>(QDialog::Rejected));
        }
        {
            // A fit cancelled in its progress dialog leaves no result.
            DlgAnpassung dlg(doc);
            Abgebrochen abbruch;
            dlg.SetzeAusfuehrung(&abbruch);
            dlg.OnAnpassen();
            QVERIFY(dlg.Ergebnis() == nullptr);
            QVERIFY(!dlg.UebernehmenKnopf()->isEnabled());
        }
        QCOMPARE(doc.m_fPermeabilitaet, 100.0f);
        QCOMPARE(doc.m_fPorositaet, 0.2f);
        QVERIFY(!doc.IsModified());
        QCOMPARE(std::string(doc.m_arrErgebnis[13]), vorher);
        SKRIPT_ERLEDIGT(m);
    }

    void AblehnungenUndOhneMesswerte()
    {
        SkriptMeldungen m;
        CKorvelinDoc doc(m);
        Test(doc);
        {
            DlgAnpassung dlg(doc);
            SofortAusfuehrung sofort;
            dlg.SetzeAusfuehrung(&sofort);
            dlg.Ankreuzen({ "Porositaet", "Kompressibilitaet" });
            m.Hinweis(
                "Porositaet und Kompressibilitaet können nicht zusammen angepaßt werden: nur ihr Produkt "
                "geht in den Druck ein.");
            dlg.OnAnpassen();
            QVERIFY(dlg.Ergebnis() == nullptr);
            dlg.Ankreuzen({});
            m.Hinweis("Bitte kreuzen Sie die Parameter an, die angepaßt werden sollen.");
            dlg.OnAnpassen();
        }
        doc.m_arrMesswerte.clear();
        QVERIFY(!DlgAnpassung::Moeglich(doc));
        DlgAnpassung leer(doc);
        QVERIFY(!leer.AnpassenKnopf()->isEnabled());
        SKRIPT_ERLEDIGT(m);
    }
};

QTEST_MAIN(DlgAnpassungTest)
#include "DlgAnpassungTest.moc"
