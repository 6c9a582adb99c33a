// The view "Diagnose" in the main window: greyed before a run, switched like
// the others, printed and exported through the frame's commands.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <cstdio>
#include <memory>

#include "AppTestSkript.h"
#include "app/Ansichten.h"
#include "app/Befehlsliste.h"
#include "app/CMainFrame.h"
#include "core/CKorvelinDoc.h"
#include "messdaten/qt/CDiagnose.h"

using namespace Befehl;

class DiagnoseRahmenTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_einstellungen;
    std::unique_ptr<SkriptStart> m_start;

    CMainFrame& Rahmen() { return m_start->app.Rahmen(); }
    CKorvelinDoc& Dok() { return m_start->app.Dokument(); }
    QAction* Aktion(int id) { return Rahmen().Befehle().Aktion(id); }
    bool KnopfAktiv(int id) { return Rahmen().ToolBar()->widgetForAction(Aktion(id))->isEnabled(); }

    // Five cycles of an hour at 100 m3/day and an hour off, well at 100 m,
    // run as OK in the input dialog would.
    void Laufen()
    {
        CKorvelinDoc& d = Dok();
        d.m_fStartzeit = 0;
        d.m_fEndzeit = 10;
        d.m_fZeitschritt = 0.1f;
        d.m_fStartdruck = 100;
        d.m_fMaechtigkeit = 10;
        d.m_fPermeabilitaet = 100;
        d.m_fPorositaet = 0.2f;
        d.m_fAbstand[0] = 100;
        d.m_arrRatenZeit.clear();
        char z[80];
        for (int m = 0; m < 5; ++m) {
            std::snprintf(z, sizeof z, "%5d    %10g   %12g", 1, 100.0, 2.0 * m + 1);
            d.m_arrRatenZeit.push_back(z);
            std::snprintf(z, sizeof z, "%5d    %10g   %12g", 1, 0.0, 2.0 * m + 2);
            d.m_arrRatenZeit.push_back(z);
        }
        d.Berechnung();
        d.UpdateAllViews();
        Rahmen().BefehleAktualisieren();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_einstellungen.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_einstellungen.path());
    }

    void init()
    {
        m_start = std::make_unique<SkriptStart>();
        QVERIFY(m_start->app.InitInstance({}));
        Rahmen().resize(800, 600);
    }

    void cleanup()
    {
        const auto& unerwartet = m_start->meldungen.unerwartet;
        QVERIFY2(unerwartet.empty(), unerwartet.empty() ? "" : unerwartet.front().c_str());
        m_start.reset();
    }

    void ausgegrautVorEinemLauf()
    {
        QVERIFY(!Aktion(ID_ANSICHT_DIAGNOSE)->isEnabled());
        QVERIFY(!KnopfAktiv(ID_ANSICHT_DIAGNOSE));
        QVERIFY(!Aktion(ID_DIAGNOSE_EXPORTIEREN)->isEnabled());
        // The key or a stray trigger does nothing then.
        Rahmen().Befehle().Ausfuehren(ID_ANSICHT_DIAGNOSE);
        QVERIFY(Ansichten::IstText(Rahmen().GetActiveView()));
    }

    void umschaltenNachDemLauf()
    {
        Laufen();
        QVERIFY(Aktion(ID_ANSICHT_DIAGNOSE)->isEnabled());
        QVERIFY(KnopfAktiv(ID_ANSICHT_DIAGNOSE));
        Aktion(ID_ANSICHT_DIAGNOSE)->trigger();
        QWidget* aktiv = Rahmen().GetActiveView();
        QVERIFY(Ansichten::IstDiagnose(aktiv));
        QCOMPARE(aktiv->objectName(), QStringLiteral("Diagnoseansicht"));
        QVERIFY(!Aktion(ID_ANSICHT_DIAGNOSE)->isEnabled());
        QVERIFY(Aktion(ID_ANSICHT_TEXT)->isEnabled());
        QVERIFY(Aktion(ID_ANSICHT_GRAFIK)->isEnabled());
        auto* ansicht = qobject_cast<CDiagnose*>(aktiv);
        QVERIFY(ansicht);
        aktiv->grab();
        QVERIFY(ansicht->Ergebnis() && ansicht->Ergebnis()->ok);
        // The period after the tenth rate change, at 9 h.
        QCOMPARE(ansicht->Ergebnis()->beginn, 9.0);
        QCOMPARE(int(ansicht->Ergebnis()->aenderungen), 10);

        // Back and forth keeps the one view.
        Aktion(ID_ANSICHT_TEXT)->trigger();
        Aktion(ID_ANSICHT_DIAGNOSE)->trigger();
        QCOMPARE(Rahmen().findChildren<CDiagnose*>().size(), 1);
        QCOMPARE(Rahmen().GetActiveView(), aktiv);

        // Printing goes to the active view: the page into a PDF.
        QTemporaryDir dir;
        QPrinter drucker(QPrinter::HighResolution);
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(dir.path() + "/druck.pdf");
        Ansichten::Drucken(aktiv, drucker, false);
        QVERIFY(QFile(dir.path() + "/druck.pdf").size() > 1000);
    }

    void exportieren()
    {
        Laufen();
        QVERIFY(Aktion(ID_DIAGNOSE_EXPORTIEREN)->isEnabled());
        QTemporaryDir dir;
        const QString pfad = dir.path() + "/diagnose.png";
        m_start->auswahl.pfade = { pfad };
        QVERIFY(Rahmen().Befehle().Ausfuehren(ID_DIAGNOSE_EXPORTIEREN));
        QCOMPARE(m_start->auswahl.aufrufe, 1);
        QVERIFY(m_start->auswahl.filterListe.size() == 3);
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(4).startsWith("\x89PNG"));
        QVERIFY(m_start->meldungen.texte.empty());
    }
};

QTEST_MAIN(DiagnoseRahmenTest)
#include "DiagnoseRahmenTest.moc"
