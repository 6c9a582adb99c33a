#pragma once
// printf-style formatting into std::string. The program's report and message
// texts are defined by printf formats, so we keep them as formats; callers
// always pass a literal format (checked by the compiler).
#include <string>

#if defined(__GNUC__)
#define KORVELIN_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define KORVELIN_PRINTF(fmt, args)
#endif

std::string Format(const char* fmt, ...) KORVELIN_PRINTF(1, 2);
