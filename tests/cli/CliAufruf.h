#pragma once
// Runs the built korvelin-cli as a user would and collects what it wrote.
#include <string>
#include <vector>

struct CliErgebnis {
    int status = -1;
    std::string out;
    std::string err;
};

// A fresh directory for one test, removed at the end.
class TempVerzeichnis {
public:
    TempVerzeichnis();
    ~TempVerzeichnis();
    TempVerzeichnis(const TempVerzeichnis&) = delete;
    TempVerzeichnis& operator=(const TempVerzeichnis&) = delete;
    const std::string& Pfad() const { return m_pfad; }
    std::string operator/(const std::string& name) const { return m_pfad + "/" + name; }

private:
    std::string m_pfad;
};

std::string CliProgramm();

// The argument vector of korvelin-cli with these arguments, for execv in a
// child the test starts itself (the texts live as long as it does).
class CliArgumente {
public:
    explicit CliArgumente(std::vector<std::string> argumente);
    char** Daten() { return m_zeiger.data(); }

private:
    std::vector<std::string> m_texte;
    std::vector<char*> m_zeiger;
};
std::string BeispielJson(const std::string& name); // examples/<name>.json
std::string BeispielKor(const std::string& name); // the built examples/<name>.kor

// s as one word of a shell command line.
std::string ShellWort(const std::string& s);
// Runs a shell command line with stdin from /dev/null and collects what it
// wrote; a sanitizer's report in its stderr fails the test.
CliErgebnis ShellAufrufen(const std::string& zeile);

// Runs korvelin-cli with the arguments (each quoted for the shell) in the
// directory arbeitsverzeichnis (the current one when empty), with no stdin
// and no display.
// Fails the test on any sanitizer report.
CliErgebnis CliAufrufen(
    const std::vector<std::string>& argumente, const std::string& arbeitsverzeichnis = "");

std::string DateiText(const std::string& pfad);
void DateiSchreiben(const std::string& pfad, const std::string& inhalt);
std::vector<std::string> Zeilen(const std::string& text);
