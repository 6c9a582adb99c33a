#pragma once
// Our stand-in for the framework's archive: little-endian 4-byte numbers,
// texts with a 1-, 3- or 7-byte length prefix and text lists with a 2- or
// 6-byte count, as the document file holds them. Texts are UTF-8 in the
// program and Windows-1252 in the bytes.
//
// Loading never trusts a length or count: each is checked against the bytes
// that are left before anything is allocated, and a read past the end throws
// ArchiveError with a German sentence saying what is wrong and where.
//
// Loading reads from bytes in memory or from an open file through a window
// (the whole buffer, or a piece of the file refilled as reading moves on),
// so that a large file is never held whole beside what is read from it.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system refused a read of the file (errno, e.g. EIO).
class ArchiveReadError : public ArchiveError {
public:
    ArchiveReadError(int err, size_t offset);
    int Errno() const { return m_err; }

private:
    int m_err;
};

class Archive {
public:
    // A storing archive that collects the bytes in memory.
    Archive();
    // A loading archive over bytes that must outlive it.
    Archive(const void* data, size_t size);
    // A loading archive over an open file, read on from where it stands
    // (its start, when just opened); st is its fstat, whose size is the
    // archive's. The file stays open while the archive reads.
    static constexpr size_t kFileWindow = size_t(1) << 20;
    Archive(int fd, const struct stat& st, size_t window = kFileWindow);

    // The window points into the archive's own buffer or the caller's bytes.
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    Archive(Archive&&) = default;
    Archive& operator=(Archive&&) = default;

    bool IsStoring() const { return m_bStoring; }
    bool IsLoading() const { return !m_bStoring; }

    // The bytes written so far (storing).
    const std::vector<uint8_t>& Bytes() const { return m_out; }
    // Read position and the bytes after it (loading).
    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }

    void WriteFloat(float v);
    void WriteInt(int32_t v);
    void WriteString(const std::string& utf8);
    void WriteStringList(const std::vector<std::string>& lines);

    float ReadFloat();
    int32_t ReadInt();
    std::string ReadString();
    // A list of more than maxLines lines is refused before any is read.
    std::vector<std::string> ReadStringList(uint32_t maxLines = UINT32_MAX);
    // After the last read of a file: a file that holds more than its size
    // said, or was changed while read, is refused. Nothing for bytes.
    void ConfirmFileEnd();

    Archive& operator<<(float v)
    {
        WriteFloat(v);
        return *this;
    }
    Archive& operator<<(int32_t v)
    {
        WriteInt(v);
        return *this;
    }
    Archive& operator<<(const std::string& v)
    {
        WriteString(v);
        return *this;
    }
    Archive& operator<<(const std::vector<std::string>& v)
    {
        WriteStringList(v);
        return *this;
    }
    Archive& operator>>(float& v)
    {
        v = ReadFloat();
        return *this;
    }
    Archive& operator>>(int32_t& v)
    {
        v = ReadInt();
        return *this;
    }
    Archive& operator>>(std::string& v)
    {
        v = ReadString();
        return *this;
    }
    Archive& operator>>(std::vector<std::string>& v)
    {
        v = ReadStringList();
        return *this;
    }

private:
    void Put(uint32_t v, int bytes);
    uint32_t Take(int bytes, const char* what);
    void WriteStringBytes(const std::string& bytes);
    const uint8_t* Window(size_t need);
    void Refill(size_t need);

    bool m_bStoring;
    std::vector<uint8_t> m_out;
    // Loading: the window holds the bytes [m_winStart, m_winEnd) at m_in.
    const uint8_t* m_in = nullptr;
    size_t m_winStart = 0;
    size_t m_winEnd = 0;
    size_t m_room = 0; // the most bytes the window holds
    size_t m_size = 0;
    size_t m_pos = 0;
    // Loading from a file: its descriptor, the window's buffer, its fstat.
    int m_fd = -1;
    std::vector<uint8_t> m_buffer;
    struct stat m_stat { };
};
