#pragma once
// The measured pressures: read from a text file, shown as a list, handed
// back on OK.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/qt/VorlagenDialog.h"

class QListWidget;

struct MesswerteImportAuftrag;

class DlgMesswerte : public VorlagenDialog {
    Q_OBJECT
public:
    explicit DlgMesswerte(Messages& messages, QWidget* parent = nullptr);

    std::vector<std::string> m_arrMesswerte;
    QListWidget* m_lbMesswerte = nullptr;
    std::string m_strStatus;

    // Asks for the file to read; empty when the user cancelled. Shows an
    // open-file dialog starting with "*.TXT" unless replaced.
    std::function<std::string()> m_dateiWaehlen;

    bool UpdateData(bool speichern);

    // The test's time unit for the import, and after OK the baseline's slope
    // when the user took it as the trend.
    bool m_bTage = false;
    std::optional<float> m_drucktrend;
    // Shows the gauge import ("Druckmeßwerte importieren…") on a chosen
    // file; true when confirmed. Replaced by tests.
    std::function<bool(MesswerteImportAuftrag&)> m_importieren;
    // The folder of the open document (empty for a new one): the file
    // dialogs open there.
    std::string m_dokumentordner;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void OnInitDialog();
    void FileOpen();
    void OnMesswerteLoeschen();
    void OnImportieren();
    void ListeFuellen();
    std::string DateiWaehlen();

    Messages& m_messages;
    bool m_bGestartet = false;
};
