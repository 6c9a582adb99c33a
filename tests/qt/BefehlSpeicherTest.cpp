// A command of the window that runs out of memory ends with a message naming
// it, and the window goes on; also when the memory runs out in a run on the
// worker thread, or there is none for the thread.
#include <QtTest>
#include <chrono>
#include <functional>
#include <new>
#include <system_error>
#include <thread>

#include "AppTestSkript.h"
#include "app/BefehlsVerteiler.h"
#include "app/Befehlsliste.h"
#include "platform/qt/QtLaufAusfuehrung.h"

namespace {

class OhneFaden : public QtLaufAusfuehrung {
    std::thread FadenStarten(std::function<void()>) override
    {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
};

} // namespace

class BefehlSpeicherTest : public QObject {
    Q_OBJECT

private slots:
    // No thread to be had for the run (no address space left for its
    // stack): it goes on the window's thread and gives its result.
    void withoutAThreadTheRunRunsHere()
    {
        OhneFaden lauf;
        const std::thread::id hier = std::this_thread::get_id();
        bool hierGelaufen = false;
        QVERIFY(lauf.Ausfuehren([&](LaufSteuerung&) { hierGelaufen = std::this_thread::get_id() == hier; }));
        QVERIFY(hierGelaufen);
    }

    void noMemoryIsAMessage()
    {
        AppMeldungen m;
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

    // A run on the window's worker thread that runs out of memory, before
    // and after the progress dialog shows: the command ends with the message,
    // the dialog is gone.
    void noMemoryInTheRunIsAMessage()
    {
        for (const int dauerMs : { 0, 150 }) {
            AppMeldungen m;
            BefehlsVerteiler befehle;
            befehle.SetMessages(&m);
            QtLaufAusfuehrung lauf;
            lauf.SetzeVerzoegerung(20);
            bool dialogGesehen = false;
            befehle.Behandeln(Befehl::ID_DATEN_AENDERN, [&] {
                lauf.Ausfuehren([dauerMs](LaufSteuerung&) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(dauerMs));
                    throw std::bad_alloc();
                });
            });
            QTimer takt;
            QObject::connect(
                &takt, &QTimer::timeout, [&] { dialogGesehen = dialogGesehen || lauf.Dialog(); });
            takt.start(5);
            QVERIFY(befehle.Ausfuehren(Befehl::ID_DATEN_AENDERN));
            takt.stop();
            QCOMPARE(dialogGesehen, dauerMs > 0);
            QVERIFY(lauf.Dialog() == nullptr);
            QCOMPARE(m.texte.size(), size_t(1));
            QCOMPARE(QString::fromStdString(m.texte[0]),
                QStringLiteral("Zu wenig Speicher für den Befehl \"Eingabedaten ändern\"."));
        }
    }
};

QTEST_MAIN(BefehlSpeicherTest)
#include "BefehlSpeicherTest.moc"
