// The geometry check of the fault dialog. It works on the members alone, so
// that the input dialog can run it on values that were never shown.
#include "faults/StoerungDaten.h"

#include <cmath>

#include "platform/Format.h"

namespace {
constexpr float kGrad = 57.295784f; // radians to degrees, single precision
constexpr float kMessbohrung = 7.0f; // a measuring well lies closer than this
constexpr float kToleranzParallel = 0.1f; // faults 1 and 3
constexpr float kToleranzSenkrecht = 0.15f; // fault 2 perpendicular to fault 1
constexpr float kToleranzParallel24 = 1.0f; // faults 2 and 4

// A ratio that is no number (R = 0 with equal distances) lies outside as well.
bool Ausserhalb(float s)
{
    return !(s >= -1 && s <= 1);
}
} // namespace

int StoerungDaten::Pruefen(Messages& messages)
{
    const int n = m_nStoerungen;
    const int N = m_nBohrungen;
    const float R1 = m_fAbstand1, R2 = m_fAbstand2;
    float* p = m_fAbstandPuls;
    float* m = m_fAbstandMess;

    auto fehler = [&](const std::string& text) {
        messages.Notice(text);
        m_bFehler = 1;
        return 1;
    };

    m_strStatus = " ";

    if (n >= 1 && N == 2) {
        m_fPulsAbstand = 0;
        if (R1 < kMessbohrung && R2 >= kMessbohrung)
            m_fPulsAbstand = R2;
        if (R2 < kMessbohrung && R1 >= kMessbohrung)
            m_fPulsAbstand = R1;
    } else if (n >= 1 && N == 1) {
        m_fPulsAbstand = R1;
    }
    const float R = m_fPulsAbstand;

    if (n >= 1 && (m[0] <= 0 || p[0] <= 0))
        return fehler("Der Abstand zur 1.Störung muß größer Null sein!");
    if (n >= 2 && (m[1] <= 0 || p[1] <= 0))
        return fehler("Der Abstand zur 2.Störung muß größer Null sein!");

    const float d1 = std::fabs(m[0] - p[0]);
    if (n == 1 && N == 1 && R1 <= d1)
        return fehler(
            Format("Die Abstandsdifferenz zur 1.Störung %g > Bohrungsabstand %g", double(d1), double(R1)));

    if (n >= 2) {
        const float d2 = std::fabs(m[1] - p[1]);
        if (N == 1 && R < d1)
            return fehler(Format("Die Abstandsdifferenz %g minus %g zur 1.Störung %g > Bohrungsabstand %g",
                double(m[0]), double(p[0]), double(d1), double(R)));
        if (N == 1 && R < d2)
            return fehler(Format("Die Abstandsdifferenz %g minus %g zur 2.Störung %g > Bohrungsabstand %g",
                double(m[1]), double(p[1]), double(d2), double(R)));
        const float s1 = (m[0] - p[0]) / R;
        if (Ausserhalb(s1))
            return fehler(
                Format("Abstand Meßbohrung   zur 1.Störung:%g\nAbstand Pulsbohrung  zur 1.Störung:%g\n"
                       "Abstand Meßbohrung zur Pulsbohrung:%g\n!!! %g < ABSTANDSDIFFERENZ %g",
                    double(m[0]), double(p[0]), double(R), double(R), double(d1)));
        const float s2 = (m[1] - p[1]) / R;
        if (Ausserhalb(s2))
            return fehler(
                Format("Abstand Meßbohrung   zur 2.Störung:%g\nAbstand Pulsbohrung  zur 2.Störung:%g\n"
                       "Abstand Meßbohrung zur Pulsbohrung:%g\n!!! %g < ABSTANDSDIFFERENZ",
                    double(m[1]), double(p[1]), double(R), double(R)));
        if (n == 2) {
            const float beta1 = std::asin(s1) * kGrad;
            const float beta2 = std::asin(s2) * kGrad;
            if (beta1 + beta2 > 180)
                return fehler("Der Winkel zwischen den Störungen ist > 180°");
        }
    }

    if (n == 2) {
        const float q1 = R * R - (p[0] - m[0]) * (p[0] - m[0]);
        const float q2 = R * R - (p[1] - m[1]) * (p[1] - m[1]);
        const float x1 = q1 < 0 ? 0 : std::sqrt(q1);
        const float x2 = q2 < 0 ? 0 : std::sqrt(q2);
        const float y1y2 = (p[0] - m[0]) * (p[1] - m[1]);
        const float cosbeta = (x1 * x2 - y1y2) / (R * R);
        if (cosbeta >= -1 && cosbeta <= 1) {
            const float beta = std::acos(cosbeta) * kGrad;
            m_strStatus = Format("Der Winkel zwischen der 1.+ 2.Störung beträgt %5.2f Grad", double(beta));
            messages.Notice(m_strStatus);
        }
    }

    if (n >= 3) {
        // Fault 3 parallel to fault 1.
        if (std::fabs(p[0] + p[2] - m[0] - m[2]) > kToleranzParallel)
            return fehler(Format("1.+3.Störung sind nicht parallel\n%g + %g muß gleich %g + %g sein",
                double(p[0]), double(p[2]), double(m[0]), double(m[2])));
        // Fault 2 perpendicular: the wells' separation along fault 1 is the
        // difference of their distances to fault 2.
        const float hq = R * R - (m[0] - p[0]) * (m[0] - p[0]);
        if (hq < 0)
            return fehler(
                Format("Abstand Meßbohrung   zur 1.Störung:%g\nAbstand Pulsbohrung  zur 1.Störung:%g\n"
                       "Abstand Meßbohrung zur Pulsbohrung:%g\n!!! %g < ABSTANDSDIFFERENZ",
                    double(m[0]), double(p[0]), double(R), double(R)));
        const float h = std::sqrt(hq);
        const float d2 = m[1] - p[1];
        const float e = std::fabs(h - std::fabs(d2));
        if (e > kToleranzSenkrecht) {
            if (d2 < 0)
                return fehler(Format("Die 2.Störung steht nicht senkrecht auf der 1.Störung\n"
                                     "Wenn der Abstand der Meßbohrung von der 2.Störung %g ist\n"
                                     "muß der Abstand der Pulsbohrung von der 2.Störung %g sein\nbzw.\n"
                                     "Wenn der Abstand der Pulsbohrung von der 2.Störung %g ist\n"
                                     "muß der Abstand der Meßbohrung von der 2.Störung %g sein.",
                    double(m[1]), double(m[1] + h), double(p[1]), double(p[1] - h)));
            return fehler(Format("Die 2.Störung steht nicht senkrecht auf der 1.Störung\n"
                                 "Wenn der Abstand der Meßbohrung von der 2.Störung %g ist\n"
                                 "muß der Abstand der Pulsbohrung von der 2.Störung %g sein\nbzw.\n"
                                 "Wenn der Abstand der Pulsbohrung von der 2.Störung %g ist\n"
                                 "muß der Abstand der Meßbohrung von der 2.Störung %g sein.",
                double(m[1]), double(m[1] - h), double(p[1]), double(p[1] + h)));
        }
        p[1] = d2 < 0 ? m[1] + h : m[1] - h;
        messages.Notice(
            Format("Der Abstand der Pulsbohrung von der 2.Störung wurde auf %g korrogiert", double(p[1])));
        p[2] = m[0] + m[2] - p[0];
        messages.Notice(
            Format("Der Abstand der Pulsbohrung von der 3.Störung wurde auf %g korrigiert", double(p[2])));
    }

    if (n == 4) {
        // Fault 4 parallel to fault 2.
        const float a = p[1] + p[3];
        const float b = m[1] + m[3];
        const float diff = a - b;
        if (std::fabs(diff) > kToleranzParallel24) {
            if (diff > 0)
                return fehler(Format("Die 2.+4.Störung sind nicht parallel\n"
                                     "Wenn der Abstand der Pulsbohrung zur 4.Störung %g ist\n"
                                     "muß der Abstand der Meßbohrung zur 4.Störung %g sein",
                    double(p[3]), double(a - m[1])));
            return fehler(Format("Die 2.+4.Störung sind nicht parallel\n"
                                 "Wenn der Abstand der Messbohrung zur 4.Störung %g ist\n"
                                 "muß der Abstand der Pulsbohrung zur 4.Störung %g sein",
                double(m[3]), double(b - p[1])));
        }
        if (diff > 0) {
            const float alt = m[3];
            m[3] = a - m[1];
            messages.Notice(
                Format("Der Abstand der Messbohrung zur 4.Störung\nwurde von %g nach %g korrigiert",
                    double(alt), double(m[3])));
        } else {
            const float alt = p[3];
            p[3] = b - p[1];
            messages.Notice(
                Format("Der Abstand der Pulsbohrung zur 4.Störung\nwurde von %g nach %g korrigiert",
                    double(alt), double(p[3])));
        }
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
    if (m_nStoerungen != 0 && Pruefen(messages) != 0)
        return false;
    return true;
}
