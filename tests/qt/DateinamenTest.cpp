// A document whose file name is no valid text (Latin-1 bytes under a UTF-8
// locale, as from an old disk or archive): the window opens it, saves it
// under exactly its bytes and exports beside it.
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <memory>

#include "AppTestSkript.h"
#include "app/DokumentVerwaltung.h"
#include "core/CKorvelinDoc.h"

class DateinamenTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_einstellungen;
    QTemporaryDir m_dateien;

    std::string Bytes(const std::string& name) const { return m_dateien.path().toStdString() + "/" + name; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_einstellungen.isValid());
        QVERIFY(m_dateien.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_einstellungen.path());
    }

    void openAndSaveUnderTheBytes()
    {
        const std::string pfad = Bytes("ber\xe4"
                                       "cht.kor");
        {
            AppMeldungen m;
            CKorvelinDoc doc(m);
            doc.Standardwerte();
            doc.m_strTitel = "alt";
            doc.m_fAbstand[0] = 100;
            doc.m_arrRatenZeit = { "    1           100             10" };
            QVERIFY(doc.OnSaveDocument(pfad));
        }
        SkriptStart start;
        QVERIFY(start.app.InitInstance({}));
        start.eingabe.ok = false; // the input dialog of the loading is cancelled
        QVERIFY(start.app.Verwaltung().DateiOeffnen(pfad));
        QCOMPARE(start.app.Dokument().GetPathName(), pfad);
        QCOMPARE(start.app.Dokument().m_strTitel, std::string("alt"));

        start.app.Dokument().m_strTitel = "neu";
        start.app.Dokument().SetModifiedFlag(true);
        QVERIFY(start.app.Verwaltung().OnFileSave());
        AppMeldungen m;
        CKorvelinDoc wieder(m);
        QVERIFY(wieder.OnOpenDocument(pfad));
        QCOMPARE(wieder.m_strTitel, std::string("neu"));
        QVERIFY(start.meldungen.unerwartet.empty());
        // Qt cannot name the file to remove it with its folder.
        QCOMPARE(std::remove(pfad.c_str()), 0);
    }
};

QTEST_MAIN(DateinamenTest)
#include "DateinamenTest.moc"
