#pragma once
// The stored input of a test (exactly the fields of the document file) as a
// JSON object, and back. Field names are the record's names without the m_
// and type prefix; the README lists them with their units.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/KorvelinRecord.h"

// The stored fields in the order of the document file. Every float is written
// with the fewest digits that read back to the same float. False (with a
// German sentence naming the field) when a number is not finite, which JSON
// cannot hold.
bool EingabeNachJson(const KorvelinRecord& r, nlohmann::ordered_json& j, std::string& fehler);

// As EingabeNachJson, as the text that export writes (indented by two, with
// a final line break).
bool EingabeNachJsonText(const KorvelinRecord& r, std::string& text, std::string& fehler);

// Takes the stored fields from the JSON object into r. Every field must be
// there with its type and no other field may be; on false r is unchanged and
// fehler names the field.
bool JsonNachEingabe(const nlohmann::ordered_json& j, KorvelinRecord& r, std::string& fehler);

// As JsonNachEingabe, from the text of a JSON file (syntax errors included).
bool JsonTextNachEingabe(std::string_view text, KorvelinRecord& r, std::string& fehler);
