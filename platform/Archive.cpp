#include "platform/Archive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/Cp1252.h"
#include "platform/Fehlertext.h"
#include "platform/Format.h"
#include "platform/Programmfehler.h"

namespace {

// read() without EINTR; the errno of a failure is thrown with the offset.
size_t ReadSome(int fd, uint8_t* to, size_t n, size_t offset)
{
    for (;;) {
        const ssize_t got = read(fd, to, n);
        if (got >= 0)
            return static_cast<size_t>(got);
        if (errno != EINTR)
            throw ArchiveReadError(errno, offset);
    }
}

} // namespace

ArchiveReadError::ArchiveReadError(int err, size_t offset)
    : ArchiveError(Format("Beim Lesen ab Byte %zu meldet das System: %s.", offset, Fehlertext(err).c_str()))
    , m_err(err)
{
}

Archive::Archive()
    : m_bStoring(true)
{
}

Archive::Archive(const void* data, size_t size)
    : m_bStoring(false)
    , m_in(static_cast<const uint8_t*>(data))
    , m_winEnd(size)
    , m_room(size)
    , m_size(size)
{
}

Archive::Archive(int fd, const struct stat& st, size_t window)
    : m_bStoring(false)
    , m_size(st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0)
    , m_fd(fd)
    , m_stat(st)
{
    // Room for at least the longest number the reads take at once.
    m_buffer.resize(std::max<size_t>(1, std::min(std::max<size_t>(window, 4), m_size)));
    m_in = m_buffer.data();
    m_room = m_buffer.size();
}

// The window from the read position, holding at least need bytes (need is at
// most m_room and at most Remaining(), which the callers check first).
const uint8_t* Archive::Window(size_t need)
{
    if (m_pos + need > m_winEnd)
        Refill(need);
    return m_in + (m_pos - m_winStart);
}

// Keeps the unread rest of the window and reads on to a full window. A file
// that ends before its size is refused: it was cut or changed while read.
void Archive::Refill(size_t need)
{
    if (m_fd < 0 || need > m_room)
        throw Programmfehler("Archive: Lesen über das Fenster hinaus.");
    const size_t rest = m_winEnd - m_pos;
    std::memmove(m_buffer.data(), m_buffer.data() + (m_pos - m_winStart), rest);
    m_winStart = m_pos;
    m_winEnd = m_pos + rest;
    const size_t voll = std::min(m_room, m_size - m_winStart);
    while (m_winEnd - m_winStart < voll) {
        const size_t have = m_winEnd - m_winStart;
        const size_t got = ReadSome(m_fd, m_buffer.data() + have, voll - have, m_winEnd);
        if (got == 0)
            throw ArchiveError(Format("Die Datei wurde beim Lesen verändert: sie endet an Byte %zu, beim "
                                      "Öffnen war sie %zu Bytes groß.",
                m_winEnd, m_size));
        m_winEnd += got;
    }
}

void Archive::ConfirmFileEnd()
{
    if (m_fd < 0)
        return;
    if (m_pos != m_size)
        throw Programmfehler("Archive: Ende der Datei bestätigt, bevor sie gelesen ist.");
    uint8_t mehr;
    if (ReadSome(m_fd, &mehr, 1, m_winEnd) != 0)
        throw ArchiveError(Format("Die Datei wurde beim Lesen verändert: sie ist länger als die %zu Bytes, "
                                  "die sie beim Öffnen hatte.",
            m_size));
    struct stat jetzt;
    if (fstat(m_fd, &jetzt) != 0)
        throw ArchiveReadError(errno, m_winEnd);
    if (jetzt.st_size != m_stat.st_size || jetzt.st_mtim.tv_sec != m_stat.st_mtim.tv_sec
        || jetzt.st_mtim.tv_nsec != m_stat.st_mtim.tv_nsec)
        throw ArchiveError("Die Datei wurde beim Lesen verändert: ihre Größe oder Änderungszeit ist nicht "
                           "mehr die vom Öffnen.");
}

void Archive::Put(uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Archive::Take(int bytes, const char* what)
{
    const size_t need = static_cast<size_t>(bytes);
    if (Remaining() < need)
        throw ArchiveError(Format("Die Datei endet vorzeitig: an Byte %zu fehlen %zu Bytes für %s.", m_pos,
            need - Remaining(), what));
    const uint8_t* in = Window(need);
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(in[i]) << (8 * i);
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
    if (n <= m_room) {
        const char* in = reinterpret_cast<const char*>(Window(n));
        m_pos += n;
        return FromCp1252(std::string_view(in, n));
    }
    // Longer than a file's window: gathered piece by piece.
    std::string bytes(n, '\0');
    for (size_t done = 0; done < n;) {
        const size_t k = std::min<size_t>(n - done, m_room);
        std::memcpy(bytes.data() + done, Window(k), k);
        m_pos += k;
        done += k;
    }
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
    // Grow with what is really read, not with what the count claims; but
    // never beyond the count, so that a full list holds no spare room.
    lines.reserve(std::min<uint32_t>(n, 4096));
    for (uint32_t i = 0; i < n; ++i) {
        if (lines.size() == lines.capacity())
            lines.reserve(std::min<size_t>(n, 2 * lines.capacity()));
        lines.push_back(ReadString());
    }
    return lines;
}
