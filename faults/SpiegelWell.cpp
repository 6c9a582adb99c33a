// Image wells: the faults are replaced by mirror images of the pulse well so
// that the kernel can treat a bounded reservoir as an infinite one.
#include <algorithm>
#include <cmath>

#include "core/CKorvelinDoc.h"
#include "faults/SpiegelAbstand.h"
#include "faults/SpiegelKeil.h"

namespace {
// Radians to degrees, as a single-precision factor.
constexpr float kGrad = 57.295784f;
// The measuring well lies closer than this to the observation well.
constexpr float kMessbohrung = 7.0f;
} // namespace

bool ZweiStoerungenParallel(float p1, float p2, float m1, float m2)
{
    return std::fabs(p1 + p2 - m1 - m2) < 0.1;
}

KeilWinkel KeilWinkelBerechnen(float p1, float p2, float m1, float m2, float r0)
{
    KeilWinkel k;
    float x1q = r0 * r0 - (p1 - m1) * (p1 - m1);
    float x2q = r0 * r0 - (p2 - m2) * (p2 - m2);
    if (x1q < 0 && x1q > -0.0001f)
        x1q = 0;
    if (x2q < 0 && x2q > -0.0001f)
        x2q = 0;
    k.x1 = x1q > 0 ? std::sqrt(x1q) : 0;
    k.x2 = x2q > 0 ? std::sqrt(x2q) : 0;
    k.negativ = x1q < 0 || x2q < 0;
    float y1y2 = (p1 - m1) * (p2 - m2);
    float cosbeta = (k.x1 * k.x2 - y1y2) / (r0 * r0);
    // Contradictory distances can push the cosine out of range, and wells at
    // one point (r0 = 0) leave it undefined; keep acos defined either way.
    if (!(cosbeta <= 1))
        cosbeta = 1;
    if (cosbeta < -1)
        cosbeta = -1;
    k.cosbeta = cosbeta;
    k.betages = std::acos(cosbeta) * kGrad;
    return k;
}

int KeilBohrungen(float betages)
{
    if (betages <= 30)
        return 7;
    if (betages < 65)
        return 6;
    if (betages < 85)
        return 5;
    if (betages <= 130)
        return 4;
    if (betages <= 160)
        return 3;
    return 2;
}

void CKorvelinDoc::SpiegelWellVon1Bohrung()
{
    SpiegelWellEinerBohrung(0);
}

void CKorvelinDoc::SpiegelWellEinerBohrung(int nKeilVorgabe)
{
    const float p1 = m_fAbstandPuls[0], p2 = m_fAbstandPuls[1];
    const float m1 = m_fAbstandMess[0], m2 = m_fAbstandMess[1];
    const float r0 = m_fAbstand[0];

    bool parallel = ZweiStoerungenParallel(p1, p2, m1, m2);
    if (nKeilVorgabe == 11)
        parallel = true;
    else if (nKeilVorgabe != 0)
        parallel = false;

    // The schedule keeps only the entries of the pulse well(s) for this run.
    int imin = m_nRatenwechsel[0];
    if (m_nSpiegelModus == 2)
        imin += m_nRatenwechsel[1];
    imin = std::clamp(imin, 0, kMaxSchema);
    for (int i = imin; i < kMaxSchema; ++i) {
        m_nBohrung[i] = 0;
        m_fRate[i] = 0;
        m_fBisZeit[i] = 0;
    }

    m_nBohrungen = 2;
    m_fAbstand[1] = SpiegelAbstand(p1, m1, r0);

    if (m_nStoerungen == 2) {
        if (parallel)
            Parallel(p1, p2);
        else
            Keil(nKeilVorgabe);
    } else if (m_nStoerungen >= 3) {
        Stoerung3();
    }

    for (int i = 1; i < m_nBohrungen; ++i)
        m_nRatenwechsel[i] = m_nRatenwechsel[0];
}

// Two faults meeting at an angle: alternate reflections of the pulse well in
// the two faults.
void CKorvelinDoc::Keil(int nKeilVorgabe)
{
    const float p1 = m_fAbstandPuls[0], p2 = m_fAbstandPuls[1];
    const float m1 = m_fAbstandMess[0], m2 = m_fAbstandMess[1];
    const float r0 = m_fAbstand[0];
    const float r1 = m_fAbstand[1];

    const KeilWinkel k = KeilWinkelBerechnen(p1, p2, m1, m2, r0);
    if (k.negativ)
        GetMessages().Notice("Negatives Argument");

    // The sine ratios only tell of inconsistent input.
    float s1 = (m1 - p1) / r0;
    s1 = std::clamp(s1, -1.0f, 1.0f);
    if (std::isnan(s1))
        GetMessages().Notice("SINUSWERT AUSSERHALB DER GRENZEN");
    const float s2 = (m2 - p2) / r0;
    if (s2 < -1 || s2 > 1)
        GetMessages().Notice("SINUSWERT AUSSERHALB DER GRENZEN");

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

    m_fAbstand[2] = r2;
    m_fAbstand[3] = r3;
    m_fAbstand[4] = r4;
    m_fAbstand[5] = r5;
    m_fAbstand[6] = r6;

    m_nBohrungen = (nKeilVorgabe >= 2 && nKeilVorgabe <= 7) ? nKeilVorgabe : KeilBohrungen(k.betages);
}

void CKorvelinDoc::Parallel(float puls1, float puls2)
{
    const float a = puls1;
    const float b = puls2;
    const float m1 = m_fAbstandMess[0];
    const float r0 = m_fAbstand[0];

    const float s = a + b;
    const float d = m1 - a;
    float yq = r0 * r0 - d * d;
    if (yq < 0) {
        GetMessages().Notice("NEGATIVES ARGUMENT IN SQRT() IN Parallel()");
        yq = 0;
    }
    const float y = std::sqrt(yq);

    m_nBohrungen = 11;
    // Images between fault 1 (x = 0) and the parallel fault (x = s), five on
    // each side.
    const float x[11] = { 0, -a, 2 * s - a, -2 * s + a, 2 * s + a, -2 * s - a, 4 * s - a, -4 * s + a,
        4 * s + a, -4 * s - a, 6 * s - a };
    for (int k = 1; k <= 10; ++k) {
        const float dx = x[k] - m1;
        m_fAbstand[k] = std::sqrt(y * y + dx * dx);
    }
}

void CKorvelinDoc::Stoerung3()
{
    const float p1 = m_fAbstandPuls[0], p2 = m_fAbstandPuls[1];
    const float p3 = m_fAbstandPuls[2], p4 = m_fAbstandPuls[3];
    const float m2 = m_fAbstandMess[1], m4 = m_fAbstandMess[3];
    const bool vier = m_nStoerungen >= 4;

    Parallel(p1, p3);
    m_nBohrungen = vier ? 77 : 22;

    const double dq = static_cast<double>(m2 - p2) * (m2 - p2);
    for (int i = 0; i <= 10; ++i) {
        const double r = m_fAbstand[i];
        const double rq = r * r;
        const double q = rq + 4.0 * m2 * p2;
        if (q >= 0)
            m_fAbstand[11 + i] = static_cast<float>(std::sqrt(q));
        else if (q > -0.1)
            m_fAbstand[11 + i] = 0;
        else
            GetMessages().Notice("NEGATIVES ARGUMENT in der Funktion Stoerung3");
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
                m_fAbstand[22 + 11 * k + i] = static_cast<float>(std::sqrt(reihe[k]));
    }
}

int CKorvelinDoc::SpiegelWellVon2Bohrungen()
{
    float puls[4];
    std::copy(std::begin(m_fAbstandPuls), std::end(m_fAbstandPuls), puls);
    const float r0 = m_fAbstand[0];
    const float r1 = m_fAbstand[1];
    const int k1 = m_nRatenwechsel[0];
    const int k2 = m_nRatenwechsel[1];
    const float m1 = m_fAbstandMess[0], m2 = m_fAbstandMess[1];
    const float m3 = m_fAbstandMess[2], m4 = m_fAbstandMess[3];

    // Two faults: parallel or wedge, and the wedge's size, are decided once
    // from a well that keeps the entered distances (the first one not scaled
    // as measuring well below), so that both wells get equally many images;
    // the kernel splits the wells in two equal halves.
    int nKeilVorgabe = 0;
    if (m_nStoerungen == 2) {
        const float rRef = r0 < kMessbohrung ? r1 : r0;
        if (ZweiStoerungenParallel(puls[0], puls[1], m1, m2))
            nKeilVorgabe = 11;
        else
            nKeilVorgabe = KeilBohrungen(KeilWinkelBerechnen(puls[0], puls[1], m1, m2, rRef).betages);
    }

    float tab[kMaxBohrungen] = {};
    bool skaliert = false;
    int w1 = 0, w2 = 0;
    for (int pass = 1; pass <= 2; ++pass) {
        std::copy(puls, puls + 4, m_fAbstandPuls);
        const float r = pass == 1 ? r0 : r1;
        const float rAndere = pass == 1 ? r1 : r0;
        m_fAbstand[0] = r;
        if (r < kMessbohrung && !skaliert && rAndere > 0) {
            // The measuring well lies on the line from the observation well
            // to the pulse well: interpolate its distances to the faults
            // (not with the other well at distance 0, which has no line).
            m_fAbstand[1] = rAndere;
            float* p = m_fAbstandPuls;
            if (m_nStoerungen >= 1)
                p[0] = (p[0] - m1) * r / rAndere + m1;
            if (m_nStoerungen >= 2)
                p[1] = (p[1] - m2) * r / rAndere + m2;
            if (m_nStoerungen >= 3)
                p[2] = m1 + m3 - p[0];
            if (m_nStoerungen >= 4)
                p[3] = m2 + m4 - p[1];
            skaliert = true;
        }

        SpiegelWellEinerBohrung(nKeilVorgabe);

        if (pass == 1) {
            w1 = m_nBohrungen;
            tab[0] = r0;
            m_nRatenwechsel[0] = k1;
            tab[1] = r1;
            for (int i = 1; i < w1; ++i) {
                tab[i + 1] = m_fAbstand[i];
                m_nRatenwechsel[i + 1] = k1;
            }
            m_nRatenwechsel[1] = k2;
        } else {
            w2 = m_nBohrungen;
            for (int i = 1; i < w2 && w1 + i < kMaxBohrungen; ++i) {
                tab[w1 + i] = m_fAbstand[i];
                m_nRatenwechsel[w1 + i] = k2;
            }
        }
    }

    m_nBohrungen = std::min(w1 + w2, static_cast<int>(kMaxBohrungen));
    std::copy(tab, tab + m_nBohrungen, m_fAbstand);
    m_nRatenwechsel[0] = k1;
    m_nRatenwechsel[1] = k2;
    std::copy(puls, puls + 4, m_fAbstandPuls);
    return 0;
}
