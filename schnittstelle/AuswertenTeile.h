#pragma once
// The pieces of auswerten: a working folder of its own, a command's output
// kept while it goes to the report, the messages remembered, the document
// stretched to the readings and the input as report lines.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/KorvelinEingabe.h"
#include "platform/Messages.h"

// A fresh folder under the system's temporary folder, removed with all it
// holds at the end; fehler says why there is none.
struct Arbeitsordner {
    Arbeitsordner();
    ~Arbeitsordner();
    Arbeitsordner(const Arbeitsordner&) = delete;
    Arbeitsordner& operator=(const Arbeitsordner&) = delete;
    std::string pfad, fehler;
};

// Runs the command on an output of its own; what it wrote goes to bericht
// (none when null) and into text. Returns the command's status.
int Mitschreiben(const std::function<int(std::FILE*)>& befehl, std::FILE* bericht, std::string& text);

// Remembers the last message; passes them on when weitergeben.
class MerkendeMeldungen : public Messages {
public:
    explicit MerkendeMeldungen(Messages& weiter, bool weitergeben = true)
        : m_weiter(weiter)
        , m_weitergeben(weitergeben)
    {
    }
    void Notice(const std::string& text) override;
    bool Question(const std::string& text) override;
    Answer QuestionYesNoCancel(const std::string& text) override;
    std::string letzte;

private:
    Messages& m_weiter;
    bool m_weitergeben;
};

// Passes every message on but the one that only says that the file the
// command itself wrote is being opened (still).
class OhneOeffnungsmeldung : public Messages {
public:
    explicit OhneOeffnungsmeldung(Messages& weiter)
        : m_weiter(weiter)
    {
    }
    void Notice(const std::string& text) override
    {
        if (still.empty() || text != still)
            m_weiter.Notice(text);
    }
    bool Question(const std::string& text) override { return m_weiter.Question(text); }
    Answer QuestionYesNoCancel(const std::string& text) override
    {
        return m_weiter.QuestionYesNoCancel(text);
    }
    std::string still;

private:
    Messages& m_weiter;
};

// The JSON file, null when it is not there or does not read.
nlohmann::ordered_json JsonDateiLesen(const std::string& pfad);

// The document to ziel, its end time moved to the last reading of the
// measured-values file when that lies beyond it (a line to bericht says so)
// and its step made coarser when the span then holds over 500 steps.
int DokumentAnpassenAnMesswerte(const std::string& dokument, const std::string& messwerte,
    const std::string& ziel, Messages& messages, std::FILE* bericht);

// The shortest "%g" text that reads back to the same float.
std::string FloatText(float f);

// The input of a test as report lines: title, time range, properties, wells,
// schedule.
std::vector<std::string> EingabeZeilen(const KorvelinEingabe& e);
