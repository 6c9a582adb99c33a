#include "CliAufruf.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include <gtest/gtest.h>

TempVerzeichnis::TempVerzeichnis()
{
    std::string muster = (std::filesystem::temp_directory_path() / "korvelin-cli-XXXXXX").string();
    if (!mkdtemp(muster.data()))
        throw std::runtime_error("mkdtemp failed");
    m_pfad = muster;
}

TempVerzeichnis::~TempVerzeichnis()
{
    std::error_code ec;
    std::filesystem::remove_all(m_pfad, ec);
}

std::string CliProgramm()
{
    return std::string(KORVELIN_BINARY_DIR) + "/cli/korvelin-cli";
}

CliArgumente::CliArgumente(std::vector<std::string> argumente)
{
    m_texte.push_back(CliProgramm());
    m_texte.insert(m_texte.end(), argumente.begin(), argumente.end());
    for (std::string& a : m_texte)
        m_zeiger.push_back(a.data());
    m_zeiger.push_back(nullptr);
}

std::string BeispielJson(const std::string& name)
{
    return std::string(KORVELIN_SOURCE_DIR) + "/examples/" + name + ".json";
}

std::string BeispielKor(const std::string& name)
{
    return std::string(KORVELIN_BINARY_DIR) + "/examples/" + name + ".kor";
}

std::string ShellWort(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

CliErgebnis ShellAufrufen(const std::string& zeile)
{
    TempVerzeichnis ablage;
    const std::string befehl
        = "( " + zeile + " ) </dev/null >" + ShellWort(ablage / "out") + " 2>" + ShellWort(ablage / "err");
    const int roh = std::system(befehl.c_str());
    CliErgebnis e;
    e.status = WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
    e.out = DateiText(ablage / "out");
    e.err = DateiText(ablage / "err");
    for (const char* bericht : { "Sanitizer", "runtime error:" })
        EXPECT_EQ(e.err.find(bericht), std::string::npos) << befehl << "\n" << e.err;
    return e;
}

CliErgebnis CliAufrufen(const std::vector<std::string>& argumente, const std::string& arbeitsverzeichnis)
{
    std::string befehl;
    if (!arbeitsverzeichnis.empty())
        befehl = "cd " + ShellWort(arbeitsverzeichnis) + " && ";
    // As on a machine without a display.
    befehl += "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + ShellWort(CliProgramm());
    for (const std::string& a : argumente)
        befehl += " " + ShellWort(a);
    return ShellAufrufen(befehl);
}

std::string DateiText(const std::string& pfad)
{
    std::ifstream f(pfad, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void DateiSchreiben(const std::string& pfad, const std::string& inhalt)
{
    std::ofstream f(pfad, std::ios::binary);
    f << inhalt;
}

std::vector<std::string> Zeilen(const std::string& text)
{
    std::vector<std::string> z;
    std::istringstream s(text);
    for (std::string zeile; std::getline(s, zeile);)
        z.push_back(zeile);
    return z;
}
