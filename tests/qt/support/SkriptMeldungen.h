#pragma once
// The test messages (tests/support/ScriptedMessages.h) for Qt tests: strict,
// with failures reported through Qt Test. The test says beforehand which
// notices and questions come, in order, and how each question is answered;
// any other message fails the running test function.
#include <QTest>

#include "support/ScriptedMessages.h"

class SkriptMeldungen : public ScriptedMessages {
public:
    SkriptMeldungen()
        : ScriptedMessages(
            true, [](const std::string& text) { QTest::qFail(text.c_str(), __FILE__, __LINE__); })
    {
    }
    SkriptMeldungen& Hinweis(const std::string& text)
    {
        ScriptedMessages::Hinweis(text);
        return *this;
    }
    SkriptMeldungen& Frage(const std::string& text, bool ja)
    {
        ScriptedMessages::Frage(text, ja);
        return *this;
    }

    std::vector<std::string>& texte = texts; // every text in order
};

// Runs at the end of a test function: fails it when announced messages did
// not come.
#define SKRIPT_ERLEDIGT(m) QVERIFY2((m).Erledigt(), "announced messages did not come")
