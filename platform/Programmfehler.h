#pragma once
// The one exception of the pure libraries (fit/, analysis/, messdaten/): a
// call that breaks a function's stated precondition, which no input of a
// user may cause (a refusal of input is returned as a German text instead).
// Its text is German all the same, since the last-resort handlers of the
// programs show it.
#include <stdexcept>
#include <string>

class Programmfehler : public std::logic_error {
public:
    explicit Programmfehler(const std::string& text)
        : std::logic_error(text)
    {
    }
};
