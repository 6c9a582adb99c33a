#include "schnittstelle/AuswertenTeile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/CKorvelinDoc.h"
#include "core/Grenzen.h"
#include "core/Messreihe.h"
#include "dialogs/NeuerTest.h"
#include "platform/Fehlertext.h"
#include "platform/Format.h"
#include "platform/GanzeDatei.h"
#include "schnittstelle/AuswertenBefehl.h"
#include "schnittstelle/CliBefehle.h"
#include "schnittstelle/Dokumentzugang.h"

Arbeitsordner::Arbeitsordner()
{
    std::error_code ec;
    std::string muster = (std::filesystem::temp_directory_path(ec) / "korvelin-auswerten-XXXXXX").string();
    if (ec)
        muster = "/tmp/korvelin-auswerten-XXXXXX";
    if (mkdtemp(muster.data()) == nullptr) {
        fehler = Format("Der Arbeitsordner %s kann nicht angelegt werden: %s.", muster.c_str(),
            Fehlertext(errno).c_str());
        return;
    }
    pfad = muster;
}

Arbeitsordner::~Arbeitsordner()
{
    if (pfad.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(pfad, ec);
}

int Mitschreiben(const std::function<int(std::FILE*)>& befehl, std::FILE* bericht, std::string& text)
{
    text.clear();
    std::FILE* f = std::tmpfile();
    if (!f)
        return befehl(bericht ? bericht : stdout);
    const int s = befehl(f);
    std::rewind(f);
    char puffer[4096];
    size_t n = 0;
    while ((n = std::fread(puffer, 1, sizeof puffer, f)) > 0)
        text.append(puffer, n);
    std::fclose(f);
    if (bericht)
        std::fwrite(text.data(), 1, text.size(), bericht);
    return s;
}

void MerkendeMeldungen::Notice(const std::string& text)
{
    letzte = text;
    if (m_weitergeben)
        m_weiter.Notice(text);
}

bool MerkendeMeldungen::Question(const std::string& text)
{
    letzte = text;
    return m_weiter.Question(text);
}

Messages::Answer MerkendeMeldungen::QuestionYesNoCancel(const std::string& text)
{
    letzte = text;
    return m_weiter.QuestionYesNoCancel(text);
}

nlohmann::ordered_json JsonDateiLesen(const std::string& pfad)
{
    std::string text;
    if (GanzeDateiLesen(pfad, text, kMaxJsonBytes) != 0)
        return nullptr;
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    return j.is_discarded() ? nlohmann::ordered_json() : j;
}

namespace {

// A start pressure farther from the reading at the start than the readings
// spread (the default 1 bar against a gauge at 150 bar) would stop the run
// with a negative pressure: it is taken from the readings, as neu takes it.
void StartdruckAnMesswerte(CKorvelinDoc& doc, const Messdatei& m, std::FILE* bericht)
{
    if (m.druck.empty())
        return;
    const auto [lo, hi] = std::minmax_element(m.druck.begin(), m.druck.end());
    const float p0 = StartdruckAusMesswerten(m.zeit, m.druck, doc.m_fStartzeit);
    const double abstand = std::fabs(static_cast<double>(doc.m_fStartdruck) - p0);
    if (abstand <= std::max(*hi - *lo, 1.0))
        return;
    std::fprintf(bericht,
        "Der Startdruck %s BAR liegt weit neben den Meßwerten (%.6g bis %.6g BAR): er wird %s BAR.\n",
        FloatText(doc.m_fStartdruck).c_str(), *lo, *hi, FloatText(p0).c_str());
    doc.m_fStartdruck = p0;
}

} // namespace

int DokumentAnpassenAnMesswerte(const std::string& dokument, const std::string& messwerte,
    const std::string& ziel, Messages& messages, std::FILE* bericht)
{
    CKorvelinDoc doc(messages);
    doc.OnNewDocument();
    if (!OhneLaufLaden(doc, dokument, messages))
        return kAusgangAbgelehnt;
    const Messdatei m = MessdateiAusPfad(messwerte);
    std::fprintf(bericht, "Test aus %s\n", dokument.c_str());
    if (!m.zeit.empty() && m.zeit.back() > static_cast<double>(doc.m_fEndzeit)) {
        const double start = doc.m_fStartzeit;
        double schritt = doc.m_fZeitschritt;
        if ((m.zeit.back() - start) / schritt > 500)
            schritt = RunderZeitschritt(m.zeit.back() - start, 400);
        const double n = std::ceil((m.zeit.back() - start) / schritt - 1e-9);
        float ende = static_cast<float>(start + n * schritt);
        while (static_cast<double>(ende) < m.zeit.back())
            ende = std::nextafter(ende, 1e30f);
        std::fprintf(bericht,
            "Die letzte Meßzeit %.10g liegt nach der Endzeit %s: die Endzeit wird %s, der "
            "Zeitschritt %s.\n",
            m.zeit.back(), FloatText(doc.m_fEndzeit).c_str(), FloatText(ende).c_str(),
            FloatText(static_cast<float>(schritt)).c_str());
        doc.m_fEndzeit = ende;
        doc.m_fZeitschritt = static_cast<float>(schritt);
    }
    StartdruckAnMesswerte(doc, m, bericht);
    return doc.OnSaveDocument(AbsoluterPfad(ziel)) ? kAusgangOk : kAusgangAbgelehnt;
}

std::string FloatText(float f)
{
    for (int stellen = 6; stellen < 9; ++stellen) {
        std::string t = Format("%.*g", stellen, static_cast<double>(f));
        if (std::strtof(t.c_str(), nullptr) == f)
            return t;
    }
    return Format("%.9g", static_cast<double>(f));
}

std::vector<std::string> EingabeZeilen(const KorvelinEingabe& e)
{
    const char* t = e.m_bTage ? "TAGE" : "STUNDEN";
    const auto d = [](float x) { return FloatText(x); };
    std::vector<std::string> z;
    z.push_back("Titel: " + e.m_strTitel);
    z.push_back("Zeit von " + d(e.m_fStartzeit) + " bis " + d(e.m_fEndzeit) + " " + t + ", Zeitschritt "
        + d(e.m_fZeitschritt));
    z.push_back("Startdruck " + d(e.m_fStartdruck) + " BAR, Drucktrend " + d(e.m_fDrucktrend) + " BAR/"
        + (e.m_bTage ? "TAG" : "STUNDE"));
    z.push_back("Mächtigkeit " + d(e.m_fMaechtigkeit) + " M, Permeabilität " + d(e.m_fPermeabilitaet)
        + " MD, Porosität " + d(e.m_fPorositaet) + ", Viskosität " + d(e.m_fViskositaet) + " CP");
    z.push_back("Kompressibilität " + d(e.m_fKompressibilitaet) + " 1/10^5 BAR, Formationsvolumenfaktor "
        + d(e.m_fFormationsvolumenfaktor) + Format(", %d Störungen", e.m_nStoerungen));
    std::string abstaende;
    for (int i = 0; i < e.m_nBohrungen && i < KorvelinEingabe::kMaxPulsbohrungen; ++i)
        abstaende += (i ? ", " : "") + d(e.m_fAbstand[i]);
    z.push_back(Format("%d Pulsbohrung(en) im Abstand von %s M", e.m_nBohrungen, abstaende.c_str()));
    z.push_back("Raten-Zeit-Schema (Bohrung, Rate M3/TAG, bis Zeit):");
    for (const std::string& s : e.m_arrRatenZeit)
        z.push_back("  " + s);
    return z;
}

namespace {

// The last finite value of v and its index; false when there is none.
bool LetzterWert(const nlohmann::json& v, size_t& i)
{
    for (size_t k = v.size(); k-- > 0;)
        if (v[k].is_number()) {
            i = k;
            return true;
        }
    return false;
}

size_t Zahlen(const nlohmann::json& v)
{
    size_t n = 0;
    for (const auto& x : v)
        n += x.is_number() ? 1 : 0;
    return n;
}

// The model's derivative nearest in ln dt to dt.
bool ModellBei(const nlohmann::json& k, double dt, double& wert)
{
    double best = INFINITY;
    for (size_t i = 0; i < k["dt"].size() && i < k["ableitung"].size(); ++i) {
        if (!k["dt"][i].is_number() || !k["ableitung"][i].is_number())
            continue;
        const double abstand = std::fabs(std::log(k["dt"][i].get<double>() / dt));
        if (abstand < best) {
            best = abstand;
            wert = k["ableitung"][i].get<double>();
        }
    }
    return std::isfinite(best);
}

// Text fields the diagnostic may carry besides those read here.
void WeitereTexte(const nlohmann::json& d, std::vector<std::string>& z)
{
    static const char* const bekannt[] = { "grund", "zeiteinheit", "ableitung_nach" };
    for (const auto& [name, wert] : d.items()) {
        if (std::find(std::begin(bekannt), std::end(bekannt), name) != std::end(bekannt))
            continue;
        if (wert.is_string())
            z.push_back(wert.get<std::string>());
        if (wert.is_array())
            for (const auto& x : wert)
                if (x.is_string())
                    z.push_back(x.get<std::string>());
    }
}

} // namespace

std::vector<std::string> DiagnoseLesart(const nlohmann::json& d)
{
    std::vector<std::string> z;
    if (!d.value("ok", false)) {
        z.push_back("Keine Diagnose: " + d.value("grund", std::string()));
        return z;
    }
    const bool tage = d.value("zeiteinheit", "h") == std::string("d");
    const char* e = tage ? "TAGEN" : "STUNDEN";
    const int wechsel = d.value("ratenwechsel", 0);
    z.push_back(Format("Periode ab %.6g %s, nach der letzten Ratenänderung vor dem Ende der Meßwerte; %d "
                       "Ratenänderung(en) überlagert, Ableitung nach %s.",
        d.value("beginn", 0.0), e, wechsel, wechsel == 1 ? "ln dt" : "der Superpositionszeit"));
    const nlohmann::json& g = d["gemessen"];
    z.push_back(Format("Meßwerte: %zu Punkte, %zu mit Ableitung; Modell: %zu Punkte (Glättungsfenster %.3g).",
        Zahlen(g["dp"]), Zahlen(g["ableitung"]), Zahlen(d["simuliert"]["dp"]), d.value("fenster", 0.1)));
    size_t i = 0;
    double modell = 0;
    if (LetzterWert(g["ableitung"], i) && g["dt"][i].is_number()
        && ModellBei(d["simuliert"], g["dt"][i].get<double>(), modell)) {
        const double gem = g["ableitung"][i].get<double>();
        z.push_back(Format("Ableitung am Ende (dt = %.6g %s): gemessen %.6g BAR, Modell %.6g BAR, "
                           "Verhältnis %.4f.",
            g["dt"][i].get<double>(), e, gem, modell, modell != 0 ? gem / modell : NAN));
    }
    WeitereTexte(d, z);
    return z;
}
