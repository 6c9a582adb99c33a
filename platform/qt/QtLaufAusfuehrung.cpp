#include "platform/qt/QtLaufAusfuehrung.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>
#include <new>
#include <thread>

namespace {

// Waits for the worker when the waiting ends by an exception.
class Abwarten {
public:
    Abwarten(std::thread& faden, LaufSteuerung& steuerung)
        : m_faden(faden)
        , m_steuerung(steuerung)
    {
    }
    ~Abwarten()
    {
        if (m_faden.joinable()) {
            m_steuerung.Abbrechen();
            m_faden.join();
        }
    }
    Abwarten(const Abwarten&) = delete;
    Abwarten& operator=(const Abwarten&) = delete;

private:
    std::thread& m_faden;
    LaufSteuerung& m_steuerung;
};

} // namespace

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
    std::thread faden;
    try {
        faden = FadenStarten([&] {
            try {
                arbeit(steuerung);
            } catch (...) {
                fehler = std::current_exception();
            }
            fertig.store(true);
            try {
                QMetaObject::invokeMethod(
                    &schleife, [&schleife] { schleife.quit(); }, Qt::QueuedConnection);
            } catch (const std::bad_alloc&) {
                // No memory for the event: the dialog's timer sees fertig.
            }
        });
    } catch (const std::exception&) { // std::system_error, std::bad_alloc
        // No thread to be had (no address space left for its stack): the run
        // goes on here, and the window waits for it.
        arbeit(steuerung);
        return !steuerung.Abgebrochen();
    }
    // Whatever ends the waiting early (no memory for the dialog) first ends
    // the run, which works on what lives here.
    Abwarten abwarten(faden, steuerung);

    // A short run: the window repaints, input waits.
    QTimer frist;
    frist.setSingleShot(true);
    QObject::connect(&frist, &QTimer::timeout, &schleife, &QEventLoop::quit);
    frist.start(m_verzoegerung);
    if (!fertig.load())
        schleife.exec(QEventLoop::ExcludeUserInputEvents);
    frist.stop();

    if (!fertig.load())
        MitDialogWarten(steuerung, fertig, schleife);

    faden.join();
    // The quit posted by the worker may still wait in the queue: it must not
    // reach the loop, which ends here.
    QCoreApplication::removePostedEvents(&schleife);
    if (fehler)
        std::rethrow_exception(fehler);
    return !steuerung.Abgebrochen();
}

// A run that outlasted the delay: the progress dialog shows until it ends,
// and its button asks it to stop.
void QtLaufAusfuehrung::MitDialogWarten(
    LaufSteuerung& steuerung, const std::atomic<bool>& fertig, QEventLoop& schleife)
{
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
        if (fertig.load())
            schleife.quit();
        else if (!steuerung.Abgebrochen())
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
