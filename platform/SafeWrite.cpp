#include "platform/SafeWrite.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Format.h"

namespace {

std::string Verzeichnis(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that is finally replaced: the target of a symbolic link, or the
// path itself. A link whose target does not exist (yet) still names where
// the file goes, as it would for a plain open.
std::string Ziel(const std::string& path)
{
    std::string ziel = path;
    for (int ebene = 0; ebene < 40; ++ebene) {
        struct stat st;
        if (lstat(ziel.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return ziel;
        if (char* real = realpath(ziel.c_str(), nullptr)) {
            std::string r = real;
            std::free(real);
            return r;
        }
        char text[PATH_MAX];
        const ssize_t n = readlink(ziel.c_str(), text, sizeof text - 1);
        if (n <= 0)
            return ziel;
        const std::string verweis(text, static_cast<size_t>(n));
        ziel = verweis.front() == '/' ? verweis : Verzeichnis(ziel).append("/").append(verweis);
    }
    return ziel;
}

int WriteAll(int fd, std::string_view data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// The temporary files being written, for the signal handler: fixed slots of
// plain characters, since a handler may only call async-signal-safe
// functions (unlink, sigaction, raise) and must not allocate.
constexpr int kSlots = 8;
char g_namen[kSlots][PATH_MAX];
std::atomic<bool> g_belegt[kSlots];
// Every signal whose default action ends the process and that a user, a
// terminal, a closed pipe or a limit sends while a file is written.
const int kSignale[]
    = { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ, SIGXCPU, SIGVTALRM };
constexpr int kSignalZahl = sizeof kSignale / sizeof kSignale[0];
struct sigaction g_vorher[kSignalZahl];
bool g_eingerichtet[kSignalZahl];
int g_offen = 0; // slots in use, under g_mutex
std::mutex g_mutex;

extern "C" void TempEntfernen(int sig)
{
    for (int i = 0; i < kSlots; ++i)
        if (g_belegt[i].load())
            unlink(g_namen[i]);
    // The signal's own course: the default end of the process (only such
    // signals are caught). It is blocked while this runs and comes again
    // when the handler returns.
    for (int k = 0; k < kSignalZahl; ++k)
        if (kSignale[k] == sig)
            sigaction(sig, &g_vorher[k], nullptr);
    raise(sig);
}

int Anmelden(const std::string& name)
{
    if (name.size() >= PATH_MAX)
        return -1;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (int i = 0; i < kSlots; ++i) {
        if (g_belegt[i].load())
            continue;
        std::memcpy(g_namen[i], name.c_str(), name.size() + 1);
        g_belegt[i].store(true);
        if (g_offen++ == 0) {
            for (int k = 0; k < kSignalZahl; ++k) {
                struct sigaction neu { };
                neu.sa_handler = TempEntfernen;
                sigemptyset(&neu.sa_mask);
                g_eingerichtet[k] = false;
                if (sigaction(kSignale[k], nullptr, &g_vorher[k]) != 0)
                    continue;
                // Only a signal that would end the process (its default
                // action) takes the file with it. One the process ignores
                // stays ignored, and one it handles itself is left to it: the
                // process may go on (a timer, a Ctrl-C that Python turns into
                // an exception later), and the file with it.
                if ((g_vorher[k].sa_flags & SA_SIGINFO) || g_vorher[k].sa_handler != SIG_DFL)
                    continue;
                g_eingerichtet[k] = sigaction(kSignale[k], &neu, nullptr) == 0;
            }
        }
        return i;
    }
    return -1;
}

void Abmelden(int slot)
{
    if (slot < 0)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_belegt[slot].store(false);
    if (--g_offen == 0)
        for (int k = 0; k < kSignalZahl; ++k)
            if (g_eingerichtet[k])
                sigaction(kSignale[k], &g_vorher[k], nullptr);
}

constexpr size_t kPuffer = size_t(1) << 16;

} // namespace

SafeWriter::~SafeWriter()
{
    if (m_offen)
        Cancel();
}

int SafeWriter::Open(const std::string& path)
{
    if (m_offen)
        Cancel();
    m_err = 0;
    m_temp.clear();
    m_puffer.clear();
    if (path.empty())
        return m_err = ENOENT;
    // The process's own standard output, by any of its names, is written
    // into as it stands (a pipe, a terminal, or a file the shell opened,
    // which keeps its offset), after what went there through stdio.
    if (path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1") {
        std::fflush(stdout);
        m_fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        if (m_fd < 0)
            return m_err = errno;
        m_offen = true;
        return 0;
    }
    // A device or a pipe has no old content to keep, and a file renamed over
    // it would take its place: write into it (also where a link names no
    // file, as /dev/fd/N does for a pipe).
    struct stat folge;
    if (stat(path.c_str(), &folge) == 0 && !S_ISREG(folge.st_mode) && !S_ISDIR(folge.st_mode)) {
        m_ziel = path;
        m_fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            return m_err = errno;
        fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
        m_offen = true;
        return 0;
    }
    m_ziel = Ziel(path);
    // Still a link after following: a loop (or a chain deeper than the
    // system follows), which a plain open refuses too; replacing the link
    // would break it silently.
    struct stat verweis;
    if (lstat(m_ziel.c_str(), &verweis) == 0 && S_ISLNK(verweis.st_mode))
        return m_err = ELOOP;

    struct stat alt;
    const bool vorhanden = stat(m_ziel.c_str(), &alt) == 0;
    if (vorhanden && S_ISDIR(alt.st_mode))
        return m_err = EISDIR;

    // A fresh name beside the target; O_EXCL so that nothing else is hit.
    for (int versuch = 0; m_fd < 0; ++versuch) {
        m_temp = Format(
            "%s/.korvelin-%ld-%d.tmp", Verzeichnis(m_ziel).c_str(), static_cast<long>(getpid()), versuch);
        m_fd = open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno != EEXIST || versuch >= 100)) {
            m_temp.clear();
            return m_err = errno;
        }
    }
    m_slot = Anmelden(m_temp);
    m_offen = true;

    // Keep the owner, group and permissions of the file being replaced (the
    // owner first: a change of owner may clear the set-id bits). What the
    // process may not set stays its own.
    if (vorhanden) {
        if (fchown(m_fd, alt.st_uid, alt.st_gid) != 0 && errno != EPERM) {
            m_err = errno;
            Cancel();
            return m_err;
        }
        if (fchmod(m_fd, alt.st_mode & 07777) != 0 && errno != EPERM) {
            m_err = errno;
            Cancel();
            return m_err;
        }
    }
    return 0;
}

int SafeWriter::Flush()
{
    if (m_err == 0 && !m_puffer.empty())
        m_err = WriteAll(m_fd, m_puffer);
    m_puffer.clear();
    return m_err;
}

int SafeWriter::Write(std::string_view data)
{
    if (!m_offen)
        return m_err ? m_err : EBADF;
    if (m_err)
        return m_err;
    if (m_puffer.size() + data.size() <= kPuffer) {
        m_puffer.append(data.data(), data.size());
        return 0;
    }
    if (Flush())
        return m_err;
    if (data.size() >= kPuffer)
        return m_err = WriteAll(m_fd, data);
    m_puffer.assign(data.data(), data.size());
    return 0;
}

int SafeWriter::Commit()
{
    if (!m_offen)
        return m_err ? m_err : EBADF;
    if (Flush()) {
        const int err = m_err;
        Cancel();
        return m_err = err;
    }
    if (m_temp.empty()) {
        // A device: what it refused when it was closed is a failure too.
        const int rc = close(m_fd);
        m_fd = -1;
        m_offen = false;
        if (rc != 0 && errno != EINTR)
            m_err = errno;
        return m_err;
    }
    int err = 0;
    if (fsync(m_fd) != 0 && errno != EINVAL)
        err = errno;
    const int rc = close(m_fd);
    m_fd = -1;
    if (err == 0 && rc != 0 && errno != EINTR)
        err = errno;
    if (err == 0 && rename(m_temp.c_str(), m_ziel.c_str()) != 0)
        err = errno;
    if (err != 0) {
        m_err = err;
        Cancel();
        return m_err;
    }
    Abmelden(m_slot);
    m_slot = -1;
    m_temp.clear();
    m_offen = false;

    // Make the rename itself durable; a failure here loses nothing.
    const int dfd = open(Verzeichnis(m_ziel).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return 0;
}

void SafeWriter::Cancel()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        unlink(m_temp.c_str());
    Abmelden(m_slot);
    m_slot = -1;
    m_temp.clear();
    m_puffer.clear();
    m_offen = false;
}

int SafeWrite(const std::string& path, std::string_view data)
{
    SafeWriter w;
    if (const int err = w.Open(path))
        return err;
    if (const int err = w.Write(data)) {
        w.Cancel();
        return err;
    }
    return w.Commit();
}
