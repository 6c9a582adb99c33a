#pragma once
// What a run leaves, as Python sees it: the report lines, the messages, the
// graph's points (float, as the window draws them) and every time step of the
// run (double, from the fit's model of the same wells and rate changes). The
// numpy arrays look into these vectors (no copy); a capsule keeps them alive
// as long as any array does.
#include <memory>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

class CKorvelinDoc;

struct Laufergebnis {
    std::vector<std::string> bericht;
    std::vector<std::string> meldungen;
    std::vector<float> grafikZeit, grafikDruck, grafikRate1, grafikRate2, messzeit, messdruck;
    std::vector<double> zeit, druck;
    std::vector<std::vector<double>> raten; // per pulse well, at zeit
    int bohrungen = 0;
};

// Under the document's lock, without the GIL.
void LaufergebnisAufnehmen(const CKorvelinDoc& d, const std::vector<std::string>& meldungen, Laufergebnis& e);

// With the GIL: the dict of rechnen().
pybind11::dict LaufergebnisNachPython(const std::shared_ptr<Laufergebnis>& e);
