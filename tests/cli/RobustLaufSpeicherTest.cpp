// A run of the batch program under an address-space limit, with as many
// kernel threads as a large machine starts: at every limit it either gives
// the full report (and aus.txt) of a run without a limit or ends with status
// 1 and "Zu wenig Speicher" for the run, never by a signal (no thread to be
// had for the pool, no memory in a block on a pool thread).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "CliAufruf.h"
#include "platform/Format.h"
#include "support/Sanitizer.h"

namespace {

struct Ausgang {
    bool signal = false;
    int status = -1;
    std::string out, err, aus;
};

// korvelin-cli with the arguments in dir, limited to grenzeMiB of address
// space (0: none), with 16 kernel threads; `datei` is the file it writes.
Ausgang Aufruf(const std::string& dir, std::vector<std::string> argumente, size_t grenzeMiB,
    const std::string& datei = "aus.txt")
{
    const std::string programm = CliProgramm(), out = dir + "/out", err = dir + "/err";
    argumente.insert(argumente.begin(), programm);
    std::vector<char*> argv;
    for (std::string& a : argumente)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string faeden = "KORVELIN_THREADS=16";
    char* envp[] = { faeden.data(), nullptr };
    unlink((dir + "/" + datei).c_str());

    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only what may be called between fork and exec.
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int n = open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || n < 0 || dup2(n, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0
            || chdir(dir.c_str()) != 0)
            _exit(3);
        if (grenzeMiB > 0) {
            rlimit r {};
            r.rlim_cur = r.rlim_max = static_cast<rlim_t>(grenzeMiB) << 20;
            if (setrlimit(RLIMIT_AS, &r) != 0)
                _exit(3);
        }
        execve(programm.c_str(), argv.data(), envp);
        _exit(3);
    }
    Ausgang a;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return a;
    a.signal = WIFSIGNALED(status);
    a.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    a.out = DateiText(out);
    a.err = DateiText(err);
    a.aus = DateiText(dir + "/" + datei);
    return a;
}

// korvelin-cli run datei [--aus] in dir, as Aufruf.
Ausgang Lauf(const std::string& dir, const std::string& datei, bool aus, size_t grenzeMiB)
{
    std::vector<std::string> argumente = { "run", datei };
    if (aus)
        argumente.push_back("--aus");
    return Aufruf(dir, argumente, grenzeMiB);
}

bool EndetMit(const std::string& text, const std::string& ende)
{
    return text.size() >= ende.size() && text.compare(text.size() - ende.size(), ende.size(), ende) == 0;
}

} // namespace

TEST(RobustLaufSpeicher, RunUnderAnAddressSpaceLimitGivesTheFullReportOrSaysSo)
{
    if (kSanitizer)
        GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
    TempVerzeichnis dir;
    // A million report lines, and a short run with four faults.
    ASSERT_EQ(CliAufrufen({ "import", std::string(KORVELIN_SOURCE_DIR) + "/bench/w4.json", dir / "lang.kor" })
                  .status,
        0);
    const std::string dateien[] = { dir / "lang.kor", BeispielKor("pulstest") };

    int genug = 0, zuWenig = 0;
    for (const std::string& datei : dateien) {
        for (const bool aus : { false, true }) {
            const Ausgang voll = Lauf(dir.Pfad(), datei, aus, 0);
            ASSERT_EQ(voll.status, 0) << voll.err;
            ASSERT_EQ(voll.aus.empty(), !aus);
            for (size_t mib = 100; mib <= 1000; mib += 50) {
                SCOPED_TRACE(datei + (aus ? " --aus, " : ", ") + std::to_string(mib) + " MiB");
                const Ausgang a = Lauf(dir.Pfad(), datei, aus, mib);
                ASSERT_FALSE(a.signal) << a.err;
                if (a.status == 0) {
                    ++genug;
                    EXPECT_EQ(a.out, voll.out);
                    EXPECT_EQ(a.err, voll.err);
                    EXPECT_EQ(a.aus, voll.aus);
                } else {
                    ++zuWenig;
                    EXPECT_EQ(a.status, 1);
                    const std::string meldung
                        = "Korvelin: Zu wenig Speicher für den Lauf von " + datei + ".\n";
                    EXPECT_TRUE(a.err.size() >= meldung.size()
                        && a.err.compare(a.err.size() - meldung.size(), meldung.size(), meldung) == 0)
                        << a.err;
                }
            }
        }
    }
    EXPECT_GT(genug, 0);
    EXPECT_GT(zuWenig, 0);
}

// The commands that write JSON and the gauge import, with data enough that
// their output takes memory, under limits from too little to enough: each
// gives the output of a run without a limit, or ends with status 1 and "Zu
// wenig Speicher", never by a signal (the JSON library frees a tree through
// a heap stack, which once ended in an abort while a bad_alloc unwound).
TEST(RobustLaufSpeicher, JsonCommandsAndTheImportUnderAnAddressSpaceLimit)
{
    if (kSanitizer)
        GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
    TempVerzeichnis dir;
    std::string messwerte = "Zeit(Stunden) Druck(Bar)\n", gauge = "t;p\n";
    for (int i = 0; i < 59000; ++i)
        messwerte += Format("%.3f %.4f\n", 1 + 0.001 * i, 200 - 0.5 * std::log(1 + 0.001 * i));
    for (int i = 0; i < 200000; ++i)
        gauge += Format("%d;%.4f\n", i, 100 + 1e-5 * i);
    DateiSchreiben(dir / "viele.txt", messwerte);
    DateiSchreiben(dir / "g.csv", gauge);
    // A line of 50 MB of separators among the rows: it costs no memory by
    // its length.
    DateiSchreiben(dir / "trenner.csv", "t;p\n0;100\n" + std::string(50u << 20, ';') + "\n1;99\n2;98\n");
    const std::string kor = BeispielKor("pulstest");
    const std::string lauf = "Korvelin: Zu wenig Speicher für den Lauf von " + kor + ".\n";
    const struct {
        std::vector<std::string> argumente;
        std::string datei, meldung;
    } faelle[] = {
        { { "fit", kor, "--messwerte", dir / "viele.txt", "--frei", "Startdruck", "--json", "f.json" },
            "f.json", lauf },
        { { "diagnose", kor, "--messwerte", dir / "viele.txt", "--json", "d.json" }, "d.json", lauf },
        { { "analyse", kor, "--messwerte", dir / "viele.txt", "--json", "a.json" }, "a.json", lauf },
        { { "messwerte-import", dir / "g.csv", "m.txt", "--zeit", "s", "--ausduennen", "keine" }, "m.txt",
            "Korvelin: Zu wenig Speicher für den Import von " + (dir / "g.csv") + ".\n" },
        { { "messwerte-import", dir / "trenner.csv", "m.txt", "--zeit", "s", "--ausduennen", "keine" },
            "m.txt", "Korvelin: Zu wenig Speicher für den Import von " + (dir / "trenner.csv") + ".\n" },
    };
    for (const auto& f : faelle) {
        const std::string datei = f.datei.empty() ? "keine" : f.datei;
        const Ausgang voll = Aufruf(dir.Pfad(), f.argumente, 0, datei);
        ASSERT_EQ(voll.status, 0) << f.argumente[0] << voll.err;
        int genug = 0, zuWenig = 0;
        for (size_t mib = 130; mib <= 450; mib += 40) {
            SCOPED_TRACE(f.argumente[0] + " " + f.argumente[1] + ", " + std::to_string(mib) + " MiB");
            const Ausgang a = Aufruf(dir.Pfad(), f.argumente, mib, datei);
            ASSERT_FALSE(a.signal) << a.err;
            if (a.status == 0) {
                ++genug;
                EXPECT_EQ(a.out, voll.out);
                EXPECT_EQ(a.aus, voll.aus);
            } else {
                ++zuWenig;
                EXPECT_EQ(a.status, 1);
                EXPECT_TRUE(EndetMit(a.err, f.meldung)) << a.err;
            }
        }
        EXPECT_GT(genug, 0) << f.argumente[0];
    }
}
