#pragma once
// korvelin.Dokument in C++: one test. Every method that reads or writes the
// document holds its lock; the GIL is released only while the pure C++ work
// (and the wait for the lock) happens, and every Python object is built with
// the GIL held, outside the lock.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "core/CKorvelinDoc.h"

// Keeps every message in its order; a question (no run asks one) is
// answered No, as korvelin-cli does.
class Sammler : public Messages {
public:
    void Notice(const std::string& text) override { texte.push_back(text); }
    bool Question(const std::string& text) override
    {
        texte.push_back(text);
        return false;
    }
    std::string Letzte() const { return texte.empty() ? std::string() : texte.back(); }
    std::vector<std::string> texte;
};

class Dokument {
public:
    Dokument();

    static std::unique_ptr<Dokument> Laden(const pybind11::handle& pfad);
    static std::unique_ptr<Dokument> AusJson(const pybind11::dict& eingabe);

    void Speichern(const pybind11::handle& pfad);
    pybind11::object AlsJson();
    // The fields of eingabe (JSON names) taken over after the input dialog's
    // checks accepted the whole input; Eingabefehler naming the field else,
    // and the document stays as it was.
    void EingabeSetzen(const pybind11::dict& eingabe);
    std::unique_ptr<Dokument> Kopie();
    void MesswerteLaden(const pybind11::handle& pfad);
    void MesswerteSetzen(const std::vector<double>& zeit, const std::vector<double>& druck);

    pybind11::dict Rechnen(bool detail);
    pybind11::object Anpassen(
        const pybind11::handle& messwerte, const std::vector<std::string>& frei, bool uebernehmen);
    pybind11::object Analysieren(double aufloesung);
    pybind11::object Diagnose(double fenster);
    // The model of the fit at the times (double precision), after the run.
    pybind11::object DruckBei(const pybind11::handle& zeiten);

private:
    // The input dialog confirmed as korvelin-cli run confirms it, and the
    // run; Eingabefehler with OK's message when the checks refuse. Under the
    // document's lock, without the GIL. False when the run was interrupted
    // (a signal); the document is then as before.
    bool Bestaetigen(bool detail, const std::string& messwertdatei, class PythonLauf* lauf);

    Sammler m_meldungen;
    std::unique_ptr<CKorvelinDoc> m_doc;
    std::string m_messwertdatei;
    std::vector<std::string> m_messzeilen; // measured values from arrays, as lines of the file
    std::mutex m_sperre;
};
