#pragma once
// The text of --version: the program's version and the versions of the
// libraries it was compiled with.
#include <string>

// qt: the version of Qt the program (or its drawing helper) was built with,
// null when it has none.
std::string Versionstext(const char* programm, const char* qt);
