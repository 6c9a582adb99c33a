#pragma once
// A run on a worker thread while the window goes on: it repaints and, when
// the run takes longer than a quarter of a second, shows a modal progress
// dialog titled "Korvelin" with an "Abbrechen" button. Until the dialog
// shows, user input waits (it is delivered afterwards); while it shows, the
// dialog's modality keeps the other windows still. Cancelling asks the run to
// stop and waits for it; the document then drops its results. Without a
// thread to be had the run goes on the calling thread.
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>
#include <atomic>
#include <functional>
#include <thread>
#include <utility>

#include "platform/LaufAusfuehrung.h"

class QEventLoop;

class QtLaufAusfuehrung : public LaufAusfuehrung {
public:
    // Without a parent the dialog belongs to the active window.
    explicit QtLaufAusfuehrung(QWidget* parent = nullptr);

    bool Ausfuehren(const std::function<void(LaufSteuerung&)>& arbeit) override;

    // How long a run may take before the dialog shows (ms).
    static constexpr int kVerzoegerung = 250;
    void SetzeVerzoegerung(int ms) { m_verzoegerung = ms; }

    // The dialog of the run under way, null when none shows (for tests).
    QProgressDialog* Dialog() const { return m_dialog; }

protected:
    // Starts the worker (a test may refuse to).
    virtual std::thread FadenStarten(std::function<void()> f) { return std::thread(std::move(f)); }

private:
    void MitDialogWarten(LaufSteuerung& steuerung, const std::atomic<bool>& fertig, QEventLoop& schleife);

    QPointer<QWidget> m_parent;
    int m_verzoegerung = kVerzoegerung;
    QPointer<QProgressDialog> m_dialog;
};
