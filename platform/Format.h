#pragma once
// printf-style formatting into std::string. The program's report and message
// texts are defined by printf formats, so we keep them as formats; callers
// always pass a literal format (checked by the compiler).
#include <string>
#include <vector>

#if defined(__GNUC__)
#define KORVELIN_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define KORVELIN_PRINTF(fmt, args)
#endif

std::string Format(const char* fmt, ...) KORVELIN_PRINTF(1, 2);

// A text in lines of at most breite characters (UTF-8 counted by code
// point), broken at spaces; a longer word stands on its own line.
std::vector<std::string> Umbrechen(const std::string& text, size_t breite);
