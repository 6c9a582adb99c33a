#pragma once
// Messages for tests. StrictMessages fails the test on any message it was not
// told to expect; every message is recorded, and questions are answered from
// a script (Yes when the script is empty and answers were not required).
#include <deque>
#include <string>
#include <vector>

#include "platform/Messages.h"

class RecordingMessages : public Messages {
public:
    void Notice(const std::string& text) override;
    bool Question(const std::string& text) override;

    // Answers for the coming questions, in order.
    void Answer(std::initializer_list<bool> answers) { m_answers.insert(m_answers.end(), answers); }

    std::vector<std::string> texts; // every text, notices and questions, in order
    std::vector<std::string> questions; // questions only
    void Clear()
    {
        texts.clear();
        questions.clear();
        m_answers.clear();
    }

protected:
    std::deque<bool> m_answers;
};

// Fails the running test on any message.
class StrictMessages : public Messages {
public:
    void Notice(const std::string& text) override;
    bool Question(const std::string& text) override;
};
