#pragma once
// The module's errors, raised in Python as korvelin.Eingabefehler (a
// ValueError) and OSError with errno, text and path.
#include <stdexcept>
#include <string>
#include <utility>

// Input the program's checks refused; carries the program's own message.
struct Eingabefehler : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file that cannot be read or written.
struct Dateifehler : std::runtime_error {
    Dateifehler(int fehlernummer, const std::string& text, std::string pfad)
        : std::runtime_error(text)
        , err(fehlernummer)
        , datei(std::move(pfad))
    {
    }
    int err;
    std::string datei;
};
