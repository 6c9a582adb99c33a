#include "cli/Stroeme.h"

std::string EingabeDatei(const std::string& pfad)
{
    return pfad == "-" ? std::string("/dev/stdin") : pfad;
}

std::string AusgabeDatei(const std::string& pfad)
{
    return pfad == "-" ? std::string("/dev/stdout") : pfad;
}

bool ZurStandardausgabe(const std::string& pfad)
{
    return pfad == "-" || pfad == "/dev/stdout" || pfad == "/dev/fd/1" || pfad == "/proc/self/fd/1";
}
