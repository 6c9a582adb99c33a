#pragma once
// Message boxes of a run without a window: every text goes to stderr as it
// occurs, as "Korvelin: " and the text, its line breaks kept.
#include <cstdio>

#include "platform/Messages.h"

class StderrMessages : public Messages {
public:
    explicit StderrMessages(std::FILE* ziel = stderr)
        : m_ziel(ziel)
    {
    }

    void Notice(const std::string& text) override;
    // Nobody is there to answer: the text is written and the answer is No,
    // so that nothing is done that was not asked for on the command line.
    bool Question(const std::string& text) override;

private:
    std::FILE* m_ziel;
};
