#include "faults/SpiegelWell.h"

#include <algorithm>
#include <cmath>

#include "faults/Konstanten.h"
#include "faults/SpiegelAbstand.h"
#include "faults/SpiegelKeil.h"

namespace {

// What one construction works on: the geometry (a copy, which the two-well
// case scales to the measuring well) and the wells of the run.
struct Spiegelung {
    SpiegelGeometrie g;
    SpiegelBohrungen& b;
    Messages& messages;
};

void Parallel(Spiegelung& s, float puls1, float puls2)
{
    const float a = puls1;
    const float b = puls2;
    const float m1 = s.g.abstandMess[0];
    const float r0 = s.b.abstand[0];

    const float summe = a + b;
    const float d = m1 - a;
    float yq = r0 * r0 - d * d;
    if (yq < 0) {
        s.messages.Notice("NEGATIVES ARGUMENT IN SQRT() IN Parallel()");
        yq = 0;
    }
    const float y = std::sqrt(yq);

    s.b.anzahl = 11;
    // Images between fault 1 (x = 0) and the parallel fault (x = summe), five
    // on each side.
    const float x[11] = { 0, -a, 2 * summe - a, -2 * summe + a, 2 * summe + a, -2 * summe - a, 4 * summe - a,
        -4 * summe + a, 4 * summe + a, -4 * summe - a, 6 * summe - a };
    for (int k = 1; k <= 10; ++k) {
        const float dx = x[k] - m1;
        s.b.abstand[k] = std::sqrt(y * y + dx * dx);
    }
}

// Two faults meeting at an angle: alternate reflections of the pulse well in
// the two faults.
void Keil(Spiegelung& s, int nKeilVorgabe)
{
    const float p1 = s.g.abstandPuls[0], p2 = s.g.abstandPuls[1];
    const float m1 = s.g.abstandMess[0], m2 = s.g.abstandMess[1];
    float* abstand = s.b.abstand;
    const float r0 = abstand[0];
    const float r1 = abstand[1];

    const KeilWinkel k = KeilWinkelBerechnen(p1, p2, m1, m2, r0);
    if (k.negativ)
        s.messages.Notice("Negatives Argument");

    // The sine ratios only tell of inconsistent input.
    float s1 = (m1 - p1) / r0;
    s1 = std::clamp(s1, -1.0f, 1.0f);
    if (std::isnan(s1))
        s.messages.Notice("SINUSWERT AUSSERHALB DER GRENZEN");
    const float s2 = (m2 - p2) / r0;
    if (s2 < -1 || s2 > 1)
        s.messages.Notice("SINUSWERT AUSSERHALB DER GRENZEN");

    const float cosbeta = k.cosbeta;
    const float z1 = 2 * p2 * cosbeta + p1;
    const float z2 = 2 * p1 * cosbeta + p2;
    const float r2 = SpiegelAbstand(p2, m2, r0);
    const float r3 = SpiegelAbstand(z1, m1, r2);
    const float r4 = SpiegelAbstand(z2, m2, r1);
    const float z1neu = 2 * z2 * cosbeta - p1;
    const float z2neu = 2 * z1 * cosbeta - p2;
    // Only contradictory distances make these radicands negative.
    const float q5 = 4 * z1neu * m1 + r4 * r4;
    const float q6 = 4 * z2neu * m2 + r3 * r3;
    const float r5 = q5 > 0 ? std::sqrt(q5) : 0;
    const float r6 = q6 > 0 ? std::sqrt(q6) : 0;

    abstand[2] = r2;
    abstand[3] = r3;
    abstand[4] = r4;
    abstand[5] = r5;
    abstand[6] = r6;

    s.b.anzahl = (nKeilVorgabe >= 2 && nKeilVorgabe <= 7) ? nKeilVorgabe : KeilBohrungen(k.betages);
}

// Three or four faults: the row of fault 1 and its parallel fault 3 mirrored
// across fault 2 (and, with four, across fault 4 and both in turn).
void Stoerung3(Spiegelung& s)
{
    const float p1 = s.g.abstandPuls[0], p2 = s.g.abstandPuls[1];
    const float p3 = s.g.abstandPuls[2], p4 = s.g.abstandPuls[3];
    const float m2 = s.g.abstandMess[1], m4 = s.g.abstandMess[3];
    const bool vier = s.g.nStoerungen >= 4;
    float* abstand = s.b.abstand;

    Parallel(s, p1, p3);
    s.b.anzahl = vier ? 77 : 22;

    const double dq = static_cast<double>(m2 - p2) * (m2 - p2);
    for (int i = 0; i <= 10; ++i) {
        const double r = abstand[i];
        const double rq = r * r;
        const double q = rq + 4.0 * m2 * p2;
        if (q >= 0)
            abstand[11 + i] = static_cast<float>(std::sqrt(q));
        else if (q > -0.1)
            abstand[11 + i] = 0;
        else
            s.messages.Notice("NEGATIVES ARGUMENT in der Funktion Stoerung3");
        if (!vier)
            continue;

        const double laengs = rq - dq;
        const double reihe[5] = {
            rq + 4.0 * m4 * p4,
            laengs + std::pow(static_cast<double>(m4) + p4 + 2.0 * m2, 2),
            laengs + std::pow(static_cast<double>(m2) + p2 + 2.0 * m4, 2),
            laengs + std::pow(3.0 * m2 + p2 + 2.0 * m4, 2),
            laengs + std::pow(3.0 * m4 + p4 + 2.0 * m2, 2),
        };
        for (int k = 0; k < 5; ++k)
            if (reihe[k] >= 0)
                abstand[22 + 11 * k + i] = static_cast<float>(std::sqrt(reihe[k]));
    }
}

// Image wells of the well at abstand[0]; nKeilVorgabe 0 lets two faults be
// told apart from the distances, 11 takes them as parallel, 2..7 as a wedge
// with that many wells (so that both wells of a two-well run match).
void SpiegelWellEinerBohrung(Spiegelung& s, int nKeilVorgabe)
{
    const float p1 = s.g.abstandPuls[0], p2 = s.g.abstandPuls[1];
    const float m1 = s.g.abstandMess[0], m2 = s.g.abstandMess[1];
    const float r0 = s.b.abstand[0];

    bool parallel = ZweiStoerungenParallel(p1, p2, m1, m2);
    if (nKeilVorgabe == 11)
        parallel = true;
    else if (nKeilVorgabe != 0)
        parallel = false;

    s.b.anzahl = 2;
    s.b.abstand[1] = SpiegelAbstand(p1, m1, r0);

    if (s.g.nStoerungen == 2) {
        if (parallel)
            Parallel(s, p1, p2);
        else
            Keil(s, nKeilVorgabe);
    } else if (s.g.nStoerungen >= 3) {
        Stoerung3(s);
    }
}

// Two faults: parallel or wedge, and the wedge's size, are decided once from
// a well that keeps the entered distances (the first one not scaled as
// measuring well), so that both wells get equally many images; the kernel
// splits the wells in two equal halves.
int KeilVorgabeFuerZweiBohrungen(const SpiegelGeometrie& g, float r0, float r1)
{
    if (g.nStoerungen != 2)
        return 0;
    const float* p = g.abstandPuls;
    const float* m = g.abstandMess;
    const float rRef = r0 < kMessbohrung ? r1 : r0;
    if (ZweiStoerungenParallel(p[0], p[1], m[0], m[1]))
        return 11;
    return KeilBohrungen(KeilWinkelBerechnen(p[0], p[1], m[0], m[1], rRef).betages);
}

// The measuring well lies on the line from the observation well to the pulse
// well: its distances to the faults are interpolated (r its own distance,
// rAndere the pulse well's).
void AufMessbohrungSkalieren(SpiegelGeometrie& g, float r, float rAndere)
{
    const float m1 = g.abstandMess[0], m2 = g.abstandMess[1];
    const float m3 = g.abstandMess[2], m4 = g.abstandMess[3];
    float* p = g.abstandPuls;
    if (g.nStoerungen >= 1)
        p[0] = (p[0] - m1) * r / rAndere + m1;
    if (g.nStoerungen >= 2)
        p[1] = (p[1] - m2) * r / rAndere + m2;
    if (g.nStoerungen >= 3)
        p[2] = m1 + m3 - p[0];
    if (g.nStoerungen >= 4)
        p[3] = m2 + m4 - p[1];
}

} // namespace

void SpiegelWellVon1Bohrung(const SpiegelGeometrie& g, SpiegelBohrungen& b, Messages& messages)
{
    Spiegelung s { g, b, messages };
    SpiegelWellEinerBohrung(s, 0);
    std::fill(b.pulsbohrung, b.pulsbohrung + b.anzahl, 0);
}

void SpiegelWellVon2Bohrungen(const SpiegelGeometrie& g, SpiegelBohrungen& b, Messages& messages)
{
    constexpr int kMax = SpiegelBohrungen::kMax;
    const float r0 = b.abstand[0];
    const float r1 = b.abstand[1];
    const int nKeilVorgabe = KeilVorgabeFuerZweiBohrungen(g, r0, r1);

    float tab[kMax] = {};
    bool skaliert = false;
    int w1 = 0, w2 = 0;
    for (int pass = 1; pass <= 2; ++pass) {
        Spiegelung s { g, b, messages };
        const float r = pass == 1 ? r0 : r1;
        const float rAndere = pass == 1 ? r1 : r0;
        b.abstand[0] = r;
        // Not with the other well at distance 0, which has no line.
        if (r < kMessbohrung && !skaliert && rAndere > 0) {
            AufMessbohrungSkalieren(s.g, r, rAndere);
            skaliert = true;
        }

        SpiegelWellEinerBohrung(s, nKeilVorgabe);

        if (pass == 1) {
            w1 = b.anzahl;
            tab[0] = r0;
            tab[1] = r1;
            for (int i = 1; i < w1; ++i)
                tab[i + 1] = b.abstand[i];
        } else {
            w2 = b.anzahl;
            for (int i = 1; i < w2 && w1 + i < kMax; ++i)
                tab[w1 + i] = b.abstand[i];
        }
    }

    b.anzahl = std::min(w1 + w2, kMax);
    std::copy(tab, tab + b.anzahl, b.abstand);
    // Well 0 and the images of pulse well 1 (places 2 .. w1) follow its
    // schedule, well 1 and the images after them that of pulse well 2.
    for (int i = 0; i < b.anzahl; ++i)
        b.pulsbohrung[i] = (i == 1 || i > w1) ? 1 : 0;
}
