// korvelin-cli on the largest inputs at once: a run of a million steps with a
// report line for each, a measured-values file of a million lines and the
// report written to aus.txt. It must finish, and its peak memory is reported
// (and bounded where no sanitizer inflates it).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CliAufruf.h"
#include "core/CKorvelinDoc.h"
#include "platform/Archive.h"
#include "support/Sanitizer.h"
#include "support/ScriptedMessages.h"
#include "support/Testdaten.h"

namespace {

struct Prozess {
    int status = -1;
    long spitzeKiB = 0;
};

// Runs the program in dir with stdout to /dev/null and stderr to a file.
Prozess Starten(const std::vector<std::string>& argumente, const std::string& dir, const std::string& fehler)
{
    CliArgumente argv(argumente);
    const pid_t pid = fork();
    if (pid == 0) {
        const int nichts = open("/dev/null", O_RDWR);
        const int err = open(fehler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (nichts < 0 || err < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(nichts, 0);
        dup2(nichts, 1);
        dup2(err, 2);
        execv(argv.Daten()[0], argv.Daten());
        _exit(127);
    }
    Prozess p;
    int roh = 0;
    rusage r {};
    if (pid > 0 && wait4(pid, &roh, 0, &r) == pid) {
        p.status = WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
        p.spitzeKiB = r.ru_maxrss;
    }
    return p;
}

TEST(RobustGrossCli, AMillionStepsAMillionMeasuredLinesAndAusTxt)
{
    TempVerzeichnis dir;
    {
        StrictMessages m;
        CKorvelinDoc d(m);
        d.OnNewDocument();
        Rechenbeispiel(d);
        d.m_fEndzeit = 1000;
        d.m_fZeitschritt = 0.001f;
        d.m_arrRatenZeit.push_back("    1             0             20");
        Archive ar;
        d.Serialize(ar);
        DateiSchreiben(dir / "gross.kor", std::string(ar.Bytes().begin(), ar.Bytes().end()));
        std::ofstream f(dir / "mess.txt", std::ios::binary);
        f << "Zeit Druck\n";
        for (int i = 1; i <= 1000000; ++i)
            f << i << ".5 " << 99.5 << "\n";
    }
    const Prozess p = Starten(
        { "run", dir / "gross.kor", "--messwerte", dir / "mess.txt", "--aus" }, dir.Pfad(), dir / "err");
    std::printf(
        "korvelin-cli peak memory: %ld MiB%s\n", p.spitzeKiB / 1024, kSanitizer ? " (sanitizer build)" : "");
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(DateiText(dir / "err"),
        "Korvelin: " + dir / "mess.txt" + " wird geöffnet\n"
            + "Korvelin: Die Grafik wird nur für 500 Punkte,d.h.bis 0.5 Stunden gezeichnet\nBitte erhöhen "
              "Sie "
              "die Dauer des Zeitschtittes\n"
            + "Korvelin: Es werden in der Grafik 500 von 1000000 Punkten gezeichnet, über die ganze Meßzeit "
              "verteilt.\n"
            + "Korvelin: Die Ergebnisse sind in die Datei aus.txt geschrieben!\n");
    std::ifstream aus(dir / "aus.txt", std::ios::binary);
    size_t zeilen = 0;
    for (std::string z; std::getline(aus, z);)
        ++zeilen;
    EXPECT_GT(zeilen, 990000u);
    // A report of about 25 MB and 35 MB of measured lines, each held a few
    // times while the dialog data is copied.
    if (!kSanitizer) {
        EXPECT_LT(p.spitzeKiB, 1024L * 1024);
    }
}

} // namespace
