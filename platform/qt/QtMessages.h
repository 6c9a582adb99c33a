#pragma once
// Messages as modal message boxes titled "Korvelin": OK for a notice, Yes and
// No for a question.
#include <QPointer>
#include <QWidget>

#include "platform/Messages.h"

class QtMessages : public Messages {
public:
    // Without a parent the box belongs to the active modal window, else to
    // the active window.
    explicit QtMessages(QWidget* parent = nullptr);

    void Notice(const std::string& text) override;
    bool Question(const std::string& text) override;
    Answer QuestionYesNoCancel(const std::string& text) override;

private:
    QWidget* Elternfenster() const;
    QPointer<QWidget> m_parent;
};
