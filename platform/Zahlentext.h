#pragma once
// Numbers as the edit fields show and read them, and the messages that refuse
// a field. Independent of the process locale: always a decimal point.
#include <cstdint>
#include <string>
#include <string_view>

// "%.6g" of the value, the text a float field shows.
std::string ZahlText(float v);

// Reads a decimal number at p (optional sign, digits with an optional point,
// optional exponent; no hexadecimal, no NaN or infinity words) and moves p
// past it. False, p unmoved, when no number starts at p or when it does not
// fit a float. Leading blanks are not skipped.
bool DezimalFloatLesen(const char*& p, float& out);
// The same for an integer (optional sign, digits); false when it does not fit
// 32 bits.
bool DezimalIntLesen(const char*& p, int32_t& out);
// Whole texts: blanks around the number allowed, nothing else.
bool TextIstFloat(std::string_view text, float& out);
bool TextIstInt(std::string_view text, int32_t& out);
// The float grammar for a double (the numbers of the command line): false
// beyond the double range.
bool TextIstDouble(std::string_view text, double& out);

// The messages of a refused field; feld is the field's label.
std::string BereichMeldungFloat(const std::string& feld, float min, float max);
std::string BereichMeldungInt(const std::string& feld, int32_t min, int32_t max);
std::string KeineZahlMeldung(const std::string& feld);
std::string KeineGanzeZahlMeldung(const std::string& feld);
