#pragma once
// German text for an errno value, for messages that name a file and what went
// wrong with it ("Zugriff verweigert").
#include <string>

std::string Fehlertext(int errnum);
