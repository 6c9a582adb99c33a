#include "platform/TextLines.h"

TextLines::TextLines(std::initializer_list<std::string_view> lines)
{
    for (auto l : lines)
        push_back(l);
}

std::string_view TextLines::operator[](size_t i) const
{
    const uint64_t begin = i == 0 ? 0 : m_ends[i - 1];
    return std::string_view(m_text.data() + begin, static_cast<size_t>(m_ends[i] - begin));
}

void TextLines::push_back(std::string_view line)
{
    m_text.append(line.data(), line.size());
    m_ends.push_back(m_text.size());
}

void TextLines::clear()
{
    m_text.clear();
    m_ends.clear();
}

void TextLines::reserve(size_t lines, size_t chars)
{
    m_ends.reserve(lines);
    m_text.reserve(chars);
}

void TextLines::shrink_to_fit()
{
    m_text.shrink_to_fit();
    m_ends.shrink_to_fit();
}

std::vector<std::string> TextLines::ToVector() const
{
    std::vector<std::string> out;
    out.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        out.emplace_back((*this)[i]);
    return out;
}
