// The memory of `korvelin-cli run` on a document with a million schedule
// lines (the reader's limit), of which a run reads the first 100: the peak
// resident size of the whole process (wait4's ru_maxrss) against the file's
// size, and against a document of the same test with only those 100 lines.
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchHilfen.h"
#include "core/CKorvelinDoc.h"

namespace {

// A valid test of one well whose schedule has n lines of the given width
// (the schedule editor's lines are 34 characters wide).
std::string Schreiben(int64_t n, int breite)
{
    StilleMeldungen still;
    CKorvelinDoc doc(still);
    doc.OnNewDocument();
    doc.m_fEndzeit = 100;
    doc.m_fStartdruck = 100;
    doc.m_fMaechtigkeit = 10;
    doc.m_fPermeabilitaet = 100;
    doc.m_nAusgabe = 10;
    doc.m_fAbstand[0] = 100;
    doc.m_arrRatenZeit.clear();
    doc.m_arrRatenZeit.reserve(static_cast<size_t>(n));
    char zeile[128];
    for (int64_t i = 0; i < n; ++i) {
        std::snprintf(zeile, sizeof zeile, "%5d    %10g   %*g", 1, 100.0 - static_cast<double>(i % 7), breite - 22,
            static_cast<double>(i + 1));
        doc.m_arrRatenZeit.emplace_back(zeile);
    }
    const std::string pfad = "/tmp/korvelin-bench-" + std::to_string(getpid()) + "-schema-"
        + std::to_string(n) + "-" + std::to_string(breite) + ".kor";
    return doc.OnSaveDocument(pfad) ? pfad : std::string();
}

// Peak resident KiB of korvelin-cli run on the file, -1 when it failed.
long CliSpitzeKiB(const std::string& pfad)
{
    const pid_t kind = fork();
    if (kind == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execl(KORVELIN_BENCH_CLI, KORVELIN_BENCH_CLI, "run", pfad.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (kind < 0)
        return -1;
    int status = 0;
    struct rusage nutzung {};
    if (wait4(kind, &status, 0, &nutzung) != kind || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return nutzung.ru_maxrss;
}

long Dateigroesse(const std::string& pfad)
{
    struct stat st {};
    return stat(pfad.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

} // namespace

void DokumentspeicherZusammenfassen()
{
    std::printf("\nSpeicher von korvelin-cli run, Dokument mit 10^6 Schemazeilen (der Lauf liest die ersten "
                "100; Spitze des residenten Speichers des ganzen Prozesses):\n");
    for (const int breite : { 34, 62 }) {
        const std::string gross = Schreiben(1000000, breite);
        const std::string klein = Schreiben(100, breite);
        if (gross.empty() || klein.empty()) {
            std::printf("  Zeilen mit %d Zeichen: Dokument nicht geschrieben\n", breite);
            continue;
        }
        const long spitze = CliSpitzeKiB(gross);
        const long spitzeKlein = CliSpitzeKiB(klein);
        const long bytes = Dateigroesse(gross);
        if (spitze > 0 && spitzeKlein > 0 && bytes > 0)
            std::printf("  Zeilen mit %d Zeichen: Datei %.1f MB, Spitze %.1f MB (%.2f x Datei); mit nur den 100 "
                        "Zeilen %.1f MB\n",
                breite, bytes / 1e6, spitze * 1024.0 / 1e6, spitze * 1024.0 / static_cast<double>(bytes),
                spitzeKlein * 1024.0 / 1e6);
        else
            std::printf("  Zeilen mit %d Zeichen: korvelin-cli run gescheitert\n", breite);
        std::remove(gross.c_str());
        std::remove(klein.c_str());
    }
}
