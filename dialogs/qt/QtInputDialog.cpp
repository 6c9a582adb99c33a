#include "dialogs/qt/QtInputDialog.h"

#include "dialogs/qt/DlgInput.h"

QtInputDialog::QtInputDialog(Messages& messages, QWidget* parent)
    : m_messages(messages)
    , m_parent(parent)
{
    m_zeigen = [](DlgInput& dlg) { return dlg.exec(); };
}

bool QtInputDialog::DoModal(DlgInputDaten& daten)
{
    DlgInput dlg(m_messages, m_parent);
    static_cast<DlgInputDaten&>(dlg) = daten;
    if (m_dokumentordner)
        dlg.m_dokumentordner = m_dokumentordner();
    if (m_zeigen(dlg) != QDialog::Accepted)
        return false;
    daten = static_cast<const DlgInputDaten&>(dlg);
    return true;
}
