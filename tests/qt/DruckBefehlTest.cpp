// A print asked for on the command line: the input is confirmed without a
// dialog, as korvelin-cli run confirms it; nothing is shown; a refusal ends
// with its message and exit status 1; the program's notices go to stderr.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "app/CKorvelinApp.h"
#include "core/CKorvelinDoc.h"
#include "support/ScriptedInputDialog.h"
#include "support/SkriptMeldungen.h"

namespace {
const QString kBeispiele = QStringLiteral(KORVELIN_BINARY_DIR "/examples");
const char* const kRangeZeitschritt
    = "Bitte geben Sie im Feld \"Zeitschritt (Stunden)\" einen Wert von 0.001 bis 1000 ein.";

// The example with two faults in a wedge, with one step less than allowed.
QString AbgelehntSchreiben(const QString& pfad)
{
    SkriptMeldungen m;
    m.Hinweis("Der Winkel zwischen der 1.+ 2.Störung beträgt 90.00 Grad");
    CKorvelinDoc doc(m);
    ScriptedInputDialog laden;
    doc.SetInputDialog(&laden);
    if (!doc.OnOpenDocument((kBeispiele + "/keil.kor").toStdString()))
        return {};
    doc.m_fZeitschritt = 0;
    return doc.OnSaveDocument(pfad.toStdString()) ? pfad : QString();
}

// Pages of a PDF as Qt writes it: one page object each.
int PdfSeiten(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression seite(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(f.readAll()).count(seite));
}

bool FensterSichtbar()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}
} // namespace

class DruckBefehlTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_ordner;

    QString Datei(const QString& name) const { return m_ordner.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.filePath("einstellungen"));
        QVERIFY(QFile::exists(kBeispiele + "/keil.kor"));
    }

    // With a fault, a notice of the run comes; the report's pages are printed
    // once it has gone by, without any window.
    void printWithoutAWindow()
    {
        SkriptMeldungen m;
        m.Hinweis("Der Winkel zwischen der 1.+ 2.Störung beträgt 90.00 Grad");
        const QString pdf = Datei("keil.pdf");
        CKorvelinApp app;
        app.SetMessages(m);
        app.SetDruckdatei(pdf);
        CKorvelinApp::Befehlszeile bz;
        bz.datei = kBeispiele + "/keil.kor";
        bz.drucken = true;
        QVERIFY(!app.InitInstance(bz));
        QCOMPARE(app.ExitCode(), 0);
        QVERIFY(!FensterSichtbar());
        // The report of the example takes two pages of A4.
        QCOMPARE(PdfSeiten(pdf), 2);
        SKRIPT_ERLEDIGT(m);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Zeitschritt außerhalb")
            << AbgelehntSchreiben(Datei("abgelehnt.kor")) << QString::fromUtf8(kRangeZeitschritt);
        const QString leer = Datei("leer.kor");
        QFile(leer).open(QIODevice::WriteOnly);
        QTest::newRow("leere Datei") << leer
                                     << "Die Datei " + leer + " ist leer: es gibt keine Eingabe zu rechnen.";
    }

    // A refusal: the message that would keep the dialog open, exit status 1
    // and nothing printed.
    void refused()
    {
        QFETCH(QString, datei);
        QFETCH(QString, meldung);
        QVERIFY(!datei.isEmpty());
        SkriptMeldungen m;
        m.Hinweis(meldung.toStdString());
        const QString pdf = Datei("abgelehnt.pdf");
        CKorvelinApp app;
        app.SetMessages(m);
        app.SetDruckdatei(pdf);
        CKorvelinApp::Befehlszeile bz;
        bz.datei = datei;
        bz.drucken = true;
        QVERIFY(!app.InitInstance(bz));
        QCOMPARE(app.ExitCode(), 1);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!FensterSichtbar());
        SKRIPT_ERLEDIGT(m);
    }

    // The program itself: its notice on stderr as korvelin-cli writes one,
    // nothing on stdout, exit status 1; without a display it needs none.
    void programMessagesOnStderr()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("XDG_CONFIG_HOME", m_ordner.filePath("konfig"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KORVELIN_BINARY_DIR "/korvelin"),
            { QStringLiteral("--print-to"), QStringLiteral("Kein Drucker 4711"), kBeispiele + "/keil.kor" });
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        QVERIFY(
            QString::fromUtf8(p.readAllStandardError())
                .split('\n')
                .contains(QStringLiteral("Korvelin: Der Drucker Kein Drucker 4711 ist nicht vorhanden.")));
    }
};

QTEST_MAIN(DruckBefehlTest)
#include "DruckBefehlTest.moc"
