#include "platform/TextLines.h"

#include <algorithm>
#include <cstring>

TextLines::TextLines(std::initializer_list<std::string_view> lines)
{
    for (auto l : lines)
        push_back(l);
}

TextLines::TextLines(const TextLines& o)
{
    // The copy is compact: one chunk for all of the text.
    reserve(o.m_anzahl, o.m_zeichen);
    for (size_t i = 0; i < o.m_anzahl; ++i)
        push_back(o[i]);
}

TextLines& TextLines::operator=(const TextLines& o)
{
    if (this != &o) {
        TextLines kopie(o);
        *this = std::move(kopie);
    }
    return *this;
}

TextLines::TextLines(TextLines&& o) noexcept
    : m_stuecke(std::move(o.m_stuecke))
    , m_index(std::move(o.m_index))
    , m_anzahl(o.m_anzahl)
    , m_zeichen(o.m_zeichen)
    , m_naechsteGroesse(o.m_naechsteGroesse)
{
    o.m_stuecke.clear();
    o.m_index.clear();
    o.m_anzahl = 0;
    o.m_zeichen = 0;
    o.m_naechsteGroesse = kErstesStueck;
}

TextLines& TextLines::operator=(TextLines&& o) noexcept
{
    if (this != &o) {
        m_stuecke = std::move(o.m_stuecke);
        m_index = std::move(o.m_index);
        m_anzahl = o.m_anzahl;
        m_zeichen = o.m_zeichen;
        m_naechsteGroesse = o.m_naechsteGroesse;
        o.m_stuecke.clear();
        o.m_index.clear();
        o.m_anzahl = 0;
        o.m_zeichen = 0;
        o.m_naechsteGroesse = kErstesStueck;
    }
    return *this;
}

std::string_view TextLines::operator[](size_t i) const
{
    const uint64_t start = StartVon(i);
    const size_t stueck = static_cast<size_t>(start >> 40);
    const size_t anfang = static_cast<size_t>(start & ((uint64_t(1) << 40) - 1));
    size_t ende = m_stuecke[stueck].belegt;
    if (i + 1 < m_anzahl) {
        const uint64_t naechster = StartVon(i + 1);
        if (static_cast<size_t>(naechster >> 40) == stueck)
            ende = static_cast<size_t>(naechster & ((uint64_t(1) << 40) - 1));
    }
    return std::string_view(m_stuecke[stueck].text.get() + anfang, ende - anfang);
}

void TextLines::NeuesStueck(size_t mindestens)
{
    Stueck s;
    s.groesse = std::max(mindestens, m_naechsteGroesse);
    s.text.reset(new char[s.groesse]);
    m_stuecke.push_back(std::move(s));
    m_naechsteGroesse = std::min(m_naechsteGroesse * 2, kGroesstesStueck);
}

void TextLines::push_back(std::string_view line)
{
    if (m_stuecke.empty() || m_stuecke.back().groesse - m_stuecke.back().belegt < line.size())
        NeuesStueck(line.size());
    if (m_anzahl % kIndexBlock == 0 && m_anzahl / kIndexBlock == m_index.size())
        m_index.emplace_back(new uint64_t[kIndexBlock]);
    Stueck& s = m_stuecke.back();
    if (!line.empty())
        std::memcpy(s.text.get() + s.belegt, line.data(), line.size());
    StartVon(m_anzahl) = Start(m_stuecke.size() - 1, s.belegt);
    s.belegt += line.size();
    m_zeichen += line.size();
    ++m_anzahl;
}

void TextLines::Anhaengen(const char* text, const uint32_t* ende, size_t n)
{
    if (n == 0)
        return;
    const size_t gesamt = ende[n - 1];
    if (m_stuecke.empty() || m_stuecke.back().groesse - m_stuecke.back().belegt < gesamt)
        NeuesStueck(gesamt);
    Stueck& s = m_stuecke.back();
    const size_t stueck = m_stuecke.size() - 1;
    const size_t basis = s.belegt;
    if (gesamt > 0)
        std::memcpy(s.text.get() + basis, text, gesamt);
    for (size_t i = 0; i < n; ++i) {
        if (m_anzahl % kIndexBlock == 0 && m_anzahl / kIndexBlock == m_index.size())
            m_index.emplace_back(new uint64_t[kIndexBlock]);
        StartVon(m_anzahl++) = Start(stueck, basis + (i == 0 ? 0 : ende[i - 1]));
    }
    s.belegt += gesamt;
    m_zeichen += gesamt;
}

void TextLines::Uebernehmen(std::unique_ptr<char[]> text, size_t groesse, const uint32_t* ende, size_t n)
{
    if (n == 0 || !text)
        return;
    Stueck s;
    s.text = std::move(text);
    s.groesse = groesse;
    s.belegt = ende[n - 1];
    m_stuecke.push_back(std::move(s));
    const size_t stueck = m_stuecke.size() - 1;
    for (size_t i = 0; i < n; ++i) {
        if (m_anzahl % kIndexBlock == 0 && m_anzahl / kIndexBlock == m_index.size())
            m_index.emplace_back(new uint64_t[kIndexBlock]);
        StartVon(m_anzahl++) = Start(stueck, i == 0 ? 0 : ende[i - 1]);
    }
    m_zeichen += ende[n - 1];
}

void TextLines::clear()
{
    m_stuecke.clear();
    m_index.clear();
    m_anzahl = 0;
    m_zeichen = 0;
    m_naechsteGroesse = kErstesStueck;
}

void TextLines::reserve(size_t lines, size_t chars)
{
    m_index.reserve((lines + kIndexBlock - 1) / kIndexBlock);
    m_stuecke.reserve(m_stuecke.size() + chars / kGroesstesStueck + 16);
    if (chars > 0 && (m_stuecke.empty() || m_stuecke.back().groesse - m_stuecke.back().belegt < chars))
        m_naechsteGroesse = std::clamp(chars, kErstesStueck, kGroesstesStueck);
}

void TextLines::shrink_to_fit()
{
    if (!m_stuecke.empty()) {
        Stueck& s = m_stuecke.back();
        if (s.belegt < s.groesse) {
            std::unique_ptr<char[]> text(new char[std::max<size_t>(s.belegt, 1)]);
            if (s.belegt > 0)
                std::memcpy(text.get(), s.text.get(), s.belegt);
            s.text = std::move(text);
            s.groesse = std::max<size_t>(s.belegt, 1);
        }
    }
    m_stuecke.shrink_to_fit();
    m_index.shrink_to_fit();
}

std::vector<std::string> TextLines::ToVector() const
{
    std::vector<std::string> out;
    out.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        out.emplace_back((*this)[i]);
    return out;
}

bool TextLines::operator==(const TextLines& o) const
{
    if (m_anzahl != o.m_anzahl || m_zeichen != o.m_zeichen)
        return false;
    for (size_t i = 0; i < m_anzahl; ++i)
        if ((*this)[i] != o[i])
            return false;
    return true;
}

size_t TextLines::MemoryBytes() const
{
    size_t n = m_stuecke.capacity() * sizeof(Stueck) + m_index.capacity() * sizeof(m_index[0]);
    for (const Stueck& s : m_stuecke)
        n += s.groesse;
    return n + m_index.size() * kIndexBlock * sizeof(uint64_t);
}
