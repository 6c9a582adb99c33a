#include "schnittstelle/Dokumentzugang.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CKorvelinDoc.h"
#include "platform/Fehlertext.h"
#include "platform/Format.h"

namespace {

// The input dialog for loading only: cancelled at once, so no run follows.
class NurLaden : public InputDialog {
public:
    bool DoModal(DlgInputDaten&) override
    {
        geladen = true;
        return false;
    }
    bool geladen = false;
};

} // namespace

std::string AbsoluterPfad(const std::string& pfad)
{
    std::error_code ec;
    const auto p = std::filesystem::absolute(pfad, ec);
    return ec ? pfad : p.lexically_normal().string();
}

int LesbarkeitPruefen(const std::string& pfad)
{
    struct stat st;
    if (stat(pfad.c_str(), &st) != 0)
        return errno ? errno : EIO;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return access(pfad.c_str(), R_OK) == 0 ? 0 : (errno ? errno : EACCES);
    errno = 0;
    std::FILE* f = std::fopen(pfad.c_str(), "rb");
    if (!f)
        return errno ? errno : EIO;
    std::getc(f);
    const int err = std::ferror(f) ? (errno ? errno : EIO) : 0;
    std::fclose(f);
    return err;
}

std::string SchreibFehler(const std::string& pfad, int err)
{
    return Format("Die Datei %s kann nicht geschrieben werden: %s.", pfad.c_str(), Fehlertext(err).c_str());
}

bool OhneLaufLaden(CKorvelinDoc& doc, const std::string& datei, Messages& messages)
{
    NurLaden laden;
    doc.SetInputDialog(&laden);
    const bool ok = doc.OnOpenDocument(AbsoluterPfad(datei));
    doc.SetInputDialog(nullptr);
    if (!ok)
        return false;
    if (!laden.geladen) {
        messages.Notice(Format("Die Datei %s ist leer: sie enthält keine Eingabe.", datei.c_str()));
        return false;
    }
    return true;
}
