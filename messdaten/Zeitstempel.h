#pragma once
// Date-time stamps of gauge files: ISO 8601 ("2024-03-01T08:00:00",
// a blank instead of the T, optional fractions of a second, optional "Z" or
// an offset "+01:00"/"+0100") and the German form "01.03.2024 08:00:00"
// (seconds and fractions optional in both). A stamp with an offset is turned
// into UTC; one without is taken as it stands.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// Microseconds since 1970-01-01 00:00 of the stamp's own clock.
using Zeitstempel = std::chrono::duration<int64_t, std::micro>;

bool ZeitstempelLesen(std::string_view text, Zeitstempel& zeit);

// "2024-03-01T08:00:00" (with fractions when there are any), for messages.
std::string ZeitstempelText(Zeitstempel zeit);

// Days since 1970-01-01 of a valid Gregorian date; false for an invalid one
// (month 13, 30 February) or a year outside 1400 to 9999.
bool TageSeit1970(int jahr, int monat, int tag, int64_t& tage);
