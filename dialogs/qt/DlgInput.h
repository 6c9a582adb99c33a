#pragma once
// The main input dialog: every input datum of one test, the schedule editor,
// and the buttons that open the dialogs for faults, further wells and
// measured values. OK runs the same checks as the batch program.
#include <functional>

#include "dialogs/DlgInputWerte.h"
#include "faults/StoerungDaten.h"
#include "platform/Messages.h"
#include "platform/qt/Datenaustausch.h"
#include "platform/qt/VorlagenDialog.h"

class QListWidget;

class DlgInput : public VorlagenDialog, public DlgInputWerte {
    Q_OBJECT
public:
    explicit DlgInput(Messages& messages, QWidget* parent = nullptr);

    QListWidget* m_lbRatenZeit = nullptr;

    // Shows a sub-dialog modally and returns its result (exec() unless
    // replaced).
    std::function<int(QDialog&)> m_modalZeigen;
    // Shows the fault dialog on the values; true when it ended with OK. The
    // values then hold what it hands back, and m_bFehler the result of its
    // last check in any case.
    std::function<bool(StoerungDaten&)> m_stoerungZeigen;
    // The folder of the open document (empty for a new one), handed on to the
    // measured-values dialog.
    std::string m_dokumentordner;

    // Members to controls (false) or controls to members (true); false when a
    // field was refused.
    bool UpdateData(bool speichern, Datenaustausch::Anlass anlass = Datenaustausch::Anlass::Befehl);

    Messages& GetMessages() const { return m_messages; }
    AustauschGedaechtnis& Gedaechtnis() { return m_gedaechtnis; }

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void OnInitDialog();
    void OnOk();
    void OnZeiteinheit();
    void OnStoerung();
    void OnMesswerte();
    void OnPulsbohrungen();
    void OnKillfocusStoerungen();
    void OnSelchangeZeilen();
    void OnKillfocusZeile();
    void ListeAnzeigen();
    bool StoerungDialogZeigen(StoerungDaten& s);

    Messages& m_messages;
    AustauschGedaechtnis m_gedaechtnis;
    // The lines the list box shows, to find what changed without reading it.
    std::vector<std::string> m_lbAngezeigt;
    bool m_bGestartet = false;
    bool m_bBeendet = false;
    bool m_bImHandler = false;
};
