#pragma once
// The document's input dialog in the window: shows DlgInput on the data.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "core/DlgInputDaten.h"
#include "platform/Messages.h"

class DlgInput;

class QtInputDialog : public InputDialog {
public:
    explicit QtInputDialog(Messages& messages, QWidget* parent = nullptr);
    bool DoModal(DlgInputDaten& daten) override;

    // How the dialog is run (exec() unless replaced); returns its result.
    std::function<int(DlgInput&)> m_zeigen;
    // The folder of the open document (empty for a new one), asked each
    // time the dialog opens: its file dialogs start there.
    std::function<std::string()> m_dokumentordner;

private:
    Messages& m_messages;
    QPointer<QWidget> m_parent;
};
