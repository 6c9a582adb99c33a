#include "fit/Modell.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/LaufAufbau.h"
#include "core/kernel/KernelArbeiter.h"
#include "core/kernel/KernelDruck.h"
#include "core/kernel/KernelScheibe.h"
#include "core/kernel/Konstanten.h"
#include "faults/SpiegelKeil.h"
#include "fit/ModellBlock.h"
#include "platform/Format.h"
#include "platform/Programmfehler.h"
#include "platform/StilleMeldungen.h"

static_assert(
    KorvelinRecord::kMaxSchema == KernelEingabe::kMaxSchema, "the slices are cut from the same table");

void EiMitAbleitung(double u, double& e, double& ue)
{
    kernel_ei::EiMitAbleitungVektor(u, true, e, ue);
}

DruckModell::DruckModell(const KorvelinRecord& rec, int nStoerungen)
{
    KorvelinRecord lauf = rec;
    lauf.m_arrErgebnis = TextLines();
    if (nStoerungen >= 0)
        lauf.m_nStoerungen = std::min(nStoerungen, std::max(rec.m_nStoerungen, 0));
    SchemaTabellenLesen(lauf);
    Aufbauen(lauf);
}

DruckModell::DruckModell(const KorvelinRecord& rec, AusSchemaTabellen)
{
    KorvelinRecord lauf = rec;
    lauf.m_arrErgebnis = TextLines();
    Aufbauen(lauf);
}

void DruckModell::Aufbauen(KorvelinRecord& lauf)
{
    StilleMeldungen still; // the run has shown its messages already
    LaufAusTabellen(lauf, still);

    m_nStoerungen = std::clamp(static_cast<int>(lauf.m_nStoerungen), 0, 4);
    m_nSpiegelModus = lauf.m_nSpiegelModus;
    m_nPuls = std::clamp(lauf.m_nBohrungen - lauf.m_nSpiegelbohrungen, 0, kModellMaxPuls);
    m_F = lauf.m_bTage ? kStundenProTag : 1.0;
    m_B = lauf.m_fFormationsvolumenfaktor;
    m_mu = lauf.m_fViskositaet;
    m_h = lauf.m_fMaechtigkeit;
    m_startzeit = lauf.m_fStartzeit;
    m_endzeit = lauf.m_fEndzeit;

    m_werte.permeabilitaet = lauf.m_fPermeabilitaet;
    m_werte.porositaet = lauf.m_fPorositaet;
    m_werte.kompressibilitaet = lauf.m_fKompressibilitaet;
    m_werte.startdruck = lauf.m_fStartdruck;
    m_werte.drucktrend = lauf.m_fDrucktrend;
    m_werte.abstand.assign(static_cast<size_t>(m_nPuls), 0.0);
    for (int N = 0; N < m_nPuls; ++N)
        m_werte.abstand[N] = lauf.m_fAbstand[N];

    BohrungenAufstellen(lauf);
    AbstandGrenzenSetzen(lauf);
    Neu();
}

void DruckModell::BohrungenAufstellen(const KorvelinRecord& lauf)
{
    // The run's rate changes, with the rates' differences in double.
    const RatenwechselTabelle<double> r = RatenwechselAufstellen<double>(
        lauf.m_nSpiegelModus, lauf.m_nBohrungen, lauf.m_nRatenwechsel, lauf.m_fRate, lauf.m_fBisZeit);
    m_zeiten = r.zeiten;
    m_eintraege.reserve(r.wechsel.size());
    for (const Ratenwechsel<double>& w : r.wechsel)
        m_eintraege.push_back({ w.dq, w.zeit });
    for (const RatenwechselBohrung& rb : r.bohrungen)
        BohrungAufnehmen(lauf, r, rb);
}

void DruckModell::BohrungAufnehmen(
    const KorvelinRecord& lauf, const RatenwechselTabelle<double>& r, const RatenwechselBohrung& rb)
{
    const int k = static_cast<int>(m_bohrungen.size());
    const int quelle = rb.scheibe.quelle;
    const double abstand = lauf.m_fAbstand[k];
    ModellBohrung mb;
    mb.puls = quelle + 1;
    mb.spiegel = quelle != k;
    mb.rr = abstand * abstand;
    mb.eintraege = rb.ende - rb.erster;
    for (int32_t j = rb.erster; j < rb.ende; ++j) {
        mb.zeit.push_back(r.wechsel[j].bisVorher);
        mb.dq.push_back(r.wechsel[j].dq);
    }
    mb.letzteBisZeit = rb.scheibe.ende > rb.scheibe.erster ? lauf.m_fBisZeit[rb.scheibe.ende - 1] : 0.0;
    ModellBlockBohrung ib;
    ib.rr = mb.rr;
    ib.erster = rb.erster;
    ib.ende = rb.ende;
    ib.gruppe = quelle < m_nPuls ? quelle : -1;
    const double rq = quelle < m_nPuls ? m_werte.abstand[quelle] * m_werte.abstand[quelle] : 0.0;
    m_cSpiegel.push_back(mb.spiegel ? mb.rr - rq : 0.0);
    m_bohrungen.push_back(mb);
    m_intern.push_back(ib);
}

void DruckModell::AbstandGrenzenSetzen(const KorvelinRecord& lauf)
{
    m_abstandMin.assign(static_cast<size_t>(m_nPuls), 0.0);
    m_abstandGrund.assign(static_cast<size_t>(m_nPuls), std::string());
    for (int N = 1; N <= m_nPuls; ++N) {
        std::string& grund = m_abstandGrund[N - 1];
        if (m_nSpiegelModus == 2) {
            grund
                = Format("Der Abstand der %d.Pulsbohrung kann nicht angepaßt werden: mit Störungen und zwei "
                         "Pulsbohrungen hängen die Spiegelbohrungen der Meßbohrung von beiden Abständen ab.",
                    N);
            continue;
        }
        if (m_nSpiegelModus != 1)
            continue;
        const float p1 = lauf.m_fAbstandPuls[0], p2 = lauf.m_fAbstandPuls[1];
        const float m1 = lauf.m_fAbstandMess[0], m2 = lauf.m_fAbstandMess[1];
        if (m_nStoerungen == 2 && !ZweiStoerungenParallel(p1, p2, m1, m2)) {
            grund = Format(
                "Der Abstand der %d.Pulsbohrung kann nicht angepaßt werden: im Keil zweier Störungen "
                "hängen Zahl und Lage der Spiegelbohrungen über den Winkel vom Abstand ab.",
                N);
            continue;
        }
        // Across fault 1 the wells are |p1 - m1| apart; every image needs
        // rr_i = r^2 + C_i >= 0.
        const double d = static_cast<double>(p1) - m1;
        double minq = d * d;
        for (size_t i = 0; i < m_bohrungen.size(); ++i)
            if (m_bohrungen[i].spiegel)
                minq = std::max(minq, -m_cSpiegel[i]);
        m_abstandMin[N - 1] = std::sqrt(minq);
        const double r = m_werte.abstand[N - 1];
        if (r * r < d * d)
            grund = Format(
                "Der Abstand der %d.Pulsbohrung (%g m) widerspricht ihren Abständen zu den Störungen: "
                "er ist kleiner als %g m.",
                N, r, std::fabs(d));
    }
}

std::string DruckModell::AbstandNichtAnpassbar(int N) const
{
    if (N < 1 || N > m_nPuls)
        return Format("Es gibt keine %d.Pulsbohrung: der Test rechnet mit %d Pulsbohrung%s.", N, m_nPuls,
            m_nPuls == 1 ? "" : "en");
    return m_abstandGrund[N - 1];
}

double DruckModell::AbstandMinimum(int N) const
{
    return N >= 1 && N <= m_nPuls ? m_abstandMin[N - 1] : 0.0;
}

std::string DruckModell::WerteFehler(const ModellWerte& w) const
{
    if (!(w.permeabilitaet > 0 && w.porositaet > 0 && w.kompressibilitaet > 0))
        return "Permeabilität, Porosität und Kompressibilität des Modells müssen größer als 0 sein.";
    if (w.abstand.size() != static_cast<size_t>(m_nPuls))
        return Format("Das Modell braucht %d Abstände, einen je Pulsbohrung; gegeben sind %zu.", m_nPuls,
            w.abstand.size());
    for (int N = 1; N <= m_nPuls; ++N) {
        const double r = w.abstand[N - 1];
        if (r == m_werte.abstand[N - 1])
            continue;
        if (!m_abstandGrund[N - 1].empty())
            return m_abstandGrund[N - 1];
        if (!(r > 0 && r >= m_abstandMin[N - 1]))
            return Format("Der Abstand der %d.Pulsbohrung (%g m) ist kleiner als die %g m, die ihre "
                          "Spiegelbohrungen verlangen.",
                N, r, m_abstandMin[N - 1]);
    }
    return {};
}

void DruckModell::SetzeWerte(const ModellWerte& w)
{
    const std::string fehler = WerteFehler(w);
    if (!fehler.empty())
        throw Programmfehler(fehler);
    m_werte = w;
    Neu();
}

void DruckModell::Neu()
{
    const ModellWerte& w = m_werte;
    m_A = kDruckFaktor * m_B * m_mu / (w.permeabilitaet * m_h);
    m_g = w.porositaet * m_mu * w.kompressibilitaet / kKompressibilitaetsEinheit * kUFaktor
        / (kEtaFaktor * w.permeabilitaet * m_F);
    for (size_t i = 0; i < m_bohrungen.size(); ++i) {
        const int gi = m_intern[i].gruppe;
        if (gi < 0)
            continue;
        const double r = w.abstand[gi];
        const double rr = r * r + m_cSpiegel[i];
        m_bohrungen[i].rr = rr;
        m_intern[i].rr = rr;
    }
}

ModellBlockDaten DruckModell::Daten() const
{
    ModellBlockDaten d;
    d.eintraege = m_eintraege.data();
    d.bohrungen = m_intern.data();
    d.nBohrungen = static_cast<int>(m_intern.size());
    d.zeiten = m_zeiten.data();
    d.nZeiten = static_cast<int>(m_zeiten.size());
    d.g = m_g;
    d.A = m_A;
    d.p0 = m_werte.startdruck;
    d.trend = m_werte.drucktrend;
    d.abstand = m_werte.abstand.data();
    std::fill(std::begin(d.gruppeGefragt), std::end(d.gruppeGefragt), false);
    return d;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KORVELIN_MODELL_X86 1
namespace {
typedef double V4d __attribute__((vector_size(32)));
// Eight times in two AVX2 registers side by side.
using V4x2 = kernel_ei::Paar<V4d>;

__attribute__((target("avx2"))) void BlockAvx2(const ModellBlockDaten& d, const double* t, int n)
{
    modell_block::Rechnen<V4x2>(d, t, n);
}
} // namespace
#endif

namespace {

void BlockSkalar(const ModellBlockDaten& d, const double* t, int n)
{
    modell_block::Rechnen<double>(d, t, n);
}

void Block(const ModellBlockDaten& d, const double* t, int n)
{
#ifdef KORVELIN_MODELL_X86
    switch (KernelDruck::Gewaehlt()) {
    case KernelDruck::Befehlssatz::Avx512:
#if !defined(__clang__)
        ModellBlockAvx512(d, t, n);
        return;
#endif
    case KernelDruck::Befehlssatz::Avx2:
        BlockAvx2(d, t, n);
        return;
    default:
        break;
    }
#endif
    BlockSkalar(d, t, n);
}

// The block's own pointers: the same layout, moved on by the block's start.
ModellBlockAusgabe Verschoben(const ModellBlockAusgabe& a, long start, long breite)
{
    ModellBlockAusgabe b = a;
    auto weiter = [&](double*& p) {
        if (p)
            p += start;
    };
    weiter(b.p);
    weiter(b.dLnK);
    weiter(b.dLnPhiC);
    weiter(b.dZeit);
    for (int i = 0; i < b.nAbstand; ++i)
        weiter(b.dAbstand[i]);
    if (b.beitraege)
        b.beitraege += start * breite;
    return b;
}

} // namespace

void DruckModell::Bloecke(const double* t, int n, const ModellBlockDaten& vorlage) const
{
    if (n <= 0)
        return;
    const int bloecke = (n + kModellTeil - 1) / kModellTeil;
    auto aufgabe = [&](int b) {
        const long start = static_cast<long>(b) * kModellTeil;
        ModellBlockDaten d = vorlage;
        d.aus = Verschoben(vorlage.aus, start, vorlage.nBohrungen);
        Block(d, t + start, static_cast<int>(std::min<long>(kModellTeil, n - start)));
    };
    if (bloecke == 1 || m_einfaedig)
        for (int b = 0; b < bloecke; ++b)
            aufgabe(b);
    else
        KernelArbeiter::Gemeinsam().Fuer(bloecke, aufgabe);
}

void DruckModell::Auswerten(const double* t, int n, const ModellSpalten& spalten, ModellAuswertung& a) const
{
    n = std::max(n, 0);
    const size_t z = static_cast<size_t>(n);
    a.druck.assign(z, 0.0);
    a.dLnK.assign(spalten.lnK ? z : 0, 0.0);
    a.dLnPhiC.assign(spalten.lnPhiC ? z : 0, 0.0);
    a.dZeit.assign(spalten.zeit ? z : 0, 0.0);
    a.dAbstand.assign(spalten.abstand.size(), std::vector<double>(z, 0.0));

    ModellBlockDaten d = Daten();
    d.aus.p = a.druck.data();
    d.aus.dLnK = spalten.lnK ? a.dLnK.data() : nullptr;
    d.aus.dLnPhiC = spalten.lnPhiC ? a.dLnPhiC.data() : nullptr;
    d.aus.dZeit = spalten.zeit ? a.dZeit.data() : nullptr;
    if (spalten.abstand.size() > static_cast<size_t>(kModellMaxPuls))
        throw Programmfehler(
            Format("Das Modell gibt die Ableitung nach höchstens %d Abständen; verlangt sind %zu.",
                kModellMaxPuls, spalten.abstand.size()));
    for (size_t i = 0; i < spalten.abstand.size(); ++i) {
        const int N = spalten.abstand[i];
        const std::string grund = AbstandNichtAnpassbar(N);
        if (!grund.empty())
            throw Programmfehler(grund);
        d.aus.dAbstand[i] = a.dAbstand[i].data();
        d.aus.abstandGruppe[i] = N - 1;
        d.gruppeGefragt[N - 1] = true;
    }
    d.aus.nAbstand = static_cast<int>(spalten.abstand.size());
    Bloecke(t, n, d);
}

double DruckModell::Druck(double t) const
{
    ModellAuswertung a;
    Auswerten(&t, 1, ModellSpalten(), a);
    return a.druck[0];
}

void DruckModell::Beitraege(const double* t, int n, std::vector<double>& dp) const
{
    n = std::max(n, 0);
    dp.assign(static_cast<size_t>(n) * m_intern.size(), 0.0);
    if (m_intern.empty())
        return;
    ModellBlockDaten d = Daten();
    d.aus.beitraege = dp.data();
    Bloecke(t, n, d);
}

int64_t DruckModell::EiAuswertungen(const double* t, int n) const
{
    int64_t anzahl = 0;
    // Ascending times (as a fit's are): per entry the times after its
    // until-time, by a search; t - z > 0 is t > z for finite values.
    if (n > 0 && std::is_sorted(t, t + n)
        && std::all_of(t, t + n, [](double x) { return std::isfinite(x); })) {
        for (const ModellBlockEintrag& e : m_eintraege)
            anzahl += t + n - std::upper_bound(t, t + n, m_zeiten[e.zeit]);
        return anzahl;
    }
    for (int s = 0; s < n; ++s)
        for (const ModellBlockEintrag& e : m_eintraege)
            anzahl += t[s] - m_zeiten[e.zeit] > 0.0;
    return anzahl;
}
