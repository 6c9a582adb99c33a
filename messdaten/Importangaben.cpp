#include "messdaten/Importangaben.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "platform/Format.h"

std::string SpalteAusText(const std::string& text, Spalte& spalte)
{
    if (text.empty())
        return "die Spalte fehlt";
    if (text.find_first_not_of("0123456789") != std::string::npos) {
        spalte = { 0, text };
        return {};
    }
    int32_t n = 0;
    const char* ende = text.data() + text.size();
    if (std::from_chars(text.data(), ende, n).ec != std::errc() || n < 1)
        return KeineSpaltennummer(text);
    spalte = { n, {} };
    return {};
}

std::string KeineSpaltennummer(const std::string& zahl)
{
    return Format(
        "»%s« ist keine Spaltennummer (1 bis %d)", zahl.c_str(), std::numeric_limits<int32_t>::max());
}
