// The page views "Pulsanalyse" and "Diagnose" in the main window: greyed
// before a run, switched like the others, printed and exported through the
// frame's commands. One row per view; the exports of all four kinds share
// one way to the file.
#include <QAction>
#include <QFile>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <new>

#include "AppTestSkript.h"
#include "analysis/qt/CPulsanalyse.h"
#include "app/Ansichten.h"
#include "app/Befehlsliste.h"
#include "app/CMainFrame.h"
#include "app/DokumentVerwaltung.h"
#include "core/CKorvelinDoc.h"
#include "diagnose/qt/CDiagnose.h"
#include "tests/analysis/Pulsbeispiel.h"

using namespace Befehl;

namespace {

// What the view made of the five cycles below: the pulse analysis its ten
// pulses, the diagnostic the ten rate changes before its period (which
// begins at 9 h, after the last); -1 for no or a failed result.
int Ausgewertet(QWidget* ansicht)
{
    if (auto* a = qobject_cast<CPulsanalyse*>(ansicht)) {
        const auto* e = a->Ergebnis();
        return e && e->ok ? int(e->pulse.size()) : -1;
    }
    if (auto* d = qobject_cast<CDiagnose*>(ansicht)) {
        const Diagnose* e = d->Ergebnis();
        return e && e->ok && e->beginn == 9.0 ? int(e->aenderungen) : -1;
    }
    return -1;
}

bool IstArt(QWidget* ansicht, int befehl)
{
    return befehl == ID_ANSICHT_PULSANALYSE ? Ansichten::IstPulsanalyse(ansicht)
                                            : Ansichten::IstDiagnose(ansicht);
}

} // namespace

class SeitenAnsichtRahmenTest : public QObject {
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
        static_cast<KorvelinRecord&>(d) = Beispiel(5, 1, 1, 10);
        d.Berechnung();
        d.UpdateAllViews();
        Rahmen().BefehleAktualisieren();
    }

    static void Ansichtstabelle()
    {
        QTest::addColumn<int>("ansicht");
        QTest::addColumn<int>("exportieren");
        QTest::addColumn<QString>("name");
        QTest::newRow("Pulsanalyse") << int(ID_ANSICHT_PULSANALYSE) << int(ID_PULSANALYSE_EXPORTIEREN)
                                     << QStringLiteral("Pulsanalyse");
        QTest::newRow("Diagnose") << int(ID_ANSICHT_DIAGNOSE) << int(ID_DIAGNOSE_EXPORTIEREN)
                                  << QStringLiteral("Diagnose");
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

    void greyedBeforeARun_data() { Ansichtstabelle(); }
    void greyedBeforeARun()
    {
        QFETCH(int, ansicht);
        QFETCH(int, exportieren);
        QVERIFY(!Aktion(ansicht)->isEnabled());
        QVERIFY(!KnopfAktiv(ansicht));
        QVERIFY(!Aktion(exportieren)->isEnabled());
        // The key or a stray trigger does nothing then.
        Rahmen().Befehle().Ausfuehren(ansicht);
        QVERIFY(Ansichten::IstText(Rahmen().GetActiveView()));
    }

    void switchingAfterTheRun_data() { Ansichtstabelle(); }
    void switchingAfterTheRun()
    {
        QFETCH(int, ansicht);
        QFETCH(QString, name);
        Laufen();
        QVERIFY(Aktion(ansicht)->isEnabled());
        QVERIFY(KnopfAktiv(ansicht));
        Aktion(ansicht)->trigger();
        QWidget* aktiv = Rahmen().GetActiveView();
        QVERIFY(IstArt(aktiv, ansicht));
        QCOMPARE(aktiv->objectName(), name + "ansicht");
        QVERIFY(!Aktion(ansicht)->isEnabled());
        QVERIFY(Aktion(ID_ANSICHT_TEXT)->isEnabled());
        QVERIFY(Aktion(ID_ANSICHT_GRAFIK)->isEnabled());
        aktiv->grab();
        QCOMPARE(Ausgewertet(aktiv), 10);

        // Back and forth keeps the one view.
        Aktion(ID_ANSICHT_TEXT)->trigger();
        Aktion(ansicht)->trigger();
        QCOMPARE(Rahmen().findChildren<SeitenAnsicht*>().size(), 1);
        QCOMPARE(Rahmen().GetActiveView(), aktiv);

        // Printing goes to the active view: its pages into a PDF.
        QTemporaryDir dir;
        QPrinter drucker(QPrinter::HighResolution);
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(dir.path() + "/druck.pdf");
        Ansichten::Drucken(aktiv, drucker, false);
        QVERIFY(QFile(dir.path() + "/druck.pdf").size() > 1000);
    }

    void exports_data() { Ansichtstabelle(); }
    void exports()
    {
        QFETCH(int, exportieren);
        Laufen();
        QVERIFY(Aktion(exportieren)->isEnabled());
        QTemporaryDir dir;
        const QString pfad = dir.path() + "/bild.png";
        m_start->auswahl.pfade = { pfad };
        QVERIFY(Rahmen().Befehle().Ausfuehren(exportieren));
        QCOMPARE(m_start->auswahl.aufrufe, 1);
        QVERIFY(m_start->auswahl.filterListe.size() == 3);
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(4).startsWith("\x89PNG"));
        QVERIFY(m_start->meldungen.texte.empty());
    }

    // Every export of the window writes under the bytes of the chosen name,
    // here one beyond ASCII.
    void everyExportWritesUnderTheChosenName_data()
    {
        QTest::addColumn<int>("exportieren");
        QTest::addColumn<QString>("endung");
        QTest::addColumn<QByteArray>("anfang");
        QTest::newRow("Grafik") << int(ID_GRAFIK_EXPORTIEREN) << "svg" << QByteArray("<?xml");
        QTest::newRow("Bericht") << int(ID_BERICHT_EXPORTIEREN) << "pdf" << QByteArray("%PDF");
        QTest::newRow("Pulsanalyse") << int(ID_PULSANALYSE_EXPORTIEREN) << "png" << QByteArray("\x89PNG");
        QTest::newRow("Diagnose") << int(ID_DIAGNOSE_EXPORTIEREN) << "pdf" << QByteArray("%PDF");
    }
    void everyExportWritesUnderTheChosenName()
    {
        QFETCH(int, exportieren);
        QFETCH(QString, endung);
        QFETCH(QByteArray, anfang);
        Laufen();
        QTemporaryDir dir;
        const QString pfad = dir.path() + QStringLiteral("/Druckänderung Ölfeld ß.") + endung;
        m_start->auswahl.pfade = { pfad };
        QVERIFY(Rahmen().Befehle().Ausfuehren(exportieren));
        const std::string bytes = dir.path().toStdString() + "/Druck\xc3\xa4nderung \xc3\x96lfeld \xc3\x9f."
            + endung.toStdString();
        std::FILE* f = std::fopen(bytes.c_str(), "rb");
        QVERIFY(f != nullptr);
        char kopf[8] = {};
        const size_t n = std::fread(kopf, 1, sizeof kopf, f);
        std::fclose(f);
        QVERIFY(QByteArray(kopf, int(n)).startsWith(anfang));
        QVERIFY(m_start->meldungen.texte.empty());
    }

    // An export that runs out of memory is a message naming the file, not an
    // abort; nothing is left behind.
    void exportWithoutMemoryIsAMessage()
    {
        QTemporaryDir dir;
        const QString pfad = dir.path() + QStringLiteral("/bild.png");
        m_start->auswahl.pfade = { pfad };
        bool geschrieben = false;
        m_start->app.Verwaltung().Exportieren(QStringLiteral("Grafik exportieren"),
            { QStringLiteral("PNG-Bild (*.png)") }, QStringLiteral(".png"),
            [&](const std::string& bytes, std::string&) -> bool {
                geschrieben = bytes == pfad.toStdString();
                throw std::bad_alloc();
            });
        QVERIFY(geschrieben);
        QCOMPARE(m_start->meldungen.texte,
            std::vector<std::string> { "Zu wenig Speicher für den Export von " + pfad.toStdString() + "." });
        QVERIFY(!QFile::exists(pfad));
    }
};

QTEST_MAIN(SeitenAnsichtRahmenTest)
#include "SeitenAnsichtRahmenTest.moc"
