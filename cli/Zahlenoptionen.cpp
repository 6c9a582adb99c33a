#include "cli/Zahlenoptionen.h"

#include <cmath>
#include <limits>

#include "platform/Format.h"
#include "platform/Zahlentext.h"

namespace {

std::string Exakt(double v)
{
    return Format("%.17g", v);
}

// An integer of the dialog's syntax (sign and digits, blanks around), in
// 64 bits.
bool Ganzzahl(std::string text, int64_t& out)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.erase(0, 1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    if (i == text.size())
        return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        if (v > (std::numeric_limits<int64_t>::max() - (text[i] - '0')) / 10)
            return false;
        v = v * 10 + (text[i] - '0');
    }
    out = text[0] == '-' ? -v : v;
    return true;
}

} // namespace

CLI::Validator DezimalZahl()
{
    return CLI::Validator(
        [](std::string& s) {
            double v = 0;
            if (!TextIstDouble(s, v))
                return Format("»%s« ist keine Zahl", s.c_str());
            s = Exakt(v);
            return std::string();
        },
        "ZAHL");
}

CLI::Validator PositiveDezimalZahl()
{
    return CLI::Validator(
        [](std::string& s) {
            double v = 0;
            if (!TextIstDouble(s, v))
                return Format("»%s« ist keine Zahl", s.c_str());
            if (!(v > 0))
                return Format("»%s« ist nicht größer als 0", s.c_str());
            s = Exakt(v);
            return std::string();
        },
        "ZAHL > 0");
}

CLI::Validator GanzeZahl(int64_t min, int64_t max)
{
    return CLI::Validator(
        [min, max](std::string& s) {
            int64_t v = 0;
            const bool zahl = Ganzzahl(s, v);
            // All digits but too many for 64 bits is out of the range too.
            if (!zahl
                && (s.find_first_of("0123456789") == std::string::npos
                    || s.find_first_not_of(" \t+-0123456789") != std::string::npos))
                return Format("»%s« ist keine ganze Zahl", s.c_str());
            if (!zahl || v < min || v > max)
                return Format("»%s« liegt nicht zwischen %lld und %lld", s.c_str(),
                    static_cast<long long>(min), static_cast<long long>(max));
            s = std::to_string(v);
            return std::string();
        },
        Format("%lld..%lld", static_cast<long long>(min), static_cast<long long>(max)));
}

CLI::Validator SpaltenAngabe()
{
    return CLI::Validator(
        [](std::string& s) {
            if (s.empty())
                return std::string("die Spalte fehlt");
            if (s.find_first_not_of("0123456789") != std::string::npos)
                return std::string();
            int64_t v = 0;
            if (!Ganzzahl(s, v) || v < 1 || v > std::numeric_limits<int32_t>::max())
                return Format("»%s« ist keine Spaltennummer (1 bis %d)", s.c_str(),
                    std::numeric_limits<int32_t>::max());
            s = std::to_string(v);
            return std::string();
        },
        "N|NAME");
}

CLI::Validator Auswahl(const std::vector<std::string>& namen)
{
    std::string liste;
    for (const std::string& n : namen)
        liste += (liste.empty() ? "" : ",") + n;
    return CLI::Validator(
        [namen, liste](std::string& s) {
            for (const std::string& n : namen)
                if (s == n)
                    return std::string();
            return Format("»%s« ist keine der Möglichkeiten %s", s.c_str(), liste.c_str());
        },
        "{" + liste + "}");
}

std::string AufrufFehlerText(const CLI::App* app, const CLI::Error& e)
{
    if (dynamic_cast<const CLI::ValidationError*>(&e))
        return std::string("Korvelin: ") + e.what() + ".\n";
    return CLI::FailureMessage::simple(app, e);
}
