#pragma once
// Messages for Qt tests: every text is recorded; the test says beforehand
// which notices and questions come, in order, and how each question is
// answered. Any other message fails the running test function.
#include <deque>
#include <string>
#include <vector>

#include "platform/Messages.h"

class SkriptMeldungen : public Messages {
public:
    // The next message is this notice.
    SkriptMeldungen& Hinweis(const std::string& text);
    // The next message is this question, answered so.
    SkriptMeldungen& Frage(const std::string& text, bool ja);

    void Notice(const std::string& text) override;
    bool Question(const std::string& text) override;

    // True when every announced message came.
    bool Erledigt() const { return m_erwartet.empty(); }
    std::vector<std::string> texte; // every text in order

private:
    struct Erwartung {
        bool frage;
        std::string text;
        bool ja;
    };
    bool Naechste(bool frage, const std::string& text, bool& ja);
    std::deque<Erwartung> m_erwartet;
};

// Runs at the end of a test function: fails it when announced messages did
// not come.
#define SKRIPT_ERLEDIGT(m) QVERIFY2((m).Erledigt(), "announced messages did not come")
