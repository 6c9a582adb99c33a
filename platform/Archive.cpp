/*
 * Numbers, texts and text lists become bytes appended to m_out, or are read back from m_in at
 * m_pos. Numbers, lengths and counts pass through Put and Take, which hold the byte order and the
 * end check. The bytes carry no type marks, so a reader must ask for the same kinds of values in
 * the order they were written.
 */
#include "platform/Archive.h"

#include <algorithm>
#include <cstring>

#include "platform/Cp1252.h"
#include "platform/Format.h"

Archive::Archive()
    : m_bStoring(true)
{
}

Archive::Archive(const void* data, size_t size)
    : m_bStoring(false)
    , m_in(static_cast<const uint8_t*>(data))
    , m_size(size)
{
}

void Archive::Put(uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Archive::Take(int bytes, const char* what)
{
    const size_t need = static_cast<size_t>(bytes);
    // Checked before m_pos moves, so a failed Take leaves the position alone. With 4 bytes wanted
    // and 1 left, the message names 3 missing.
    if (Remaining() < need)
        throw ArchiveError(Format("Die Datei endet vorzeitig: an Byte %zu fehlen %zu Bytes für %s.", m_pos,
            need - Remaining(), what));
    uint32_t v = 0;
    // The cast comes before the shift: a byte promoted to int and shifted by 24 could run into the
    // sign bit.
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(m_in[m_pos + i]) << (8 * i);
    m_pos += need;
    return v;
}

void Archive::WriteFloat(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Put(bits, 4);
}

void Archive::WriteInt(int32_t v)
{
    Put(static_cast<uint32_t>(v), 4);
}

// Uses the shortest of three forms: 254 is written FE, 255 as FF FF 00, and 65534 already takes FF
// FF FF and four bytes, because ReadString refuses FFFE as a two-byte length.
void Archive::WriteStringBytes(const std::string& bytes)
{
    const size_t n = bytes.size();
    if (n < 0xFF) {
        Put(static_cast<uint32_t>(n), 1);
    } else if (n < 0xFFFE) {
        Put(0xFF, 1);
        Put(static_cast<uint32_t>(n), 2);
    } else {
        Put(0xFF, 1);
        Put(0xFFFF, 2);
        Put(static_cast<uint32_t>(n), 4);
    }
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
}

void Archive::WriteString(const std::string& utf8)
{
    // Converted first, since the prefix counts Windows-1252 bytes: "ä" has two bytes in UTF-8 but
    // one here.
    WriteStringBytes(ToCp1252(utf8));
}

void Archive::WriteStringList(const std::vector<std::string>& lines)
{
    const size_t n = lines.size();
    // Unlike with text lengths, FFFE is an ordinary count here; only FFFF announces the four-byte
    // form.
    if (n < 0xFFFF) {
        Put(static_cast<uint32_t>(n), 2);
    } else {
        Put(0xFFFF, 2);
        Put(static_cast<uint32_t>(n), 4);
    }
    for (const auto& line : lines)
        WriteString(line);
}

float Archive::ReadFloat()
{
    const uint32_t bits = Take(4, "eine Zahl");
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

int32_t Archive::ReadInt()
{
    return static_cast<int32_t>(Take(4, "eine Zahl"));
}

std::string Archive::ReadString()
{
    const size_t start = m_pos;
    uint32_t n = Take(1, "die Länge eines Textes");
    if (n == 0xFF) {
        n = Take(2, "die Länge eines Textes");
        if (n == 0xFFFE)
            throw ArchiveError(
                Format("Die Datei ist beschädigt: unbekannte Längenangabe eines Textes an Byte %zu.", start));
        if (n == 0xFFFF)
            n = Take(4, "die Länge eines Textes");
    }
    if (n > Remaining())
        throw ArchiveError(
            Format("Die Datei ist beschädigt: der Text an Byte %zu soll %lu Zeichen lang sein, "
                   "es folgen aber nur noch %zu Bytes.",
                start, static_cast<unsigned long>(n), Remaining()));
    // Built from pointer and length, so zero bytes inside a text are kept.
    const std::string bytes(reinterpret_cast<const char*>(m_in + m_pos), n);
    m_pos += n;
    return FromCp1252(bytes);
}

std::vector<std::string> Archive::ReadStringList(uint32_t maxLines)
{
    const size_t start = m_pos;
    uint32_t n = Take(2, "die Zeilenzahl einer Liste");
    if (n == 0xFFFF)
        n = Take(4, "die Zeilenzahl einer Liste");
    // Every text takes at least its one length byte.
    if (n > Remaining())
        throw ArchiveError(Format("Die Datei ist beschädigt: die Liste an Byte %zu soll %lu Zeilen haben, "
                                  "es folgen aber nur noch %zu Bytes.",
            start, static_cast<unsigned long>(n), Remaining()));
    if (n > maxLines)
        throw ArchiveError(Format("Die Liste an Byte %zu soll %lu Zeilen haben, erlaubt sind höchstens %lu.",
            start, static_cast<unsigned long>(n), static_cast<unsigned long>(maxLines)));
    std::vector<std::string> lines;
    // Grow with what is really read, not with what the count claims.
    lines.reserve(std::min<uint32_t>(n, 4096));
    // A line that cannot be read throws out of the loop, and the lines read so far are dropped.
    for (uint32_t i = 0; i < n; ++i)
        lines.push_back(ReadString());
    return lines;
}
