// The memory of `korvelin-cli run` on a document with a million schedule
// lines (the reader's limit), of which a run reads the first 100: the peak
// resident size of the whole process (wait4's ru_maxrss) against the file's
// size, and against a document of the same test with only those 100 lines.
#include <cstdint>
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
        std::snprintf(zeile, sizeof zeile, "%5d    %10g   %*g", 1, 100.0 - static_cast<double>(i % 7),
            breite - 22, static_cast<double>(i + 1));
        doc.m_arrRatenZeit.emplace_back(zeile);
    }
    const std::string pfad = "/tmp/korvelin-bench-" + std::to_string(getpid()) + "-schema-"
        + std::to_string(n) + "-" + std::to_string(breite) + ".kor";
    return doc.OnSaveDocument(pfad) ? pfad : std::string();
}

// Peak resident KiB of korvelin-cli run on the file, -1 when it failed.
// A child's peak counts what it had when it was forked (Linux carries the
// high-water mark over fork and exec), so the command is started from a
// helper process forked at the benchmark's start, while it is small.
long StartenUndMessen(const std::string& pfad)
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
    struct rusage nutzung { };
    if (wait4(kind, &status, 0, &nutzung) != kind || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return nutzung.ru_maxrss;
}

int g_auftrag = -1, g_antwort = -1; // the helper's pipes

long CliSpitzeKiB(const std::string& pfad)
{
    const uint32_t laenge = static_cast<uint32_t>(pfad.size());
    long kib = -1;
    if (g_auftrag < 0 || write(g_auftrag, &laenge, sizeof laenge) != sizeof laenge
        || write(g_auftrag, pfad.data(), laenge) != static_cast<ssize_t>(laenge)
        || read(g_antwort, &kib, sizeof kib) != sizeof kib)
        return -1;
    return kib;
}

long Dateigroesse(const std::string& pfad)
{
    struct stat st { };
    return stat(pfad.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

} // namespace

// Forks the helper that starts korvelin-cli; call it first in main.
void DokumentspeicherVorbereiten()
{
    int auftrag[2], antwort[2];
    if (pipe(auftrag) != 0)
        return;
    if (pipe(antwort) != 0) {
        close(auftrag[0]);
        close(auftrag[1]);
        return;
    }
    const pid_t helfer = fork();
    if (helfer == 0) {
        close(auftrag[1]);
        close(antwort[0]);
        uint32_t laenge = 0;
        while (read(auftrag[0], &laenge, sizeof laenge) == sizeof laenge && laenge < 4096) {
            std::string pfad(laenge, '\0');
            if (read(auftrag[0], pfad.data(), laenge) != static_cast<ssize_t>(laenge))
                break;
            const long kib = StartenUndMessen(pfad);
            if (write(antwort[1], &kib, sizeof kib) != sizeof kib)
                break;
        }
        _exit(0);
    }
    close(auftrag[0]);
    close(antwort[1]);
    if (helfer < 0) {
        close(auftrag[1]);
        close(antwort[0]);
        return;
    }
    g_auftrag = auftrag[1];
    g_antwort = antwort[0];
}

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
            std::printf(
                "  Zeilen mit %d Zeichen: Datei %.1f MB, Spitze %.1f MB (%.2f x Datei); mit nur den 100 "
                "Zeilen %.1f MB\n",
                breite, bytes / 1e6, spitze * 1024.0 / 1e6, spitze * 1024.0 / static_cast<double>(bytes),
                spitzeKlein * 1024.0 / 1e6);
        else
            std::printf("  Zeilen mit %d Zeichen: korvelin-cli run gescheitert\n", breite);
        std::remove(gross.c_str());
        std::remove(klein.c_str());
    }
    if (g_auftrag >= 0) {
        close(g_auftrag); // the helper ends
        close(g_antwort);
        g_auftrag = g_antwort = -1;
    }
}
