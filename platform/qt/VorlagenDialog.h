#pragma once
// A modal dialog laid out from a template: controls placed by rectangles in
// dialog units, created in template order (which is the tab order), each
// control with an ID reachable as its object name ("1001", ...). Enter does
// nothing unless a push button has the focus, which it then presses; Escape
// and the close box cancel.
#include <QDialog>
#include <QString>

#include "platform/qt/DialogEinheiten.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class VorlagenDialog : public QDialog {
    Q_OBJECT
public:
    // Size in dialog units of the dialog's font.
    VorlagenDialog(const QString& titel, int breite, int hoehe, QWidget* parent = nullptr);

    const DialogEinheiten& Einheiten() const { return m_einheiten; }

    // The control with the ID, or null.
    template <class T> T* Feld(int id) const { return findChild<T*>(QString::number(id)); }

protected:
    // Bordered single-line edit with horizontal scrolling.
    QLineEdit* Edit(int id, int x, int y, int b, int h);
    // Never the default button.
    QPushButton* Knopf(int id, const QString& text, int x, int y, int b, int h);
    // A label; without a size it takes the size its text needs.
    QLabel* Text(const QString& text, int x, int y, int b = -1, int h = -1, int id = -1);
    QCheckBox* Check(int id, const QString& text, int x, int y, int b, int h);
    QRadioButton* Radio(int id, const QString& text, int x, int y, int b, int h);
    // Single selection, vertical scroll bar, lines 2 pixels higher than the
    // font's, all of one height; fill it in one step (addItems).
    QListWidget* Liste(int id, int x, int y, int b, int h);
    QGroupBox* Gruppe(int x, int y, int b, int h);

    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    DialogEinheiten m_einheiten;
};
