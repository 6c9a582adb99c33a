#pragma once
// File helpers of the write tests: a file's bytes, a file written at once,
// the names in a directory, and a limit on the size of written files.
#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

inline std::string Inhalt(const std::string& pfad)
{
    std::ifstream f(pfad, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void Schreiben(const std::string& pfad, const std::string& text)
{
    std::ofstream(pfad, std::ios::binary) << text;
}

// The names in dir, sorted, without "." and "..": to see that no temporary
// file is left.
inline std::vector<std::string> Eintraege(const std::string& dir)
{
    std::vector<std::string> namen;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                namen.emplace_back(e->d_name);
        closedir(d);
    }
    std::sort(namen.begin(), namen.end());
    return namen;
}

// Limits the size of the files this process writes for the life of the
// object, so that a write fails part way as on a full disk; SIGXFSZ is
// ignored, so that the write fails with EFBIG instead of ending the process.
class Groessengrenze {
public:
    explicit Groessengrenze(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_alt);
        rlimit neu = m_alt;
        neu.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &neu);
    }
    ~Groessengrenze()
    {
        setrlimit(RLIMIT_FSIZE, &m_alt);
        std::signal(SIGXFSZ, m_signal);
    }
    Groessengrenze(const Groessengrenze&) = delete;
    Groessengrenze& operator=(const Groessengrenze&) = delete;

private:
    rlimit m_alt {};
    void (*m_signal)(int) = SIG_DFL;
};
