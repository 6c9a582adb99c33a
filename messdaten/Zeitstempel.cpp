#include "messdaten/Zeitstempel.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <cstdio>

// The standard library of C++17 has no calendar; the day numbers come from
// Boost.Date_Time's Gregorian calendar (header only).
bool TageSeit1970(int jahr, int monat, int tag, int64_t& tage)
{
    using Kalender = boost::gregorian::gregorian_calendar;
    if (jahr < 1400 || jahr > 9999 || monat < 1 || monat > 12 || tag < 1)
        return false;
    const auto y = static_cast<unsigned short>(jahr);
    const auto m = static_cast<unsigned short>(monat);
    if (tag > Kalender::end_of_month_day(y, m))
        return false;
    static const int64_t epoche = Kalender::day_number(Kalender::ymd_type(1970, 1, 1));
    tage = static_cast<int64_t>(
               Kalender::day_number(Kalender::ymd_type(y, m, static_cast<unsigned short>(tag))))
        - epoche;
    return true;
}

namespace {

struct Leser {
    std::string_view s;
    size_t i = 0;
    bool Ende() const { return i >= s.size(); }
    bool Ist(char c) const { return i < s.size() && s[i] == c; }
    // Exactly n digits.
    bool Ziffern(int n, int& wert)
    {
        wert = 0;
        for (int k = 0; k < n; ++k, ++i) {
            if (i >= s.size() || s[i] < '0' || s[i] > '9')
                return false;
            wert = wert * 10 + (s[i] - '0');
        }
        return true;
    }
    // One or two digits (day and month of the German form may stand alone).
    bool EinOderZwei(int& wert)
    {
        if (!Ziffern(1, wert))
            return false;
        int z = 0;
        if (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            Ziffern(1, z);
            wert = wert * 10 + z;
        }
        return true;
    }
};

// hh:mm[:ss[.f...]], microseconds of the day.
bool UhrzeitLesen(Leser& l, int64_t& mikro)
{
    int h = 0, m = 0, sek = 0;
    if (!l.EinOderZwei(h) || !l.Ist(':'))
        return false;
    ++l.i;
    if (!l.Ziffern(2, m))
        return false;
    int64_t bruch = 0;
    if (l.Ist(':')) {
        ++l.i;
        if (!l.Ziffern(2, sek))
            return false;
        if (l.Ist('.') || l.Ist(',')) {
            ++l.i;
            int64_t stelle = 100000;
            bool eine = false;
            while (!l.Ende() && l.s[l.i] >= '0' && l.s[l.i] <= '9') {
                bruch += (l.s[l.i] - '0') * stelle;
                stelle /= 10;
                eine = true;
                ++l.i;
            }
            if (!eine)
                return false;
        }
    }
    // 24:00:00 is the end of a day; a leap second is not taken.
    if (h > 24 || m > 59 || sek > 59 || (h == 24 && (m || sek || bruch)))
        return false;
    mikro = ((static_cast<int64_t>(h) * 60 + m) * 60 + sek) * 1000000 + bruch;
    return true;
}

} // namespace

bool ZeitstempelLesen(std::string_view text, Zeitstempel& zeit)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    Leser l { text };
    int jahr = 0, monat = 0, tag = 0;
    bool iso = false;
    if (text.size() >= 5 && text[4] == '-') {
        iso = true;
        if (!l.Ziffern(4, jahr) || !l.Ist('-'))
            return false;
        ++l.i;
        if (!l.Ziffern(2, monat) || !l.Ist('-'))
            return false;
        ++l.i;
        if (!l.Ziffern(2, tag))
            return false;
    } else {
        if (!l.EinOderZwei(tag) || !l.Ist('.'))
            return false;
        ++l.i;
        if (!l.EinOderZwei(monat) || !l.Ist('.'))
            return false;
        ++l.i;
        if (!l.Ziffern(4, jahr))
            return false;
    }
    int64_t tage = 0;
    if (!TageSeit1970(jahr, monat, tag, tage))
        return false;
    int64_t mikro = 0;
    if (!l.Ende()) {
        if (l.Ist(' ') || (iso && (l.Ist('T') || l.Ist('t')))) {
            ++l.i;
            while (l.Ist(' '))
                ++l.i;
        } else
            return false;
        if (!UhrzeitLesen(l, mikro))
            return false;
    }
    int64_t versatz = 0; // minutes east of UTC
    if (iso && !l.Ende()) {
        if (l.Ist('Z') || l.Ist('z')) {
            ++l.i;
        } else if (l.Ist('+') || l.Ist('-')) {
            const int vz = l.Ist('-') ? -1 : 1;
            ++l.i;
            int oh = 0, om = 0;
            if (!l.Ziffern(2, oh))
                return false;
            if (l.Ist(':'))
                ++l.i;
            if (!l.Ziffern(2, om) || oh > 23 || om > 59)
                return false;
            versatz = static_cast<int64_t>(vz) * (oh * 60 + om);
        }
    }
    if (!l.Ende())
        return false;
    using std::chrono::microseconds;
    using std::chrono::minutes;
    using Tage = std::chrono::duration<int64_t, std::ratio<86400>>;
    zeit = std::chrono::duration_cast<Zeitstempel>(Tage(tage)) + microseconds(mikro)
        - std::chrono::duration_cast<Zeitstempel>(minutes(versatz));
    return true;
}

std::string ZeitstempelText(Zeitstempel zeit)
{
    using Tage = std::chrono::duration<int64_t, std::ratio<86400>>;
    auto tage = std::chrono::floor<Tage>(zeit);
    int64_t rest = (zeit - tage).count();
    // Civil date from the day count through the calendar's own inverse.
    using Kalender = boost::gregorian::gregorian_calendar;
    static const auto epoche = Kalender::day_number(Kalender::ymd_type(1970, 1, 1));
    const auto ymd = Kalender::from_day_number(static_cast<Kalender::date_int_type>(epoche + tage.count()));
    const int64_t sek = rest / 1000000;
    const int64_t mikro = rest % 1000000;
    char puffer[64];
    if (mikro)
        std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02dT%02d:%02d:%02d.%06d", static_cast<int>(ymd.year),
            static_cast<int>(ymd.month), static_cast<int>(ymd.day), static_cast<int>(sek / 3600),
            static_cast<int>(sek / 60 % 60), static_cast<int>(sek % 60), static_cast<int>(mikro));
    else
        std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(ymd.year),
            static_cast<int>(ymd.month), static_cast<int>(ymd.day), static_cast<int>(sek / 3600),
            static_cast<int>(sek / 60 % 60), static_cast<int>(sek % 60));
    return puffer;
}
