// The application: start with and without a file, the command line, the
// settings with the recent-file list, saving, closing a modified document,
// dropped files and the exports.
#include <QAbstractScrollArea>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "AppTestSkript.h"
#include "app/Befehlsliste.h"
#include "app/CMainFrame.h"
#include "app/DokumentVerwaltung.h"
#include "app/LetzteDateien.h"
#include "core/CKorvelinDoc.h"

using namespace Befehl;

namespace {
// A stored test with the given title.
QString DokumentSchreiben(const QString& pfad, const std::string& titel)
{
    AppMeldungen m;
    CKorvelinDoc doc(m);
    doc.Standardwerte();
    doc.m_strTitel = titel;
    doc.m_fEndzeit = 10;
    doc.m_fAbstand[0] = 100;
    doc.m_arrRatenZeit = { "    1           100             10" };
    if (!doc.OnSaveDocument(pfad.toStdString()))
        return {};
    return pfad;
}

// Reads the menu as a user sees it: hidden entries are left out and disabled ones are marked. The
// command numbers of the entries follow one another from ID_FILE_MRU_FILE1.
QStringList MenueLetzte(CMainFrame& rahmen)
{
    QStringList texte;
    for (int i = 0; i < kLetzteDateien; ++i) {
        QAction* a = rahmen.Befehle().Aktion(ID_FILE_MRU_FILE1 + i);
        if (a->isVisible())
            texte << a->text() + (a->isEnabled() ? "" : " (grau)");
    }
    return texte;
}
} // namespace

class AppTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_einstellungen;
    // Shared by the tests of the whole run, so each test uses file names of its own; a file left
    // by an earlier one could otherwise pass for a result.
    QTemporaryDir m_dateien;
    std::unique_ptr<SkriptStart> m_start;

    QString Datei(const QString& name) const { return QDir(m_dateien.path()).filePath(name); }
    // Valid between init and cleanup, as m_start is empty outside them.
    CKorvelinApp& App() { return m_start->app; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_einstellungen.isValid());
        QVERIFY(m_dateien.isValid());
        // Has to come before the first QSettings object, since objects that exist already keep
        // their path. Without it the tests would clear and rewrite the settings of the user who
        // runs them.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_einstellungen.path());
    }

    void init()
    {
        // Cleared before the application is built, so that no list of recent files from the test
        // before is read at the start.
        QSettings(QString::fromUtf8(CKorvelinApp::kOrganisation), QString::fromUtf8(CKorvelinApp::kAnwendung))
            .clear();
        m_start = std::make_unique<SkriptStart>();
    }

    void cleanup()
    {
        const auto& unerwartet = m_start->meldungen.unerwartet;
        // A message that the script did not expect fails the test even if its own checks passed.
        // The condition in the second argument keeps front() from being called on an empty list.
        QVERIFY2(unerwartet.empty(), unerwartet.empty() ? "" : unerwartet.front().c_str());
        m_start.reset();
    }

    void settingsLocation()
    {
        QCOMPARE(App().Einstellungen().organizationName(),
            QStringLiteral("Local AppWizard-Generated Applications"));
        QCOMPARE(App().Einstellungen().applicationName(), QStringLiteral("Korvelin"));
        QVERIFY(App().Einstellungen().fileName().startsWith(m_einstellungen.path()));
    }

    void startWithoutAFile()
    {
        QVERIFY(App().InitInstance({}));
        QCOMPARE(App().ExitCode(), 0);
        QVERIFY(App().Rahmen().isVisible());
        QVERIFY(Ansichten::IstText(App().Rahmen().GetActiveView()));
        QCOMPARE(App().Rahmen().windowTitle(), QStringLiteral("Unbenannt - Korvelin"));
        // A new empty document with the reset values, no dialog.
        QCOMPARE(App().Dokument().m_nAusgabe, 10);
        QCOMPARE(App().Dokument().m_fPorositaet, 0.2f);
        QCOMPARE(m_start->eingabe.aufrufe, 0);
        QVERIFY(!App().Dokument().IsModified());
        QCOMPARE(MenueLetzte(App().Rahmen()), (QStringList { "Letzte Datei (grau)" }));
    }

    void startWithAFile()
    {
        const QString pfad = DokumentSchreiben(Datei("start.kor"), "Pulstest Nord");
        QVERIFY(!pfad.isEmpty());
        CKorvelinApp::Befehlszeile bz;
        bz.datei = pfad;
        QVERIFY(App().InitInstance(bz));
        // Loading ends in the input dialog, which shows the stored values.
        QCOMPARE(m_start->eingabe.aufrufe, 1);
        QCOMPARE(m_start->eingabe.gesehen.m_strTitel, std::string("Pulstest Nord"));
        QCOMPARE(m_start->eingabe.gesehen.m_fAbstand[0], 100.0f);
        QCOMPARE(App().Rahmen().windowTitle(), QStringLiteral("start.kor - Korvelin"));
        QCOMPARE(QString::fromStdString(App().Dokument().GetPathName()), pfad);
        QCOMPARE(App().Letzte().Eintraege(), QStringList { pfad });
        QVERIFY(App().Rahmen().isVisible());
    }

    void startWithAMissingFile()
    {
        CKorvelinApp::Befehlszeile bz;
        bz.datei = Datei("fehlt.kor");
        QVERIFY(!App().InitInstance(bz));
        QCOMPARE(App().ExitCode(), 1);
        QCOMPARE(int(m_start->meldungen.texte.size()), 1);
        QVERIFY(QString::fromStdString(m_start->meldungen.texte[0]).contains(bz.datei));
        QVERIFY(!App().Rahmen().isVisible());
    }

    void printOnAnUnknownPrinter()
    {
        const QString pfad = DokumentSchreiben(Datei("drucken.kor"), "drucken");
        CKorvelinApp::Befehlszeile bz;
        bz.datei = pfad;
        bz.drucken = true;
        bz.drucker = QStringLiteral("Kein Drucker 4711");
        QVERIFY(!App().InitInstance(bz));
        QCOMPARE(App().ExitCode(), 1);
        // The printer is looked for before the document is loaded and run.
        QCOMPARE(m_start->eingabe.aufrufe, 0);
        QCOMPARE(m_start->meldungen.texte,
            (std::vector<std::string> { "Der Drucker Kein Drucker 4711 ist nicht vorhanden." }));
        QVERIFY(!App().Rahmen().isVisible());
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<bool>("gueltig");
        QTest::addColumn<QString>("datei");
        QTest::addColumn<bool>("drucken");
        QTest::addColumn<QString>("drucker");
        QTest::newRow("leer") << QStringList {} << true << "" << false << "";
        QTest::newRow("Datei") << QStringList { "a.kor" } << true << "a.kor" << false << "";
        QTest::newRow("drucken") << QStringList { "--print", "a.kor" } << true << "a.kor" << true << "";
        QTest::newRow("drucken auf") << QStringList { "--print-to", "Labor 2", "a.kor" } << true << "a.kor"
                                     << true << "Labor 2";
        QTest::newRow("drucken ohne Datei") << QStringList { "--print" } << false << "" << false << "";
        QTest::newRow("zwei Dateien") << QStringList { "a.kor", "b.kor" } << false << "" << false << "";
        QTest::newRow("unbekannt") << QStringList { "--bunt", "a.kor" } << false << "" << false << "";
    }

    void commandLine()
    {
        QFETCH(QStringList, argumente);
        QFETCH(bool, gueltig);
        CKorvelinApp::Befehlszeile bz;
        QString fehler;
        QCOMPARE(CKorvelinApp::BefehlszeileLesen(argumente, bz, fehler), gueltig);
        if (!gueltig) {
            QVERIFY(!fehler.isEmpty());
            return;
        }
        QTEST(bz.datei, "datei");
        QTEST(bz.drucken, "drucken");
        QTEST(bz.drucker, "drucker");
    }

    void recentFiles()
    {
        QVERIFY(App().InitInstance({}));
        QStringList pfade;
        for (const char* name : { "a.kor", "b.kor", "c.kor", "d.kor", "e.kor" })
            pfade << DokumentSchreiben(Datei(name), name);
        for (int i = 0; i < 4; ++i)
            QVERIFY(App().Verwaltung().OpenDocumentFile(pfade[i]));
        QCOMPARE(App().Letzte().Eintraege(), (QStringList { pfade[3], pfade[2], pfade[1], pfade[0] }));
        // A fifth file replaces the oldest.
        QVERIFY(App().Verwaltung().OpenDocumentFile(pfade[4]));
        const QStringList erwartet { pfade[4], pfade[3], pfade[2], pfade[1] };
        QCOMPARE(App().Letzte().Eintraege(), erwartet);
        QStringList texte;
        for (int i = 0; i < 4; ++i)
            texte << LetzteDateien::Menuetext(i, erwartet[i]);
        QCOMPARE(MenueLetzte(App().Rahmen()), texte);
        QVERIFY(texte[0].startsWith("&1 ") && texte[3].startsWith("&4 "));
        QVERIFY(texte[0].endsWith("/e.kor"));

        // Kept in the settings as the framework keeps them.
        QSettings s(
            QString::fromUtf8(CKorvelinApp::kOrganisation), QString::fromUtf8(CKorvelinApp::kAnwendung));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(s.value(QStringLiteral("Recent File List/File%1").arg(i + 1)).toString(), erwartet[i]);

        // Choosing an entry opens it and moves it to the top.
        QVERIFY(App().Rahmen().Befehle().Ausfuehren(ID_FILE_MRU_FILE1 + 2));
        QCOMPARE(QString::fromStdString(App().Dokument().GetPathName()), pfade[2]);
        QCOMPARE(App().Letzte().Eintraege(), (QStringList { pfade[2], pfade[4], pfade[3], pfade[1] }));

        // An entry whose file has gone leaves the list after the message.
        QVERIFY(QFile::remove(pfade[1]));
        QVERIFY(App().Rahmen().Befehle().Ausfuehren(ID_FILE_MRU_FILE1 + 3));
        QCOMPARE(App().Letzte().Eintraege(), (QStringList { pfade[2], pfade[4], pfade[3] }));
        QCOMPARE(int(m_start->meldungen.texte.size()), 1);
        QVERIFY(!App().Rahmen().Befehle().Aktion(ID_FILE_MRU_FILE1 + 3)->isVisible());

        // The next start reads the list.
        SkriptStart zweiter;
        QVERIFY(zweiter.app.InitInstance({}));
        QCOMPARE(zweiter.app.Letzte().Eintraege(), (QStringList { pfade[2], pfade[4], pfade[3] }));
        QCOMPARE(MenueLetzte(zweiter.app.Rahmen()).size(), 3);
    }

    void recentFileMenuText()
    {
        QCOMPARE(LetzteDateien::Menuetext(0, QDir::current().filePath("x.kor")), QStringLiteral("&1 x.kor"));
        QCOMPARE(LetzteDateien::Menuetext(1, "/a/b/R&D.kor"), QStringLiteral("&2 /a/b/R&&D.kor"));
        QCOMPARE(LetzteDateien::Menuetext(2, "/daten/sehr/lange/verzeichnisse/projekt/test.kor"),
            QStringLiteral("&3 /.../projekt/test.kor"));
    }

    void extensions_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("endung");
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("ohne") << "/d/test"
                              << ".kor"
                              << "/d/test.kor";
        QTest::newRow("mit") << "/d/test.kor"
                             << ".kor"
                             << "/d/test.kor";
        QTest::newRow("andere") << "/d/test.alt"
                                << ".kor"
                                << "/d/test.alt";
        QTest::newRow("Punkt im Verzeichnis") << "/d.x/test"
                                              << ".kor"
                                              << "/d.x/test.kor";
        QTest::newRow("leer") << ""
                              << ".kor"
                              << "";
    }

    void extensions()
    {
        QFETCH(QString, pfad);
        QFETCH(QString, endung);
        QTEST(EndungAnhaengen(pfad, endung), "ergebnis");
        QCOMPARE(EndungAusFilter("PNG-Bild (*.png)"), QStringLiteral(".png"));
        QCOMPARE(EndungAusFilter(QString::fromUtf8(kDokumentFilter)), QString::fromUtf8(kDokumentEndung));
    }

    void saveAppendsTheExtension()
    {
        QVERIFY(App().InitInstance({}));
        App().Dokument().SetModifiedFlag(true);
        m_start->auswahl.pfade << Datei("neu");
        QVERIFY(App().Rahmen().Befehle().Ausfuehren(ID_FILE_SAVE));
        QCOMPARE(m_start->auswahl.vorschlaege, QStringList { "Unbenannt.kor" });
        QVERIFY(QFileInfo(Datei("neu.kor")).isFile());
        QVERIFY(!App().Dokument().IsModified());
        QCOMPARE(App().Rahmen().windowTitle(), QStringLiteral("neu.kor - Korvelin"));
        QCOMPARE(App().Letzte().Eintraege(), QStringList { Datei("neu.kor") });
        // Saving again writes the same file without asking.
        QVERIFY(App().Rahmen().Befehle().Ausfuehren(ID_FILE_SAVE));
        QCOMPARE(m_start->auswahl.aufrufe, 1);
    }

    void failedSave()
    {
        QVERIFY(App().InitInstance({}));
        App().Dokument().SetModifiedFlag(true);
        m_start->auswahl.pfade << Datei("gibt/es/nicht.kor");
        QVERIFY(App().Rahmen().Befehle().Ausfuehren(ID_FILE_SAVE_AS));
        QCOMPARE(int(m_start->meldungen.texte.size()), 1);
        QVERIFY(App().Dokument().IsModified());
        QCOMPARE(App().Rahmen().windowTitle(), QStringLiteral("Unbenannt - Korvelin"));
        QVERIFY(App().Letzte().Eintraege().isEmpty());
    }

    void closeAsks_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("geschlossen");
        QTest::addColumn<bool>("gespeichert");
        QTest::newRow("Abbrechen") << int(Messages::Answer::Cancel) << false << false;
        QTest::newRow("Nein") << int(Messages::Answer::No) << true << false;
        QTest::newRow("Ja") << int(Messages::Answer::Yes) << true << true;
    }

    void closeAsks()
    {
        QFETCH(int, antwort);
        QFETCH(bool, geschlossen);
        QFETCH(bool, gespeichert);
        QVERIFY(App().InitInstance({}));
        const QString ziel = Datei(QStringLiteral("schliessen%1.kor").arg(antwort));
        m_start->auswahl.pfade << ziel;
        // An unmodified document closes without a question.
        App().Dokument().SetModifiedFlag(true);
        m_start->meldungen.antworten.push_back(static_cast<Messages::Answer>(antwort));
        App().Rahmen().Befehle().Ausfuehren(ID_APP_EXIT);
        QCOMPARE(
            m_start->meldungen.fragen, (std::vector<std::string> { "Änderungen in Unbenannt speichern?" }));
        QCOMPARE(App().Rahmen().isVisible(), !geschlossen);
        QCOMPARE(QFileInfo(ziel).isFile(), gespeichert);
    }

    void closeUnmodified()
    {
        QVERIFY(App().InitInstance({}));
        QVERIFY(App().Rahmen().close());
        QVERIFY(m_start->meldungen.fragen.empty());
    }

    void openAsksFirst()
    {
        QVERIFY(App().InitInstance({}));
        const QString pfad = DokumentSchreiben(Datei("danach.kor"), "danach");
        App().Dokument().SetModifiedFlag(true);
        m_start->meldungen.antworten.push_back(Messages::Answer::Cancel);
        m_start->auswahl.pfade << pfad;
        QVERIFY(App().Rahmen().Befehle().Ausfuehren(ID_FILE_OPEN));
        QCOMPARE(m_start->eingabe.aufrufe, 0);
        QVERIFY(App().Dokument().GetPathName().empty());
        m_start->meldungen.antworten.push_back(Messages::Answer::No);
        m_start->auswahl.pfade << pfad;
        QVERIFY(App().Rahmen().Befehle().Ausfuehren(ID_FILE_OPEN));
        QCOMPARE(m_start->eingabe.aufrufe, 1);
        QCOMPARE(QString::fromStdString(App().Dokument().GetPathName()), pfad);
    }

    void droppedFile()
    {
        QVERIFY(App().InitInstance({}));
        const QString pfad = DokumentSchreiben(Datei("gezogen.kor"), "gezogen");
        QMimeData daten;
        daten.setUrls({ QUrl::fromLocalFile(pfad) });
        QWidget* ansicht = App().Rahmen().GetActiveView();
        const QPoint mitte = ansicht->mapTo(&App().Rahmen(), ansicht->rect().center());
        QDragEnterEvent hinein(mitte, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&App().Rahmen(), &hinein);
        QVERIFY(hinein.isAccepted());
        QDropEvent fallen(QPointF(mitte), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&App().Rahmen(), &fallen);
        QTRY_COMPARE(m_start->eingabe.aufrufe, 1);
        QCOMPARE(m_start->eingabe.gesehen.m_strTitel, std::string("gezogen"));
        QCOMPARE(App().Rahmen().windowTitle(), QStringLiteral("gezogen.kor - Korvelin"));
    }

    void graphAfterOpeningWhileTheGraphShows()
    {
        QVERIFY(App().InitInstance({}));
        App().Rahmen().resize(800, 600);
        QVERIFY(QTest::qWaitForWindowExposed(&App().Rahmen()));
        QVERIFY(App().Rahmen().Befehle().Ausfuehren(ID_ANSICHT_GRAFIK));
        auto* grafik = qobject_cast<QAbstractScrollArea*>(App().Rahmen().GetActiveView());
        QVERIFY(grafik);
        // The graph paints as soon as the run reports, as it does when a
        // message of the run holds the loading up.
        struct Maler : DocumentView {
            QAbstractScrollArea* grafik = nullptr;
            bool gemalt = false;
            void OnUpdate() override
            {
                if (!gemalt)
                    grafik->viewport()->grab();
                gemalt = true;
            }
        } maler;
        maler.grafik = grafik;
        App().Dokument().AddView(&maler);
        const QString pfad = DokumentSchreiben(Datei("lauf.kor"), "lauf");
        m_start->eingabe.ok = true;
        QVERIFY(App().Verwaltung().OpenDocumentFile(pfad));
        App().Dokument().RemoveView(&maler);
        QVERIFY(App().Dokument().m_MaxWerte > 0);
        // The views' initial update after loading does not leave the graph
        // empty: it takes the results again on its next paint.
        QCOMPARE(App().Dokument().m_bNeueWerte, 1);
        grafik->viewport()->grab();
        QCOMPARE(App().Dokument().m_bNeueWerte, 0);
        QCOMPARE(App().Rahmen().GetActiveView(), grafik);
    }

    void exports()
    {
        QVERIFY(App().InitInstance({}));
        m_start->auswahl.pfade << Datei("grafik.png") << Datei("bericht.pdf");
        QVERIFY(App().Rahmen().Befehle().Ausfuehren(ID_GRAFIK_EXPORTIEREN));
        QCOMPARE(m_start->auswahl.filterListe,
            (QStringList { "PNG-Bild (*.png)", "SVG-Grafik (*.svg)", "PDF-Dokument (*.pdf)" }));
        QVERIFY(App().Rahmen().Befehle().Ausfuehren(ID_BERICHT_EXPORTIEREN));
        QCOMPARE(m_start->auswahl.filterListe, QStringList { "PDF-Dokument (*.pdf)" });
        QCOMPARE(m_start->auswahl.vorschlaege, (QStringList { "Unbenannt-grafik.png", "Unbenannt.pdf" }));
        QVERIFY(QFileInfo(Datei("grafik.png")).size() > 0);
        QVERIFY(QFileInfo(Datei("bericht.pdf")).size() > 0);
        QVERIFY(m_start->meldungen.texte.empty());
    }
};

// Supplies main with an application object and runs the private slots. The class is declared in a
// source file, so its moc output has to be included after it.
QTEST_MAIN(AppTest)
#include "AppTest.moc"
