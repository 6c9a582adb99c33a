#include "platform/TextLines.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

TextLines::TextLines(std::initializer_list<std::string_view> lines)
{
    for (auto l : lines)
        push_back(l);
}

TextLines::TextLines(const TextLines& o)
{
    // The copy is compact: one chunk for all of the text.
    reserve(o.m_anzahl, o.m_zeichen);
    o.FuerZeilen(0, o.m_anzahl, [this](std::string_view z) { push_back(z); });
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
    , m_erste(std::move(o.m_erste))
    , m_anzahl(o.m_anzahl)
    , m_zeichen(o.m_zeichen)
    , m_naechsteGroesse(o.m_naechsteGroesse)
{
    o.m_stuecke.clear();
    o.m_erste.clear();
    o.m_anzahl = 0;
    o.m_zeichen = 0;
    o.m_naechsteGroesse = kErstesStueck;
}

TextLines& TextLines::operator=(TextLines&& o) noexcept
{
    if (this != &o) {
        m_stuecke = std::move(o.m_stuecke);
        m_erste = std::move(o.m_erste);
        m_anzahl = o.m_anzahl;
        m_zeichen = o.m_zeichen;
        m_naechsteGroesse = o.m_naechsteGroesse;
        o.m_stuecke.clear();
        o.m_erste.clear();
        o.m_anzahl = 0;
        o.m_zeichen = 0;
        o.m_naechsteGroesse = kErstesStueck;
    }
    return *this;
}

size_t TextLines::StueckVon(size_t i) const
{
    // The chunk this thread read last, or the one after it, checked against
    // this list's chunks (it may be another list's, or from before a
    // change): reading in order costs no search.
    thread_local size_t zuletzt = 0;
    const size_t n = m_stuecke.size();
    for (size_t c = zuletzt; c < n && c <= zuletzt + 1; ++c)
        if (m_erste[c] <= i && i - m_erste[c] < m_stuecke[c].zeilen) {
            zuletzt = c;
            return c;
        }
    // The last chunk whose first line is at most i (chunks hold a line at
    // least, so it holds i).
    const size_t c
        = static_cast<size_t>(std::upper_bound(m_erste.begin(), m_erste.end(), i) - m_erste.begin()) - 1;
    zuletzt = c;
    return c;
}

std::string_view TextLines::operator[](size_t i) const
{
    const size_t c = StueckVon(i);
    return m_stuecke[c].Zeile(i - m_erste[c]);
}

void TextLines::Anfuegen(Stueck&& s)
{
    // Room first, so that a failure leaves the list as it was.
    m_erste.reserve(m_erste.size() + 1);
    m_stuecke.push_back(std::move(s));
    m_erste.push_back(m_anzahl);
}

TextLines::Stueck& TextLines::NeuesStueck(size_t mindestens)
{
    Stueck s;
    s.groesse = std::max(mindestens, m_naechsteGroesse);
    s.besitz = std::shared_ptr<char>(new char[s.groesse], std::default_delete<char[]>());
    s.text = s.besitz.get();
    Anfuegen(std::move(s));
    m_naechsteGroesse = std::min(m_naechsteGroesse * 2, kGroesstesStueck);
    return m_stuecke.back();
}

void TextLines::push_back(std::string_view line)
{
    if (line.size() > UINT32_MAX)
        throw std::length_error("TextLines: Zeile länger als 4 GiB");
    Stueck* s = m_stuecke.empty() ? nullptr : &m_stuecke.back();
    // A chunk taken over, or one whose ends would outgrow 32 bits, is not
    // written to.
    if (s == nullptr || s->fremde != nullptr || s->groesse - s->belegt < line.size()
        || s->belegt + line.size() > UINT32_MAX)
        s = &NeuesStueck(line.size());
    s->eigene.push_back(static_cast<uint32_t>(s->belegt + line.size()));
    if (!line.empty())
        std::memcpy(s->text + s->belegt, line.data(), line.size());
    s->belegt += line.size();
    ++s->zeilen;
    m_zeichen += line.size();
    ++m_anzahl;
}

void TextLines::Anhaengen(const char* text, const uint32_t* ende, size_t n)
{
    if (n == 0)
        return;
    const size_t gesamt = ende[n - 1];
    Stueck* s = m_stuecke.empty() ? nullptr : &m_stuecke.back();
    if (s == nullptr || s->fremde != nullptr || s->groesse - s->belegt < gesamt
        || s->belegt + gesamt > UINT32_MAX)
        s = &NeuesStueck(gesamt);
    const size_t basis = s->belegt;
    s->eigene.reserve(s->eigene.size() + n);
    if (gesamt > 0)
        std::memcpy(s->text + basis, text, gesamt);
    for (size_t i = 0; i < n; ++i)
        s->eigene.push_back(static_cast<uint32_t>(basis + ende[i]));
    s->belegt += gesamt;
    s->zeilen += n;
    m_zeichen += gesamt;
    m_anzahl += n;
}

void TextLines::UebernehmenMitEnden(
    std::shared_ptr<char> besitz, const char* text, size_t groesse, size_t endenAb, size_t n)
{
    if (n == 0 || text == nullptr)
        return;
    Stueck s;
    s.besitz = std::move(besitz);
    // Never written to (fremde is set): the cast only lets the chunks share
    // one type.
    s.text = const_cast<char*>(text); // NOLINT(cppcoreguidelines-pro-type-const-cast)
    s.fremde = text + endenAb;
    s.groesse = groesse;
    s.zeilen = n;
    s.belegt = s.Ende(n - 1);
    const size_t zeichen = s.belegt;
    Anfuegen(std::move(s));
    m_zeichen += zeichen;
    m_anzahl += n;
}

void TextLines::clear()
{
    m_stuecke.clear();
    m_erste.clear();
    m_anzahl = 0;
    m_zeichen = 0;
    m_naechsteGroesse = kErstesStueck;
}

void TextLines::reserve(size_t lines, size_t chars)
{
    m_stuecke.reserve(m_stuecke.size() + chars / kGroesstesStueck + 16);
    m_erste.reserve(m_stuecke.capacity());
    if (chars > 0 && lines > 0
        && (m_stuecke.empty() || m_stuecke.back().fremde != nullptr
            || m_stuecke.back().groesse - m_stuecke.back().belegt < chars))
        m_naechsteGroesse = std::clamp(chars, kErstesStueck, kGroesstesStueck);
}

void TextLines::shrink_to_fit()
{
    if (!m_stuecke.empty()) {
        Stueck& s = m_stuecke.back();
        if (s.fremde == nullptr && s.belegt < s.groesse) {
            std::shared_ptr<char> text(
                new char[std::max<size_t>(s.belegt, 1)], std::default_delete<char[]>());
            if (s.belegt > 0)
                std::memcpy(text.get(), s.text, s.belegt);
            s.besitz = std::move(text);
            s.text = s.besitz.get();
            s.groesse = std::max<size_t>(s.belegt, 1);
        }
        s.eigene.shrink_to_fit();
    }
    m_stuecke.shrink_to_fit();
    m_erste.shrink_to_fit();
}

std::vector<std::string> TextLines::ToVector() const
{
    std::vector<std::string> out;
    out.reserve(size());
    FuerZeilen(0, m_anzahl, [&out](std::string_view z) { out.emplace_back(z); });
    return out;
}

bool TextLines::operator==(const TextLines& o) const
{
    if (m_anzahl != o.m_anzahl || m_zeichen != o.m_zeichen)
        return false;
    size_t i = 0;
    bool gleich = true;
    FuerZeilen(0, m_anzahl, [&](std::string_view z) {
        gleich = gleich && z == o[i];
        ++i;
    });
    return gleich;
}

size_t TextLines::MemoryBytes() const
{
    size_t n = m_stuecke.capacity() * sizeof(Stueck) + m_erste.capacity() * sizeof(size_t);
    for (const Stueck& s : m_stuecke)
        n += s.groesse + s.eigene.capacity() * sizeof(uint32_t);
    return n;
}
