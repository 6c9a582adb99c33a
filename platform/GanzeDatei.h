#pragma once
// A whole file into memory, up to a limit, and the message when it cannot be
// read: for the JSON input, the gauge files and the readability checks of the
// batch program.
#include <cstddef>
#include <string>

// 0, or the errno of the failing step (EISDIR for a directory, EFBIG beyond
// hoechstens bytes, and then inhalt is empty).
int GanzeDateiLesen(const std::string& pfad, std::string& inhalt, size_t hoechstens);

// "Die Datei X kann nicht gelesen werden: <cause>."
std::string LeseFehler(const std::string& pfad, int err);
