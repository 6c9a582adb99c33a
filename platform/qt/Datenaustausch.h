#pragma once
// Exchange between a dialog's members and its controls, one call per field in
// the dialog's order. Taking values (speichern = true) reads each field; a
// field that is no number or lies outside its inclusive range stops the
// exchange with a message naming the field and its bounds and puts the focus
// on that field. Floats are shown with six significant digits.
#include <QPointer>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Messages.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;

// What a dialog keeps between exchanges, so that a refused field raises its
// message once and not again on every focus change.
struct AustauschGedaechtnis {
    // True while a refusal is being shown or the focus is being moved to the
    // refused field: focus handlers then take no values.
    bool beschaeftigt = false;
    QPointer<QWidget> feld; // the field refused last
    QString text; // its text then
};

class Datenaustausch {
public:
    // An exchange started by a focus change does not report a field again
    // whose refusal was already shown for the same text.
    enum class Anlass { Befehl, Fokuswechsel };

    Datenaustausch(bool speichern, Messages& messages, AustauschGedaechtnis* gedaechtnis = nullptr,
        Anlass anlass = Anlass::Befehl);

    bool Speichern() const { return m_bSpeichern; }
    // False once a field was refused; the remaining calls do nothing.
    bool Ok() const { return !m_bFehler; }

    bool Float(QLineEdit* edit, float& wert, const std::string& feld);
    bool FloatBereich(QLineEdit* edit, float& wert, const std::string& feld, float min, float max);
    bool Int(QLineEdit* edit, int32_t& wert, const std::string& feld);
    bool IntBereich(QLineEdit* edit, int32_t& wert, const std::string& feld, int32_t min, int32_t max);
    void Text(QLineEdit* edit, std::string& text);
    void Text(QLabel* label, std::string& text);
    // 0 or 1.
    void Check(QAbstractButton* box, int32_t& wert);
    // Index of the checked button of the group, -1 for none.
    void Radio(const std::vector<QAbstractButton*>& gruppe, int32_t& wert);

private:
    void Ablehnen(QLineEdit* edit, const std::string& meldung);
    void Angenommen(QLineEdit* edit);
    bool FloatLesen(QLineEdit* edit, float& wert, const std::string& feld);
    bool IntLesen(QLineEdit* edit, int32_t& wert, const std::string& feld);

    bool m_bSpeichern;
    Messages& m_messages;
    AustauschGedaechtnis* m_pGedaechtnis;
    Anlass m_anlass;
    bool m_bFehler = false;
};
