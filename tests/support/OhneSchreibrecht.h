#pragma once
// Takes the write permission of a directory away for the life of the object,
// for root too. chmod 0555 is enough for an ordinary user; root passes every
// permission check, so as root this thread's file access also runs under an
// unprivileged file-system user id (setfsuid: file access only, this thread
// only) for as long as the object lives. Either way a write into the
// directory fails with EACCES, as it does for a user without the right.
#include <string>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

class OhneSchreibrecht {
public:
    explicit OhneSchreibrecht(const std::string& dir)
        : m_dir(dir)
    {
        m_ok = chmod(m_dir.c_str(), 0555) == 0;
        if (m_ok && geteuid() == 0) {
            setfsuid(kNobody);
            // setfsuid reports the previous id; a second call tells whether it took.
            m_ok = setfsuid(static_cast<uid_t>(-1)) == kNobody;
        }
    }
    ~OhneSchreibrecht()
    {
        if (geteuid() == 0)
            setfsuid(0);
        chmod(m_dir.c_str(), 0755);
    }
    OhneSchreibrecht(const OhneSchreibrecht&) = delete;
    OhneSchreibrecht& operator=(const OhneSchreibrecht&) = delete;

    // False when the permission could not be taken away (then the test fails).
    bool Ok() const { return m_ok; }

private:
    static constexpr uid_t kNobody = 65534;
    std::string m_dir;
    bool m_ok = false;
};
