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

// An open document file, closed when it goes.
struct OffeneDatei {
    int fd = -1;
    struct stat st { };
    OffeneDatei() = default;
    OffeneDatei(const OffeneDatei&) = delete;
    OffeneDatei& operator=(const OffeneDatei&) = delete;
    ~OffeneDatei() { Schliessen(); }
    void Schliessen()
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    // A regular file with a size is read in windows; a pipe, a device or a
    // file that gives no size (as those of /proc) is read whole first.
    bool Stueckweise() const { return S_ISREG(st.st_mode) && st.st_size > 0; }
};

// Opens a document file; returns 0 or the errno of the failing step.
int Oeffnen(const std::string& path, OffeneDatei& f)
{
    f.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0)
        return errno;
    if (fstat(f.fd, &f.st) != 0)
        return errno;
    if (S_ISDIR(f.st.st_mode))
        return EISDIR;
    if (f.Stueckweise() && static_cast<uint64_t>(f.st.st_size) > kMaxDokumentBytes)
        return EFBIG;
    return 0;
}

// Reads the whole of a file without a size; returns 0 or the errno of the
// failing step.
int GanzeEingabeLesen(int fd, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    uint8_t block[65536];
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        if (bytes.size() + static_cast<size_t>(n) > kMaxDokumentBytes)
            return EFBIG;
        bytes.insert(bytes.end(), block, block + n);
    }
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

// Reads a whole document as its loading does, to the last byte; throws
// ArchiveError as that does.
void GanzLesen(Archive& ar, GespeicherteEingabe& e)
{
    EingabeLesen(ar, e);
    if (ar.Remaining() != 0)
        throw ArchiveError(Format("Die Datei ist beschädigt: hinter der letzten Zeile der Raten-Zeit-Tabelle "
                                  "stehen ab Byte %zu noch %zu Bytes.",
            ar.Position(), ar.Remaining()));
    ar.ConfirmFileEnd();
}

// Reads the open file's document; throws ArchiveError as GanzLesen does. A
// file with a size is read in windows, so that its bytes are never held
// whole beside the schedule read from them.
void DateiLesen(OffeneDatei& f, std::vector<uint8_t>& bytes, GespeicherteEingabe& e)
{
    if (f.Stueckweise()) {
        Archive ar(f.fd, f.st);
        GanzLesen(ar, e);
    } else {
        Archive ar(bytes.data(), bytes.size());
        GanzLesen(ar, e);
    }
    f.Schliessen();
    std::vector<uint8_t>().swap(bytes);
}

// Everything was read: the record takes it over (the schedule moved, not
// copied: it may hold a million lines).
void Uebernehmen(KorvelinRecord& r, GespeicherteEingabe& e)
{
    float* const parameter[11] = { &r.m_fStartzeit, &r.m_fEndzeit, &r.m_fZeitschritt, &r.m_fStartdruck,
        &r.m_fDrucktrend, &r.m_fFormationsvolumenfaktor, &r.m_fMaechtigkeit, &r.m_fPermeabilitaet,
        &r.m_fViskositaet, &r.m_fPorositaet, &r.m_fKompressibilitaet };
    for (int i = 0; i < 11; ++i)
        *parameter[i] = e.parameter[i];
    r.m_nBohrungen = e.bohrungen;
    r.m_bTage = e.tage;
    r.m_nStoerungen = e.stoerungen;
    r.m_strTitel = std::move(e.titel);
    r.m_nAusgabe = e.ausgabe;
    std::copy(e.abstand, e.abstand + e.bohrungen, r.m_fAbstand);
    std::fill(r.m_fAbstand + e.bohrungen, r.m_fAbstand + 100, 0.0f);
    std::copy(std::begin(e.abstandMess), std::end(e.abstandMess), r.m_fAbstandMess);
    std::copy(std::begin(e.abstandPuls), std::end(e.abstandPuls), r.m_fAbstandPuls);
    r.m_arrMesswerte.clear();
    r.m_arrRatenZeit = std::move(e.ratenZeit);
    r.m_bNeuRechnen = 1;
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
    Uebernehmen(*this, e);
}

bool CKorvelinDoc::OnOpenDocument(const std::string& path)
{
    auto nichtGeoeffnet = [&](int err) {
        GetMessages().Notice(
            Format("Die Datei %s kann nicht geöffnet werden: %s.", path.c_str(), Fehlertext(err).c_str()));
        return false;
    };
    OffeneDatei f;
    std::vector<uint8_t> bytes; // a file without a size only
    int err = Oeffnen(path, f);
    if (err == 0 && !f.Stueckweise())
        err = GanzeEingabeLesen(f.fd, bytes);
    if (err != 0)
        return nichtGeoeffnet(err);
    const bool leer = !f.Stueckweise() && bytes.empty();
    // An empty file holds nothing to read: the record stays as it is.
    if (!leer) {
        try {
            // Read whole first, so that a refused file leaves the record;
            // then taken over as read (one copy of the schedule, not two).
            GespeicherteEingabe e;
            DateiLesen(f, bytes, e);
            Uebernehmen(*this, e);
        } catch (const ArchiveReadError& e) {
            return nichtGeoeffnet(e.Errno());
        } catch (const ArchiveError& e) {
            GetMessages().Notice(
                Format("Die Datei %s kann nicht gelesen werden. %s", path.c_str(), e.what()));
            return false;
        }
    }
    // Neither the file nor its bytes are needed by the input and the run
    // that follow.
    f.Schliessen();
    std::vector<uint8_t>().swap(bytes);
    SetPathName(path);
    // Cleared before the input dialog, so that a change confirmed there marks
    // the document modified.
    SetModifiedFlag(false);
    if (!leer)
        OnDataChange();
    return true;
}

bool CKorvelinDoc::OnSaveDocument(const std::string& path)
{
    return Speichern(path) == 0;
}

int CKorvelinDoc::Speichern(const std::string& path)
{
    Archive ar;
    Serialize(ar);
    const auto& bytes = ar.Bytes();
    // A file the program would refuse to open again is not written.
    if (bytes.size() > kMaxDokumentBytes) {
        GetMessages().Notice(Format("Die Datei %s kann nicht gespeichert werden: das Dokument wäre %zu Bytes "
                                    "groß, geöffnet werden Dokumente bis %zu Bytes.",
            path.c_str(), bytes.size(), kMaxDokumentBytes));
        return EFBIG;
    }
    // Nor one holding what its reading refuses (a value that is no finite
    // number, a unit other than hours or days, a NUL in the title).
    try {
        GespeicherteEingabe pruefung;
        Archive zurueck(bytes.data(), bytes.size());
        GanzLesen(zurueck, pruefung);
    } catch (const ArchiveError& e) {
        std::string grund = e.what();
        const std::string beschaedigt = "Die Datei ist beschädigt: ";
        if (grund.compare(0, beschaedigt.size(), beschaedigt) == 0)
            grund = grund.substr(beschaedigt.size());
        GetMessages().Notice(
            Format("Die Datei %s wird nicht gespeichert, sie wäre nicht wieder zu öffnen: %s "
                   "Es wurde nichts geschrieben.",
                path.c_str(), grund.c_str()));
        return EINVAL;
    }
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const int err = SafeWrite(path, data)) {
        GetMessages().Notice(
            Format("Die Datei %s kann nicht gespeichert werden: %s.", path.c_str(), Fehlertext(err).c_str()));
        return err;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    return 0;
}
