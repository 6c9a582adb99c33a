#pragma once
// Our stand-in for the framework's archive: little-endian 4-byte numbers,
// texts with a 1-, 3- or 7-byte length prefix and text lists with a 2- or
// 6-byte count, as the document file holds them. Texts are UTF-8 in the
// program and Windows-1252 in the bytes.
//
// Loading never trusts a length or count: each is checked against the bytes
// that are left before anything is allocated, and a read past the end throws
// ArchiveError with a German sentence saying what is wrong and where.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Archive {
public:
    // A storing archive that collects the bytes in memory.
    Archive();
    // A loading archive over bytes that must outlive it.
    Archive(const void* data, size_t size);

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

    bool m_bStoring;
    std::vector<uint8_t> m_out;
    const uint8_t* m_in = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
};
