/*
 * Converts text between UTF-8 and one-byte Windows-1252 by way of code points: Decode and ByteFuer
 * lead to the bytes, kObereTabelle and AppendUtf8 lead back. Each of the 256 bytes has a character
 * that maps back to it, so bytes survive the round trip; characters outside the set become '?'.
 */
#include "platform/Cp1252.h"

#include <cstdint>

namespace {

// Characters of the bytes 80 to 9F; the undefined ones keep their own number.
constexpr char32_t kObereTabelle[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// U+20AC is entry 0 and gives byte 80. U+0080 itself is not in the table and gives -1, which no
// byte can be.
int ByteFuer(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kObereTabelle[i] == c)
            return 0x80 + i;
    return -1;
}

// Three bytes are enough, as the table holds nothing above FFFF: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one character at s[i]; returns its length in bytes, 0 when the
// bytes there are not well-formed UTF-8 (overlong, surrogate, beyond 10FFFF,
// cut short).
size_t Decode(std::string_view s, size_t i, char32_t& c)
{
    const auto b0 = static_cast<uint8_t>(s[i]);
    size_t n;
    char32_t min;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        // min is the smallest character that needs n bytes; C0 80 decodes to 0, below 80, and is
        // refused as overlong.
        n = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

std::string ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const size_t n = Decode(utf8, i, c);
        // Moves on by one byte only, so decoding can resume at the next good character; E2 82 at
        // the end gives two '?'.
        if (n == 0) {
            out += '?';
            ++i;
            continue;
        }
        const int b = ByteFuer(c);
        out += b < 0 ? '?' : static_cast<char>(b);
        i += n;
    }
    return out;
}

std::string FromCp1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        // Where char is signed, bytes from 80 up would be negative and pass for ASCII without this
        // cast.
        const auto b = static_cast<uint8_t>(ch);
        if (b < 0x80)
            out += ch;
        else if (b < 0xA0)
            AppendUtf8(out, kObereTabelle[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}
