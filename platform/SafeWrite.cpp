#include "platform/SafeWrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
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
        ziel = verweis.front() == '/' ? verweis : Verzeichnis(ziel) + "/" + verweis;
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

} // namespace

int SafeWrite(const std::string& path, std::string_view data)
{
    if (path.empty())
        return ENOENT;
    const std::string ziel = Ziel(path);

    struct stat alt;
    const bool vorhanden = stat(ziel.c_str(), &alt) == 0;
    if (vorhanden && S_ISDIR(alt.st_mode))
        return EISDIR;
    // A device or a pipe has no old content to keep, and a file renamed over
    // it would take its place: write into it.
    if (vorhanden && !S_ISREG(alt.st_mode)) {
        const int fd = open(ziel.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno;
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        int err = WriteAll(fd, data);
        if (close(fd) != 0 && err == 0 && errno != EINTR)
            err = errno;
        return err;
    }

    // A fresh name beside the target; O_EXCL so that nothing else is hit.
    std::string temp;
    int fd = -1;
    for (int versuch = 0; fd < 0; ++versuch) {
        temp = Format(
            "%s/.korvelin-%ld-%d.tmp", Verzeichnis(ziel).c_str(), static_cast<long>(getpid()), versuch);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || versuch >= 100))
            return errno;
    }

    auto aufgeben = [&](int err) {
        if (fd >= 0)
            close(fd);
        unlink(temp.c_str());
        return err;
    };

    // Keep the permissions of the file being replaced.
    if (vorhanden && fchmod(fd, alt.st_mode & 07777) != 0 && errno != EPERM)
        return aufgeben(errno);
    if (const int err = WriteAll(fd, data))
        return aufgeben(err);
    if (fsync(fd) != 0 && errno != EINVAL)
        return aufgeben(errno);
    const int rc = close(fd);
    fd = -1;
    if (rc != 0 && errno != EINTR)
        return aufgeben(errno);
    if (rename(temp.c_str(), ziel.c_str()) != 0)
        return aufgeben(errno);

    // Make the rename itself durable; a failure here loses nothing.
    const int dfd = open(Verzeichnis(ziel).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return 0;
}
