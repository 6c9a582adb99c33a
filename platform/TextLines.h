#pragma once
// An ordered list of text lines (the framework's string list), stored
// compactly: one character buffer and one end offset per line, so that a
// report of a million lines costs little more than its text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextLines {
public:
    TextLines() = default;
    TextLines(std::initializer_list<std::string_view> lines);

    size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    // The line without a line break; valid until the list is changed.
    std::string_view operator[](size_t i) const;
    std::string at(size_t i) const { return std::string((*this)[i]); }

    void push_back(std::string_view line);
    void clear();
    void reserve(size_t lines, size_t chars);
    // Gives back spare capacity after a list has been built.
    void shrink_to_fit();

    std::vector<std::string> ToVector() const;
    bool operator==(const TextLines& o) const { return m_text == o.m_text && m_ends == o.m_ends; }
    bool operator!=(const TextLines& o) const { return !(*this == o); }

    // Bytes held (capacity), for the memory figures of the benchmark.
    size_t MemoryBytes() const { return m_text.capacity() + m_ends.capacity() * sizeof(uint64_t); }

private:
    std::string m_text;
    std::vector<uint64_t> m_ends;
};
