#include "dialogs/Messwertdatei.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/Grenzen.h"
#include "platform/Format.h"
#include "platform/Zeilenlesen.h"

namespace {

// The longest line the reading takes (its buffer held 100 with the end).
constexpr size_t kMaxZeichen = 99;

// One line without its end (LF or CR LF); false at the end of the file. A
// line too long to be taken is cut after kMaxZeichen + 2 characters (still
// too long after a CR is dropped), so that a file without line breaks (or a
// device without end) never fills the memory.
bool ZeileHolen(std::FILE* f, std::string& zeile)
{
    zeile.clear();
    int c = 0;
    bool etwas = false;
    while (zeile.size() < kMaxZeichen + 2 && (c = std::fgetc(f)) != EOF) {
        etwas = true;
        if (c == '\n')
            break;
        zeile.push_back(static_cast<char>(c));
    }
    if (!etwas)
        return false;
    if (!zeile.empty() && zeile.back() == '\r')
        zeile.pop_back();
    return true;
}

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
        std::string zeile;
        for (int L = 1; ZeileHolen(f, zeile); ++L) {
            if (zeile.size() > kMaxZeichen) {
                messages.Notice(Format("In der %d.Zeile 100 Zeichen gelesen", L));
                break;
            }
            float zeit = 0;
            float druck = 0;
            const int n = ZeileLesenFF(zeile, zeit, druck);
            if (L >= 2 && n != 2) {
                // "enhält": spelled as the program has always shown it; do not correct.
                messages.Notice(Format("Die Zeile enhält keine 2 Werte\n %s", zeile.c_str()));
                break;
            }
            if (L >= 2 && e.zeilen.size() >= kMaxMesswerte) {
                messages.Notice(Format("Die Datei enthält mehr als %zu Meßwerte; es werden die ersten %zu "
                                       "genommen.",
                    kMaxMesswerte, kMaxMesswerte));
                break;
            }
            if (L >= 2)
                e.zeilen.push_back(
                    Format("%10.3f   %18.3f  ", static_cast<double>(zeit), static_cast<double>(druck)));
        }
        std::fclose(f);
        e.zeilen.shrink_to_fit();
    }
    e.status = Format("%d Zeilen wurden eingelesen", static_cast<int>(e.zeilen.size()));
    return e;
}
