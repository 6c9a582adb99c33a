#include "platform/qt/QtLaufAusfuehrung.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

QtLaufAusfuehrung::QtLaufAusfuehrung(QWidget* parent)
    : m_parent(parent)
{
}

bool QtLaufAusfuehrung::Ausfuehren(const std::function<void(LaufSteuerung&)>& arbeit)
{
    LaufSteuerung steuerung;
    std::atomic<bool> fertig { false };
    std::exception_ptr fehler;
    QEventLoop schleife;

    // The worker ends the waiting loop through the loop's own thread.
    std::thread faden([&] {
        try {
            arbeit(steuerung);
        } catch (...) {
            fehler = std::current_exception();
        }
        fertig.store(true);
        QMetaObject::invokeMethod(
            &schleife, [&schleife] { schleife.quit(); }, Qt::QueuedConnection);
    });

    // A short run: the window repaints, input waits.
    QTimer frist;
    frist.setSingleShot(true);
    QObject::connect(&frist, &QTimer::timeout, &schleife, &QEventLoop::quit);
    frist.start(m_verzoegerung);
    if (!fertig.load())
        schleife.exec(QEventLoop::ExcludeUserInputEvents);
    frist.stop();

    if (!fertig.load()) {
        QWidget* parent = m_parent ? m_parent.data() : QApplication::activeWindow();
        std::unique_ptr<QProgressDialog> dialog(new QProgressDialog(parent));
        dialog->setWindowTitle(QStringLiteral("Korvelin"));
        dialog->setLabelText(QStringLiteral("Die Berechnung läuft …"));
        dialog->setCancelButtonText(QStringLiteral("Abbrechen"));
        dialog->setRange(0, 1000);
        dialog->setMinimumDuration(0);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setWindowModality(Qt::ApplicationModal);
        QObject::connect(dialog.get(), &QProgressDialog::canceled, [&steuerung, &dialog] {
            steuerung.Abbrechen();
            dialog->setLabelText(QStringLiteral("Die Berechnung wird abgebrochen …"));
        });
        QTimer anzeigen;
        QObject::connect(&anzeigen, &QTimer::timeout, [&] {
            if (!steuerung.Abgebrochen())
                dialog->setValue(static_cast<int>(steuerung.Fortschritt() * 1000));
        });
        anzeigen.start(50);
        m_dialog = dialog.get();
        dialog->show();
        if (!fertig.load())
            schleife.exec();
        anzeigen.stop();
        m_dialog = nullptr;
        dialog->hide();
    }

    faden.join();
    // The quit posted by the worker may still wait in the queue: it must not
    // reach the loop, which ends here.
    QCoreApplication::removePostedEvents(&schleife);
    if (fehler)
        std::rethrow_exception(fehler);
    return !steuerung.Abgebrochen();
}
