/*
 * Each call builds its message box on the stack, runs it modally and turns the pressed button into
 * the return value, so the caller waits until the user has answered.
 */
#include "platform/qt/QtMessages.h"

#include <QApplication>
#include <QMessageBox>

QtMessages::QtMessages(QWidget* parent)
    : m_parent(parent)
{
}

QWidget* QtMessages::Elternfenster() const
{
    // The QPointer turns null when its widget is destroyed, so a box asked for later falls back to
    // the windows below.
    if (m_parent)
        return m_parent;
    // Tried before the active window, so that a box raised while a dialog is open belongs to that
    // dialog.
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

void QtMessages::Notice(const std::string& text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Korvelin"), QString::fromStdString(text),
        QMessageBox::Ok, Elternfenster());
    // Texts carry file names and lines of the user's files: never rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtMessages::Question(const std::string& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Korvelin"), QString::fromStdString(text),
        QMessageBox::Yes | QMessageBox::No, Elternfenster());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Any result other than Yes counts as No.
    return box.exec() == QMessageBox::Yes;
}

Messages::Answer QtMessages::QuestionYesNoCancel(const std::string& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Korvelin"), QString::fromStdString(text),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Elternfenster());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Escape lands here too, so dismissing the box is kept apart from No.
    default:
        return Answer::Cancel;
    }
}
