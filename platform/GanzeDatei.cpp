#include "platform/GanzeDatei.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

#include "platform/Fehlertext.h"
#include "platform/Format.h"

int GanzeDateiLesen(const std::string& pfad, std::string& inhalt, size_t hoechstens)
{
    inhalt.clear();
    struct stat st;
    if (stat(pfad.c_str(), &st) != 0)
        return errno ? errno : EIO;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    errno = 0;
    std::FILE* f = std::fopen(pfad.c_str(), "rb");
    if (!f)
        return errno ? errno : EIO;
    if (S_ISREG(st.st_mode) && st.st_size > 0)
        inhalt.reserve(static_cast<size_t>(st.st_size) < hoechstens ? static_cast<size_t>(st.st_size) : 0);
    std::vector<char> puffer(size_t { 1 } << 16);
    size_t n;
    while ((n = std::fread(puffer.data(), 1, puffer.size(), f)) > 0) {
        if (inhalt.size() + n > hoechstens) {
            std::fclose(f);
            inhalt.clear();
            return EFBIG;
        }
        inhalt.append(puffer.data(), n);
    }
    const int err = std::ferror(f) ? (errno ? errno : EIO) : 0;
    std::fclose(f);
    return err;
}

std::string LeseFehler(const std::string& pfad, int err)
{
    return Format("Die Datei %s kann nicht gelesen werden: %s.", pfad.c_str(), Fehlertext(err).c_str());
}
