#pragma once
// A workload of the benchmark: a record kept as JSON in bench/, ready to be
// run, with the count of its exponential-integral evaluations.
#include <cstdint>
#include <string>

#include "core/KorvelinRecord.h"

struct Arbeitslast {
    std::string name; // W1 .. W4
    std::string beschreibung;
    KorvelinRecord vorlage; // the input as stored
    int64_t schritte = 0; // time steps of the run
    int64_t auswertungen = 0; // Ei evaluations with a positive time since the change
    int bohrungen = 0; // wells of the run, image wells included
};

// Reads bench/<datei>; false with a message in fehler.
bool ArbeitslastLaden(const std::string& name, const std::string& datei, Arbeitslast& a, std::string& fehler);

// The run state of a record (schedule read, image wells built), as the run
// has it when the kernel starts. Messages of the preparation are dropped.
void Laufzustand(const KorvelinRecord& vorlage, KorvelinRecord& zustand);

// Writes the wells, entries, working values and step times of the run as
// JSON for bench/numpy_superposition.py.
bool FuerNumpySchreiben(const Arbeitslast& a, const std::string& pfad, std::string& fehler);
