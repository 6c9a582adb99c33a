#pragma once
// A whole gauge file into memory (a day at one reading a second is a few
// MB; a million rows some 40 MB). LeseFehler says why it could not be read.
#include <cstddef>
#include <string>

#include "platform/GanzeDatei.h"

// The most a gauge file may hold.
constexpr size_t kGaugeDateiHoechstens = size_t { 1 } << 31;

// 0, or the errno of the failing step (EFBIG beyond the limit).
inline int GaugeDateiLesen(const std::string& pfad, std::string& inhalt)
{
    return GanzeDateiLesen(pfad, inhalt, kGaugeDateiHoechstens);
}
