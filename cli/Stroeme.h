#pragma once
// "-" as a file name of korvelin-cli: the standard input where a command
// reads a file, the standard output where it writes one.
#include <string>

std::string EingabeDatei(const std::string& pfad); // "-" gives /dev/stdin
std::string AusgabeDatei(const std::string& pfad); // "-" gives /dev/stdout
// Whether the output goes to the standard output ("-" or /dev/stdout), so
// that the text report does not go there as well.
bool ZurStandardausgabe(const std::string& pfad);
