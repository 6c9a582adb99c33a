// The document file: the input of one test in the archive layout, no header.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CKorvelinDoc.h"
#include "core/Grenzen.h"
#include "platform/Archive.h"
#include "platform/Fehlertext.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"

namespace {

// The stored input, read completely before the record takes any of it.
struct GespeicherteEingabe {
    float parameter[11] = {};
    int32_t bohrungen = 0;
    int32_t tage = 0;
    int32_t stoerungen = 0;
    std::string titel;
    int32_t ausgabe = 0;
    float abstand[KorvelinRecord::kMaxPulsbohrungen] = {};
    float abstandMess[4] = {};
    float abstandPuls[4] = {};
    std::vector<std::string> ratenZeit;
};

// Reads a whole file; returns 0 or the errno of the failing step.
int DateiLesen(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        close(fd);
        return err;
    }
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        return EISDIR;
    }
    uint8_t block[65536];
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            close(fd);
            return err;
        }
        if (n == 0)
            break;
        if (bytes.size() + static_cast<size_t>(n) > kMaxDokumentBytes) {
            close(fd);
            return EFBIG;
        }
        bytes.insert(bytes.end(), block, block + n);
    }
    close(fd);
    return 0;
}

// No field of the input can hold a value that is not a finite number (the
// fields refuse such texts), and the checks of the input dialog compare
// plainly, which would let NaN pass: a file holding one is damaged. Throws
// ArchiveError naming the byte.
void EingabeLesen(Archive& ar, GespeicherteEingabe& e)
{
    auto zahl = [&ar](float& ziel, const std::string& was) {
        const size_t stelle = ar.Position();
        ar >> ziel;
        if (!std::isfinite(ziel))
            throw ArchiveError(Format("Die Datei ist beschädigt: an Byte %zu steht für %s keine endliche "
                                      "Zahl (%s).",
                stelle, was.c_str(), std::isnan(ziel) ? "nan" : "unendlich"));
    };
    static const char* const kParameterNamen[11] = { "die Startzeit", "die Endzeit", "den Zeitschritt",
        "den Startdruck", "den Drucktrend", "den Formationsvolumenfaktor", "die Mächtigkeit",
        "die Permeabilität", "die Viskosität", "die Porosität", "die Kompressibilität" };

    for (int i = 0; i < 11; ++i)
        zahl(e.parameter[i], kParameterNamen[i]);
    ar >> e.bohrungen;
    const size_t tageStelle = ar.Position();
    ar >> e.tage >> e.stoerungen;
    // Counts outside what the input dialog admits would index past the
    // record's arrays; a document of this program never holds them.
    if (e.bohrungen < 1 || e.bohrungen > KorvelinRecord::kMaxPulsbohrungen)
        throw ArchiveError(Format("Die Anzahl der Pulsbohrungen ist %d, erlaubt sind 1 bis %d.", e.bohrungen,
            KorvelinRecord::kMaxPulsbohrungen));
    // The unit is a yes or no: any other number would run as days, and an
    // export and import would change it.
    if (e.tage != 0 && e.tage != 1)
        throw ArchiveError(Format("Die Datei ist beschädigt: an Byte %zu steht für die Zeiteinheit %d, "
                                  "erlaubt sind 0 (Stunden) und 1 (Tage).",
            tageStelle, e.tage));
    if (e.stoerungen < 0 || e.stoerungen > 4)
        throw ArchiveError(Format("Die Anzahl der Störungen ist %d, erlaubt sind 0 bis 4.", e.stoerungen));
    const size_t titelStelle = ar.Position();
    ar >> e.titel;
    // A NUL would end the title wherever it is shown or printed.
    if (const size_t i = e.titel.find('\0'); i != std::string::npos)
        throw ArchiveError(
            Format("Die Datei ist beschädigt: der Titel ab Byte %zu enthält an seiner %zu. Stelle "
                   "ein Nullzeichen.",
                titelStelle, i + 1));
    ar >> e.ausgabe;
    for (int i = 0; i < e.bohrungen; ++i)
        zahl(e.abstand[i], Format("den Abstand der %d.Pulsbohrung", i + 1));
    for (int k = 0; k < 4; ++k) {
        zahl(e.abstandMess[k], Format("den Abstand der Meßbohrung zur %d.Störung", k + 1));
        zahl(e.abstandPuls[k], Format("den Abstand der Pulsbohrung zur %d.Störung", k + 1));
    }
    e.ratenZeit = ar.ReadStringList(kMaxSchemazeilen);
}

// Reads a whole document's bytes as its loading does, to the last byte;
// throws ArchiveError as that does.
void GanzLesen(const uint8_t* data, size_t size, GespeicherteEingabe& e)
{
    Archive ar(data, size);
    EingabeLesen(ar, e);
    if (ar.Remaining() != 0)
        throw ArchiveError(Format("Die Datei ist beschädigt: hinter der letzten Zeile der Raten-Zeit-Tabelle "
                                  "stehen ab Byte %zu noch %zu Bytes.",
            ar.Position(), ar.Remaining()));
}

} // namespace

void CKorvelinDoc::Serialize(Archive& ar)
{
    float* const parameter[11] = { &m_fStartzeit, &m_fEndzeit, &m_fZeitschritt, &m_fStartdruck,
        &m_fDrucktrend, &m_fFormationsvolumenfaktor, &m_fMaechtigkeit, &m_fPermeabilitaet, &m_fViskositaet,
        &m_fPorositaet, &m_fKompressibilitaet };
    if (ar.IsStoring()) {
        for (const float* p : parameter)
            ar << *p;
        ar << m_nBohrungen << m_bTage << m_nStoerungen << m_strTitel << m_nAusgabe;
        // Outside a run the count is the entered one; the bound only guards
        // the array.
        const int n = std::clamp(m_nBohrungen, 0, kMaxBohrungen);
        for (int i = 0; i < n; ++i)
            ar << m_fAbstand[i];
        for (int k = 0; k < 4; ++k)
            ar << m_fAbstandMess[k] << m_fAbstandPuls[k];
        ar << m_arrRatenZeit;
        return;
    }

    GespeicherteEingabe e;
    EingabeLesen(ar, e);

    // Everything was read: take it over.
    for (int i = 0; i < 11; ++i)
        *parameter[i] = e.parameter[i];
    m_nBohrungen = e.bohrungen;
    m_bTage = e.tage;
    m_nStoerungen = e.stoerungen;
    m_strTitel = std::move(e.titel);
    m_nAusgabe = e.ausgabe;
    std::copy(e.abstand, e.abstand + e.bohrungen, m_fAbstand);
    std::fill(m_fAbstand + e.bohrungen, m_fAbstand + 100, 0.0f);
    std::copy(std::begin(e.abstandMess), std::end(e.abstandMess), m_fAbstandMess);
    std::copy(std::begin(e.abstandPuls), std::end(e.abstandPuls), m_fAbstandPuls);
    m_arrMesswerte.clear();
    m_arrRatenZeit = std::move(e.ratenZeit);
    m_bNeuRechnen = 1;
}

bool CKorvelinDoc::OnOpenDocument(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (const int err = DateiLesen(path, bytes)) {
        GetMessages().Notice(
            Format("Die Datei %s kann nicht geöffnet werden: %s.", path.c_str(), Fehlertext(err).c_str()));
        return false;
    }
    // An empty file holds nothing to read: the record stays as it is.
    if (!bytes.empty()) {
        try {
            // Checked whole first, so that a refused file leaves the record.
            GespeicherteEingabe pruefung;
            GanzLesen(bytes.data(), bytes.size(), pruefung);
            Archive ar(bytes.data(), bytes.size());
            Serialize(ar);
        } catch (const ArchiveError& e) {
            GetMessages().Notice(
                Format("Die Datei %s kann nicht gelesen werden. %s", path.c_str(), e.what()));
            return false;
        }
    }
    SetPathName(path);
    // Cleared before the input dialog, so that a change confirmed there marks
    // the document modified.
    SetModifiedFlag(false);
    if (!bytes.empty())
        OnDataChange();
    return true;
}

bool CKorvelinDoc::OnSaveDocument(const std::string& path)
{
    Archive ar;
    Serialize(ar);
    const auto& bytes = ar.Bytes();
    // A file the program would refuse to open again is not written.
    if (bytes.size() > kMaxDokumentBytes) {
        GetMessages().Notice(Format("Die Datei %s kann nicht gespeichert werden: das Dokument wäre %zu Bytes "
                                    "groß, geöffnet werden Dokumente bis %zu Bytes.",
            path.c_str(), bytes.size(), kMaxDokumentBytes));
        return false;
    }
    // Nor one holding what its reading refuses (a value that is no finite
    // number, a unit other than hours or days, a NUL in the title).
    try {
        GespeicherteEingabe pruefung;
        GanzLesen(bytes.data(), bytes.size(), pruefung);
    } catch (const ArchiveError& e) {
        std::string grund = e.what();
        const std::string beschaedigt = "Die Datei ist beschädigt: ";
        if (grund.compare(0, beschaedigt.size(), beschaedigt) == 0)
            grund = grund.substr(beschaedigt.size());
        GetMessages().Notice(
            Format("Die Datei %s wird nicht gespeichert, sie wäre nicht wieder zu öffnen: %s "
                   "Es wurde nichts geschrieben.",
                path.c_str(), grund.c_str()));
        return false;
    }
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const int err = SafeWrite(path, data)) {
        GetMessages().Notice(
            Format("Die Datei %s kann nicht gespeichert werden: %s.", path.c_str(), Fehlertext(err).c_str()));
        return false;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}
