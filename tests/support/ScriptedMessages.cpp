#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

void RecordingMessages::Notice(const std::string& text)
{
    texts.push_back(text);
}

bool RecordingMessages::Question(const std::string& text)
{
    texts.push_back(text);
    questions.push_back(text);
    if (m_answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << text;
        return false;
    }
    const bool a = m_answers.front();
    m_answers.pop_front();
    return a;
}

void StrictMessages::Notice(const std::string& text)
{
    ADD_FAILURE() << "unexpected message: " << text;
}

bool StrictMessages::Question(const std::string& text)
{
    ADD_FAILURE() << "unexpected question: " << text;
    return false;
}
