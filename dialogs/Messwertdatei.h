#pragma once
// Reading a measured-values file as the button "Meßwertdatei öffnen" does it,
// with the one reader of core/Messreihe.h.
#include <string>
#include <vector>

#include "platform/Messages.h"

struct MesswertdateiErgebnis {
    std::vector<std::string> zeilen; // the data lines as they stand in the file
    std::string status; // "%d Zeilen wurden eingelesen"
    std::string fehler; // why the file was refused (no lines then), else empty
};

// Shows the opening notice, then one notice naming the lines passed over, the
// limit reached or why the file is refused.
MesswertdateiErgebnis MesswertdateiLesen(const std::string& pfad, Messages& messages);
