#pragma once
// The pressure at the observation well for one time step, as a pure function
// of the step's time. Built once per run from the record (the wells of the
// run with their schedule slices); afterwards Druck may be called for any
// step, in any order and from any thread, and gives the same bits for the
// same time.
#include <cstdint>
#include <vector>

#include "core/KorvelinRecord.h"

class KernelDruck {
public:
    explicit KernelDruck(const KorvelinRecord& rec);

    // Wells the well loop reaches (all of the run, unless the schedule table
    // runs out first).
    int Bohrungen() const { return static_cast<int>(m_bohrungen.size()); }

    // Schedule slice of well k: entries [Erster(k), Ende(k)) of the record's
    // tables.
    int Erster(int k) const { return m_bohrungen[k].tabelleErster; }
    int Ende(int k) const { return m_bohrungen[k].tabelleEnde; }

    // Pressure p at time t. When spalten > 0, the pressure changes of wells
    // 0 .. spalten-1 are written to dp (0 for wells the loop does not reach).
    float Druck(float t, float* dp, int spalten) const;

private:
    struct Eintrag {
        float bisVorher; // until-time of the previous entry; 0 for a well's first entry
        float dq; // rate change at that time
    };
    struct Bohrung {
        double rr; // squared distance, double
        int32_t erster, ende; // into m_eintraege
        int32_t tabelleErster, tabelleEnde; // into the record's schedule tables
    };

    std::vector<Eintrag> m_eintraege;
    std::vector<Bohrung> m_bohrungen;
    double m_eta36 = 0; // 3.6 * eta
    double m_F = 1; // hours per time unit
    double m_faktor = 0; // formation volume factor * 9.329
    double m_T = 0; // transmissibility k h / mu (single precision value)
    float m_trend = 0;
    float m_start = 0;
};
