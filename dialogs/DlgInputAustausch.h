#pragma once
// The input dialog's field exchange, written once in its order and carried
// out either on the window's controls or, without a window, on the text form
// each value would have in its field.
#include <cstdint>
#include <string>

#include "dialogs/DlgInputWerte.h"
#include "platform/Messages.h"

// One exchange direction over a dialog's fields. A failing field has shown
// its message; the exchange stops there.
class FeldAustausch {
public:
    virtual ~FeldAustausch() = default;
    virtual bool Speichern() const = 0;
    virtual bool Float(int id, float& wert, const std::string& feld) = 0;
    virtual bool FloatBereich(int id, float& wert, const std::string& feld, float min, float max) = 0;
    virtual bool IntBereich(int id, int32_t& wert, const std::string& feld, int32_t min, int32_t max) = 0;
    virtual void Text(int id, std::string& text) = 0;
    virtual void Check(int id, int32_t& wert) = 0;
    // The group's first button ID; wert is the index of the checked button.
    virtual void Radio(int ersteId, int32_t& wert) = 0;
};

// The exchange of every field in the dialog's order. False when a field was
// refused (the members after it are not taken).
bool DlgInputDoDataExchange(FeldAustausch& dx, DlgInputWerte& w);

// Taking the values without a window: each float goes through the text its
// field shows ("%.6g") and is read back; values that no field can show (NaN,
// infinity) are refused like values out of range.
class WerteAustausch : public FeldAustausch {
public:
    explicit WerteAustausch(Messages& messages)
        : m_messages(messages)
    {
    }
    bool Speichern() const override { return true; }
    bool Float(int id, float& wert, const std::string& feld) override;
    bool FloatBereich(int id, float& wert, const std::string& feld, float min, float max) override;
    bool IntBereich(int id, int32_t& wert, const std::string& feld, int32_t min, int32_t max) override;
    void Text(int, std::string&) override { }
    void Check(int id, int32_t& wert) override;
    void Radio(int, int32_t&) override { }

private:
    Messages& m_messages;
};
