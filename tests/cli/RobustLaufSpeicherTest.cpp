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

#include "CliAufruf.h"
#include "support/Sanitizer.h"

namespace {

struct Ausgang {
    bool signal = false;
    int status = -1;
    std::string out, err, aus;
};

// korvelin-cli run datei [--aus] in dir, limited to grenzeMiB of address
// space (0: none), with 16 kernel threads.
Ausgang Lauf(const std::string& dir, const std::string& datei, bool aus, size_t grenzeMiB)
{
    const std::string programm = CliProgramm(), out = dir + "/out", err = dir + "/err";
    std::vector<std::string> argumente = { programm, "run", datei };
    if (aus)
        argumente.push_back("--aus");
    std::vector<char*> argv;
    for (std::string& a : argumente)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string faeden = "KORVELIN_THREADS=16";
    char* envp[] = { faeden.data(), nullptr };
    unlink((dir + "/aus.txt").c_str());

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
    a.aus = DateiText(dir + "/aus.txt");
    return a;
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
