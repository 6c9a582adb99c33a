#pragma once
// Messages for tests, one fixture for the pure and the window tests. Every
// text is recorded in order (texts; questions also in questions).
//
// A test may announce the messages that must come, in order: Hinweis(text)
// for a notice, Frage(text, ja) for a question and its answer. A message
// other than the next announced one fails the test, and Erledigt() tells
// whether all announced ones came. Without an announcement, a notice is
// taken (RecordingMessages) or fails the test (StrictMessages, SkriptMeldungen),
// and a question takes the next answer given with Answer, or fails the test.
//
// The failure is reported through the test framework of the caller:
// GoogleTest's ADD_FAILURE unless another reporter is given (Qt Test's
// QTest::qFail in tests/qt/support/SkriptMeldungen.h).
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Messages.h"

class ScriptedMessages : public Messages {
public:
    using Melden = std::function<void(const std::string&)>;
    explicit ScriptedMessages(bool streng, Melden melden = {});

    // The next message is this notice.
    ScriptedMessages& Hinweis(const std::string& text);
    // The next message is this question, answered so.
    ScriptedMessages& Frage(const std::string& text, bool ja);
    // Answers for the coming questions that were not announced, in order.
    void Answer(std::initializer_list<bool> answers) { m_answers.insert(m_answers.end(), answers); }
    // True when every announced message came.
    bool Erledigt() const { return m_erwartet.empty(); }

    void Notice(const std::string& text) override;
    bool Question(const std::string& text) override;

    std::vector<std::string> texts; // every text, notices and questions, in order
    std::vector<std::string> questions; // questions only
    void Clear()
    {
        texts.clear();
        questions.clear();
        m_answers.clear();
        m_erwartet.clear();
    }

private:
    struct Erwartung {
        bool frage;
        std::string text;
        bool ja;
    };
    // Takes the next announced message; false (and a failure) when it is
    // not this one or none was announced and none may come.
    bool Naechste(bool frage, const std::string& text, bool& ja);
    void Fehler(const std::string& text) const;

    bool m_streng;
    Melden m_melden;
    std::deque<Erwartung> m_erwartet;
    std::deque<bool> m_answers;
};

// Takes every notice; questions need an announcement or an answer.
class RecordingMessages : public ScriptedMessages {
public:
    RecordingMessages()
        : ScriptedMessages(false)
    {
    }
};

// Fails the running test on any message that was not announced.
class StrictMessages : public ScriptedMessages {
public:
    StrictMessages()
        : ScriptedMessages(true)
    {
    }
};
