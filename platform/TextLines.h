#pragma once
// An ordered list of text lines (the framework's string list), stored
// compactly: the text in chunks that are never moved once written, and one
// 8-byte start per line in blocks of fixed size. A report of a million lines
// so costs little more than its text, and growing it never copies what is
// already there (no moment with the old and the new buffer side by side).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TextLines {
public:
    TextLines() = default;
    TextLines(std::initializer_list<std::string_view> lines);
    TextLines(const TextLines& o);
    TextLines& operator=(const TextLines& o);
    TextLines(TextLines&& o) noexcept;
    TextLines& operator=(TextLines&& o) noexcept;
    ~TextLines() = default;

    size_t size() const { return m_anzahl; }
    bool empty() const { return m_anzahl == 0; }
    // The line without a line break; valid until the list is changed.
    std::string_view operator[](size_t i) const;
    std::string at(size_t i) const { return std::string((*this)[i]); }

    void push_back(std::string_view line);
    // Appends n lines at once: line i is text[ende[i-1] .. ende[i]) (from 0
    // for the first); the ends ascend.
    void Anhaengen(const char* text, const uint32_t* ende, size_t n);
    // The same, taking over the buffer (groesse bytes, at least ende[n-1]) as
    // a chunk of its own instead of copying it.
    void Uebernehmen(std::unique_ptr<char[]> text, size_t groesse, const uint32_t* ende, size_t n);
    void clear();
    // A hint: about this many lines with this many characters in all are to
    // come (the line index is made room for, the text chunks sized by it).
    void reserve(size_t lines, size_t chars);
    // Gives back spare capacity after a list has been built.
    void shrink_to_fit();

    std::vector<std::string> ToVector() const;
    bool operator==(const TextLines& o) const;
    bool operator!=(const TextLines& o) const { return !(*this == o); }

    // Bytes held (chunks and line index), for the memory figures of the
    // benchmark.
    size_t MemoryBytes() const;
    // Characters of all lines together.
    size_t TextBytes() const { return m_zeichen; }

private:
    static constexpr size_t kIndexBlock = 4096; // line starts per index block
    static constexpr size_t kErstesStueck = 4096;
    static constexpr size_t kGroesstesStueck = size_t(1) << 20;

    struct Stueck {
        std::unique_ptr<char[]> text;
        size_t groesse = 0;
        size_t belegt = 0;
    };
    // Start of a line: chunk number in the high 24 bits, offset in the low 40.
    static uint64_t Start(size_t stueck, size_t offset) { return (uint64_t(stueck) << 40) | offset; }
    uint64_t& StartVon(size_t i) { return m_index[i / kIndexBlock][i % kIndexBlock]; }
    uint64_t StartVon(size_t i) const { return m_index[i / kIndexBlock][i % kIndexBlock]; }
    void NeuesStueck(size_t mindestens);

    std::vector<Stueck> m_stuecke;
    std::vector<std::unique_ptr<uint64_t[]>> m_index;
    size_t m_anzahl = 0;
    size_t m_zeichen = 0;
    size_t m_naechsteGroesse = kErstesStueck;
};
