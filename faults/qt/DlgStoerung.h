#pragma once
// The fault dialog: the number of faults, the distances of the pulse well and
// of the observation well to each fault and the two well distances, with a
// sketch of the arrangement in its lower part. Edits a StoerungDaten; the
// caller fills Daten() before showing it and reads it back afterwards (after
// Cancel too: m_bFehler tells whether the last check failed).
#include <QDialog>

#include "faults/StoerungDaten.h"
#include "platform/Messages.h"

class QLabel;
class QLineEdit;
class QPushButton;

class DlgStoerung : public QDialog {
    Q_OBJECT
public:
    explicit DlgStoerung(Messages& messages, QWidget* parent = nullptr);

    StoerungDaten& Daten() { return m_daten; }
    const StoerungDaten& Daten() const { return m_daten; }

    // Enter and every other default accept do nothing: only the OK button
    // confirms.
    void accept() override { }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnOk();
    void OnGrafikAktualisieren();
    // Members to controls (false) or controls to members with a message for
    // a field that is no number (true); false when a field was refused.
    bool UpdateData(bool speichern);
    // Takes every field that reads as a number, without any message; the
    // others keep their last good value.
    void StillUebernehmen();
    // Writes each member that the check changed into its field (and the
    // status line), leaving the other fields as typed.
    void KorrekturenZeigen();
    // The checks with their messages: before each message the fields show
    // the corrections made so far, so that neither the message's repaint nor
    // its focus change can take the typed values back.
    int Pruefen();
    bool OkPruefen();
    void LabelsVerbreitern();

    Messages& m_messages;
    StoerungDaten m_daten;

    QLineEdit* m_edAbstand1 = nullptr;
    QLineEdit* m_edAbstand2 = nullptr;
    QLineEdit* m_edStoerungen = nullptr;
    QLineEdit* m_edPuls[4] = {};
    QLineEdit* m_edMess[4] = {};
    QLabel* m_stStatus = nullptr;
};
