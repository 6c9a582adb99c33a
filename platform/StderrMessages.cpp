#include "platform/StderrMessages.h"

void StderrMessages::Notice(const std::string& text)
{
    std::fputs("Korvelin: ", m_ziel);
    std::fwrite(text.data(), 1, text.size(), m_ziel);
    std::fputc('\n', m_ziel);
    std::fflush(m_ziel);
}

bool StderrMessages::Question(const std::string& text)
{
    Notice(text);
    return false;
}
