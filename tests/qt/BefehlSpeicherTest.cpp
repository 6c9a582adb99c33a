// A command of the window that runs out of memory ends with a message naming
// it, and the window goes on.
#include <QtTest>
#include <new>

#include "AppTestSkript.h"
#include "app/BefehlsVerteiler.h"
#include "app/Befehlsliste.h"

class BefehlSpeicherTest : public QObject {
    Q_OBJECT

private slots:
    void zuWenigSpeicherIstEineMeldung()
    {
        SkriptMeldungen m;
        BefehlsVerteiler befehle;
        befehle.SetMessages(&m);
        int aufrufe = 0;
        befehle.Behandeln(Befehl::ID_FILE_OPEN, [&] {
            ++aufrufe;
            throw std::bad_alloc();
        });
        QVERIFY(befehle.Ausfuehren(Befehl::ID_FILE_OPEN));
        QVERIFY(befehle.Ausfuehren(Befehl::ID_FILE_OPEN));
        QCOMPARE(aufrufe, 2);
        QCOMPARE(m.texte.size(), size_t(2));
        QCOMPARE(QString::fromStdString(m.texte[0]),
            QStringLiteral("Zu wenig Speicher für den Befehl \"Öffnen\"."));
    }
};

QTEST_MAIN(BefehlSpeicherTest)
#include "BefehlSpeicherTest.moc"
