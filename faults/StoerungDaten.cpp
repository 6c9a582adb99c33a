// The geometry check of the fault dialog. It works on the members alone, so
// that the input dialog can run it on values that were never shown.
#include "faults/StoerungDaten.h"

#include <cmath>
#include <string>

#include "faults/Konstanten.h"
#include "faults/SpiegelKeil.h"
#include "platform/Format.h"

namespace {
constexpr float kToleranzParallel = 0.1f; // faults 1 and 3
constexpr float kToleranzSenkrecht = 0.15f; // fault 2 perpendicular to fault 1
constexpr float kToleranzParallel24 = 1.0f; // faults 2 and 4

// A ratio that is no number (R = 0 with equal distances) lies outside as well.
bool Ausserhalb(float s)
{
    return !(s >= -1 && s <= 1);
}
// The wells' distance the checks use: that of the pulse well (with two
// wells, the one not closer than the measuring-well limit).
void PulsAbstandSetzen(StoerungDaten& d)
{
    const int n = d.m_nStoerungen;
    const int N = d.m_nBohrungen;
    const float R1 = d.m_fAbstand1, R2 = d.m_fAbstand2;
    if (n >= 1 && N == 2) {
        d.m_fPulsAbstand = 0;
        if (R1 < kMessbohrung && R2 >= kMessbohrung)
            d.m_fPulsAbstand = R2;
        if (R2 < kMessbohrung && R1 >= kMessbohrung)
            d.m_fPulsAbstand = R1;
    } else if (n >= 1 && N == 1) {
        d.m_fPulsAbstand = R1;
    }
}

// Fault k (1-based) seen from both wells, with R the wells' distance: its
// difference of distances is larger than R. With differenz, the message ends
// with it.
std::string AbstandsdifferenzMeldung(const float* m, const float* p, int k, float R, const float* differenz)
{
    std::string text
        = Format("Abstand Meßbohrung   zur %d.Störung:%g\nAbstand Pulsbohrung  zur %d.Störung:%g\n"
                 "Abstand Meßbohrung zur Pulsbohrung:%g\n!!! %g < ABSTANDSDIFFERENZ",
            k, double(m[k - 1]), k, double(p[k - 1]), double(R), double(R));
    if (differenz != nullptr)
        text += Format(" %g", double(*differenz));
    return text;
}

// Every arrangement: both wells' distances to faults 1 and 2 are above 0.
std::string AbstaendePruefen(const StoerungDaten& d)
{
    const float* p = d.m_fAbstandPuls;
    const float* m = d.m_fAbstandMess;
    for (int k = 1; k <= 2 && k <= d.m_nStoerungen; ++k)
        if (m[k - 1] <= 0 || p[k - 1] <= 0)
            return Format("Der Abstand zur %d.Störung muß größer Null sein!", k);
    return {};
}

// One fault and one well: the wells lie farther apart than their distances
// to the fault differ.
std::string EineStoerungPruefen(const StoerungDaten& d)
{
    const float* p = d.m_fAbstandPuls;
    const float* m = d.m_fAbstandMess;
    const float d1 = std::fabs(m[0] - p[0]);
    if (d.m_nStoerungen == 1 && d.m_nBohrungen == 1 && d.m_fAbstand1 <= d1)
        return Format(
            "Die Abstandsdifferenz zur 1.Störung %g > Bohrungsabstand %g", double(d1), double(d.m_fAbstand1));
    return {};
}

// Two faults or more: the same for faults 1 and 2, the sine ratios of both,
// and for exactly two faults an angle between them of at most 180 degrees.
std::string ZweiStoerungenPruefen(const StoerungDaten& d)
{
    const int n = d.m_nStoerungen;
    const float* p = d.m_fAbstandPuls;
    const float* m = d.m_fAbstandMess;
    const float R = d.m_fPulsAbstand;
    const float d1 = std::fabs(m[0] - p[0]);
    const float differenz[2] = { d1, std::fabs(m[1] - p[1]) };
    if (d.m_nBohrungen == 1)
        for (int k = 1; k <= 2; ++k)
            if (R < differenz[k - 1])
                return Format("Die Abstandsdifferenz %g minus %g zur %d.Störung %g > Bohrungsabstand %g",
                    double(m[k - 1]), double(p[k - 1]), k, double(differenz[k - 1]), double(R));
    const float s1 = (m[0] - p[0]) / R;
    if (Ausserhalb(s1))
        return AbstandsdifferenzMeldung(m, p, 1, R, &d1);
    const float s2 = (m[1] - p[1]) / R;
    if (Ausserhalb(s2))
        return AbstandsdifferenzMeldung(m, p, 2, R, nullptr);
    if (n == 2) {
        const float beta1 = std::asin(s1) * kGrad;
        const float beta2 = std::asin(s2) * kGrad;
        if (beta1 + beta2 > 180)
            return "Der Winkel zwischen den Störungen ist > 180°";
    }
    return {};
}

// Two faults: the angle between them, shown and kept as the status.
void WinkelMelden(StoerungDaten& d, Messages& messages)
{
    const float* p = d.m_fAbstandPuls;
    const float* m = d.m_fAbstandMess;
    // The wedge's own construction; the angle is shown only when the
    // distances give a cosine in range.
    const KeilWinkel k = KeilWinkelBerechnen(p[0], p[1], m[0], m[1], d.m_fPulsAbstand);
    if (k.imBereich) {
        d.m_strStatus = Format("Der Winkel zwischen der 1.+ 2.Störung beträgt %5.2f Grad", double(k.betages));
        messages.Notice(d.m_strStatus);
    }
}

// Fault 2 is not perpendicular to fault 1: the distances of each well to
// fault 2 that would make it so (by the side the pulse well lies on).
std::string NichtSenkrechtMeldung(const float* m, const float* p, float h)
{
    return Format("Die 2.Störung steht nicht senkrecht auf der 1.Störung\n"
                  "Wenn der Abstand der Meßbohrung von der 2.Störung %g ist\n"
                  "muß der Abstand der Pulsbohrung von der 2.Störung %g sein\nbzw.\n"
                  "Wenn der Abstand der Pulsbohrung von der 2.Störung %g ist\n"
                  "muß der Abstand der Meßbohrung von der 2.Störung %g sein.",
        double(m[1]), double(m[1] + h), double(p[1]), double(p[1] - h));
}

// Three faults or more: fault 3 parallel to fault 1 and fault 2 perpendicular
// to both; the pulse well's distances to faults 2 and 3 are then corrected to
// fit exactly.
std::string DreiStoerungenPruefen(StoerungDaten& d, Messages& messages)
{
    float* p = d.m_fAbstandPuls;
    const float* m = d.m_fAbstandMess;
    const float R = d.m_fPulsAbstand;
    if (std::fabs(p[0] + p[2] - m[0] - m[2]) > kToleranzParallel)
        return Format("1.+3.Störung sind nicht parallel\n%g + %g muß gleich %g + %g sein", double(p[0]),
            double(p[2]), double(m[0]), double(m[2]));
    // The wells' separation along fault 1 is the difference of their
    // distances to fault 2.
    const float hq = R * R - (m[0] - p[0]) * (m[0] - p[0]);
    if (hq < 0)
        return AbstandsdifferenzMeldung(m, p, 1, R, nullptr);
    const float h = std::sqrt(hq);
    const float d2 = m[1] - p[1];
    if (std::fabs(h - std::fabs(d2)) > kToleranzSenkrecht)
        return NichtSenkrechtMeldung(m, p, d2 < 0 ? h : -h);
    p[1] = d2 < 0 ? m[1] + h : m[1] - h;
    // "korrogiert": spelled as the program has always shown it; do not correct.
    messages.Notice(
        Format("Der Abstand der Pulsbohrung von der 2.Störung wurde auf %g korrogiert", double(p[1])));
    p[2] = m[0] + m[2] - p[0];
    messages.Notice(
        Format("Der Abstand der Pulsbohrung von der 3.Störung wurde auf %g korrigiert", double(p[2])));
    return {};
}

// Four faults: fault 4 parallel to fault 2 within a metre; the well farther
// off gets the distance to fault 4 that makes it exact.
std::string VierStoerungenPruefen(StoerungDaten& d, Messages& messages)
{
    float* p = d.m_fAbstandPuls;
    float* m = d.m_fAbstandMess;
    const float a = p[1] + p[3];
    const float b = m[1] + m[3];
    const float diff = a - b;
    // The well whose distance is taken as given, the one to be corrected.
    const bool messKorrigieren = diff > 0;
    if (std::fabs(diff) > kToleranzParallel24)
        return Format("Die 2.+4.Störung sind nicht parallel\n"
                      "Wenn der Abstand der %s zur 4.Störung %g ist\n"
                      "muß der Abstand der %s zur 4.Störung %g sein",
            messKorrigieren ? "Pulsbohrung" : "Messbohrung", double(messKorrigieren ? p[3] : m[3]),
            messKorrigieren ? "Meßbohrung" : "Pulsbohrung", double(messKorrigieren ? a - m[1] : b - p[1]));
    float& wert = messKorrigieren ? m[3] : p[3];
    const float alt = wert;
    wert = messKorrigieren ? a - m[1] : b - p[1];
    // A correction that the message would show as "von 400 nach 400" (none,
    // or below the six digits) is not announced.
    if (Format("%g", double(wert)) != Format("%g", double(alt)))
        messages.Notice(Format("Der Abstand der %s zur 4.Störung\nwurde von %g nach %g korrigiert",
            messKorrigieren ? "Messbohrung" : "Pulsbohrung", double(alt), double(wert)));
    return {};
}

} // namespace

int StoerungDaten::Pruefen(Messages& messages)
{
    const int n = m_nStoerungen;
    m_strStatus = " ";
    PulsAbstandSetzen(*this);

    std::string fehler = AbstaendePruefen(*this);
    if (fehler.empty())
        fehler = EineStoerungPruefen(*this);
    if (fehler.empty() && n >= 2)
        fehler = ZweiStoerungenPruefen(*this);
    if (fehler.empty() && n == 2)
        WinkelMelden(*this, messages);
    if (fehler.empty() && n >= 3)
        fehler = DreiStoerungenPruefen(*this, messages);
    if (fehler.empty() && n == 4)
        fehler = VierStoerungenPruefen(*this, messages);
    if (!fehler.empty()) {
        messages.Notice(fehler);
        m_bFehler = 1;
        return 1;
    }
    m_bFehler = 0;
    return 0;
}

bool StoerungDaten::OkPruefen(Messages& messages)
{
    if (m_nStoerungen > 0 && m_nBohrungen >= 3) {
        messages.Notice("Bei mehr als zwei Bohrungen dürfen keine Störungen gewählt werden\n"
                        "Die Stoerungszahl wird auf Null gesetzt!");
        m_nStoerungen = 0;
    }
    if (m_nBohrungen == 2) {
        const float R1 = m_fAbstand1, R2 = m_fAbstand2;
        if (R1 > kMessbohrung && R2 > kMessbohrung) {
            messages.Notice("Bei 2 Bohrungen muß eine Bohrung Meßbohrung sein,\n"
                            "d.h.der Bohrungsabstand dieser Pulsbohrung muß < 7 m sein");
            return false;
        }
        if (R1 > 0 && R1 < kMessbohrung && R2 > 0 && R2 < kMessbohrung) {
            messages.Notice("Bei 2 Bohrungen muß eine Bohrung Pulsbohrung sein,\n"
                            "d.h.der Bohrungsabstand dieser Pulsbohrung muß > 7 m sein");
            return false;
        }
        if (R1 == 0 || R2 == 0) {
            messages.Notice("Bei 2 Bohrungen muß eine Bohrung Pulsbohrung sein,\n"
                            "d.h.der Bohrungsabstand dieser Pulsbohrung muß > 0 m und <7 m sein");
            return false;
        }
    }
    for (int k = 1; k <= m_nStoerungen && k <= 4; ++k)
        if (m_fAbstandPuls[k - 1] == 0 || m_fAbstandMess[k - 1] == 0) {
            messages.Notice(Format("Der Abstand zur %d.Störung ist Null!", k));
            return false;
        }
    return m_nStoerungen == 0 || Pruefen(messages) == 0;
}
