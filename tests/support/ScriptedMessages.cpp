#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>
#include <utility>

ScriptedMessages::ScriptedMessages(bool streng, Melden melden)
    : m_streng(streng)
    , m_melden(std::move(melden))
{
}

ScriptedMessages& ScriptedMessages::Hinweis(const std::string& text)
{
    m_erwartet.push_back({ false, text, false });
    return *this;
}

ScriptedMessages& ScriptedMessages::Frage(const std::string& text, bool ja)
{
    m_erwartet.push_back({ true, text, ja });
    return *this;
}

void ScriptedMessages::Fehler(const std::string& text) const
{
    if (m_melden)
        m_melden(text);
    else
        ADD_FAILURE() << text;
}

bool ScriptedMessages::Naechste(bool frage, const std::string& text, bool& ja)
{
    const char* art = frage ? "question" : "notice";
    if (m_erwartet.empty()) {
        if (frage && !m_answers.empty()) {
            ja = m_answers.front();
            m_answers.pop_front();
            return true;
        }
        if (frage || m_streng) {
            Fehler(std::string(frage && !m_streng ? "unscripted " : "unexpected ") + art + ": " + text);
            return false;
        }
        return true;
    }
    const Erwartung e = m_erwartet.front();
    m_erwartet.pop_front();
    if (e.frage != frage || e.text != text) {
        Fehler(std::string(art) + " \"" + text + "\" where " + (e.frage ? "question" : "notice") + " \""
            + e.text + "\" was announced");
        return false;
    }
    ja = e.ja;
    return true;
}

void ScriptedMessages::Notice(const std::string& text)
{
    texts.push_back(text);
    bool ja = false;
    Naechste(false, text, ja);
}

bool ScriptedMessages::Question(const std::string& text)
{
    texts.push_back(text);
    questions.push_back(text);
    bool ja = false;
    return Naechste(true, text, ja) && ja;
}
