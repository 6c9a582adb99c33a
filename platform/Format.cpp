#include "platform/Format.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    std::string out;
    if (n < 0) {
        va_end(copy);
        return out;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, copy);
        out.assign(big.data(), static_cast<size_t>(n));
    }
    va_end(copy);
    return out;
}

namespace {

size_t Zeichen(const std::string& s)
{
    size_t n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

} // namespace

std::vector<std::string> Umbrechen(const std::string& text, size_t breite)
{
    std::vector<std::string> aus;
    std::string zeile;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find(' ', i);
        if (j == std::string::npos)
            j = text.size();
        const std::string wort = text.substr(i, j - i);
        if (!zeile.empty() && Zeichen(zeile) + 1 + Zeichen(wort) > breite) {
            aus.push_back(zeile);
            zeile.clear();
        }
        zeile += (zeile.empty() ? "" : " ") + wort;
        i = j + 1;
    }
    if (!zeile.empty())
        aus.push_back(zeile);
    return aus;
}
