#pragma once
// An ordered list of text lines (the framework's string list), stored
// compactly: the text in chunks that are never moved once written, each
// with the 4-byte ends of its lines. A report of a million lines so costs
// little more than its text, growing it never copies what is already there
// (no moment with the old and the new buffer side by side), and a block of
// lines written elsewhere is taken over whole, ends and all.
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    // The line without a line break; valid until the list is changed. In
    // constant time for lines in the chunk this thread read last or the
    // next one, else by a binary search over the chunks.
    std::string_view operator[](size_t i) const;
    std::string at(size_t i) const { return std::string((*this)[i]); }
    // Calls f(line) for the lines von .. bis-1 in order.
    template <class F> void FuerZeilen(size_t von, size_t bis, F&& f) const;

    void push_back(std::string_view line);
    // Appends n lines at once: line i is text[ende[i-1] .. ende[i]) (from 0
    // for the first); the ends ascend.
    void Anhaengen(const char* text, const uint32_t* ende, size_t n);
    // The same, taking over text (groesse bytes, kept alive by besitz, which
    // may hold more), where the n ends follow from byte endenAb (a multiple
    // of 4, at or after the text): nothing is copied.
    void UebernehmenMitEnden(
        std::shared_ptr<char> besitz, const char* text, size_t groesse, size_t endenAb, size_t n);
    void clear();
    // A hint: about this many lines with this many characters in all are to
    // come (the chunks are sized by it).
    void reserve(size_t lines, size_t chars);
    // Gives back spare capacity after a list has been built.
    void shrink_to_fit();

    std::vector<std::string> ToVector() const;
    bool operator==(const TextLines& o) const;
    bool operator!=(const TextLines& o) const { return !(*this == o); }

    // Bytes held (chunks and line ends), for the memory figures of the
    // benchmark.
    size_t MemoryBytes() const;
    // Characters of all lines together.
    size_t TextBytes() const { return m_zeichen; }

private:
    static constexpr size_t kErstesStueck = 4096;
    static constexpr size_t kGroesstesStueck = size_t(1) << 20;

    struct Stueck {
        std::shared_ptr<char> besitz; // what keeps text alive
        char* text = nullptr;
        size_t groesse = 0; // bytes of text room
        size_t belegt = 0; // bytes of text used
        std::vector<uint32_t> eigene; // the ends, where the chunk keeps them itself
        const char* fremde = nullptr; // the ends, where they are in text's buffer
        size_t zeilen = 0;
        uint32_t Ende(size_t j) const
        {
            if (fremde == nullptr)
                return eigene[j];
            uint32_t e = 0;
            std::memcpy(&e, fremde + 4 * j, sizeof e);
            return e;
        }
        std::string_view Zeile(size_t j) const
        {
            const uint32_t anfang = j == 0 ? 0 : Ende(j - 1);
            return std::string_view(text + anfang, Ende(j) - anfang);
        }
    };
    size_t StueckVon(size_t i) const;
    Stueck& NeuesStueck(size_t mindestens);
    void Anfuegen(Stueck&& s);

    std::vector<Stueck> m_stuecke;
    std::vector<size_t> m_erste; // the first line of each chunk
    size_t m_anzahl = 0;
    size_t m_zeichen = 0;
    size_t m_naechsteGroesse = kErstesStueck;
};

template <class F> void TextLines::FuerZeilen(size_t von, size_t bis, F&& f) const
{
    if (von >= bis || von >= m_anzahl)
        return;
    bis = bis < m_anzahl ? bis : m_anzahl;
    for (size_t c = StueckVon(von); c < m_stuecke.size() && von < bis; ++c) {
        const Stueck& s = m_stuecke[c];
        const size_t ende = m_erste[c] + s.zeilen < bis ? m_erste[c] + s.zeilen : bis;
        for (; von < ende; ++von)
            f(s.Zeile(von - m_erste[c]));
    }
}
