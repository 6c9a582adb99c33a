#pragma once
// Reading a measured-values file as the button "Meßwertdatei öffnen" does it.
#include <string>
#include <vector>

#include "platform/Messages.h"

struct MesswertdateiErgebnis {
    std::vector<std::string> zeilen; // lines formatted "%10.3f   %18.3f  "
    std::string status; // "%d Zeilen wurden eingelesen"
};

// Shows the opening notice and the messages that end the reading early; the
// lines read before such a message are kept.
MesswertdateiErgebnis MesswertdateiLesen(const std::string& pfad, Messages& messages);
