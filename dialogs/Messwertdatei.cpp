#include "dialogs/Messwertdatei.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/Messreihe.h"
#include "platform/Format.h"

namespace {

std::string VollerPfad(const std::string& pfad)
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(pfad, ec);
    return ec ? pfad : p.string();
}

} // namespace

MesswertdateiErgebnis MesswertdateiLesen(const std::string& pfad, Messages& messages)
{
    MesswertdateiErgebnis e;
    std::FILE* f = std::fopen(pfad.c_str(), "rb");
    messages.Notice(VollerPfad(pfad) + " wird geöffnet");
    if (f) {
        Messdatei d = MessdateiLesen(f);
        std::fclose(f);
        if (const std::string hinweise = HinweiseText(d); !hinweise.empty())
            messages.Notice(hinweise);
        if (!d.grenze.empty())
            messages.Notice(d.grenze);
        if (!d.fehler.empty())
            messages.Notice(d.fehler);
        e.zeilen = std::move(d.zeilen);
        e.fehler = std::move(d.fehler);
    }
    e.status = Format("%d Zeilen wurden eingelesen", static_cast<int>(e.zeilen.size()));
    return e;
}
