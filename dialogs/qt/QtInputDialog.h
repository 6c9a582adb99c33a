#pragma once
// The document's input dialog in the window: shows DlgInput on the data.
#include <QPointer>
#include <QWidget>

#include "core/DlgInputDaten.h"
#include "platform/Messages.h"

class QtInputDialog : public InputDialog {
public:
    explicit QtInputDialog(Messages& messages, QWidget* parent = nullptr);
    bool DoModal(DlgInputDaten& daten) override;

private:
    Messages& m_messages;
    QPointer<QWidget> m_parent;
};
