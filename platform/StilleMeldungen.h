#pragma once
// Messages for work whose messages nobody is to see (they were shown before,
// or the caller measures or models and does not report): notices are
// dropped, a question is answered No.
#include <string>

#include "platform/Messages.h"

class StilleMeldungen : public Messages {
public:
    void Notice(const std::string&) override { }
    bool Question(const std::string&) override { return false; }
};
