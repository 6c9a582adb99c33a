// The result file "aus.txt" and the measured series of the graph.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/CKorvelinDoc.h"
#include "core/Messreihe.h"
#include "platform/Cp1252.h"
#include "platform/Fehlertext.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"

namespace {

constexpr const char* kErgebnisdatei = "aus.txt";
constexpr int kPuffer = 100; // a piece holds at most kPuffer - 1 characters
constexpr int kMaxStuecke = 1000; // pieces taken from the file at most

// Reads one piece as a line reader with a buffer of kPuffer characters does:
// up to kPuffer - 1 characters, ending early after a line break. CR LF counts
// as one line break, so a file written on Windows reads like ours.
bool StueckLesen(std::FILE* f, std::string& stueck)
{
    stueck.clear();
    while (stueck.size() < kPuffer - 1) {
        int c = std::getc(f);
        if (c == EOF)
            break;
        if (c == '\r') {
            const int next = std::getc(f);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, f);
        }
        stueck += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return !stueck.empty();
}

} // namespace

void CKorvelinDoc::OnErgebnisseSpeichern()
{
    // Written line by line into a new file that replaces aus.txt only when it
    // is complete, so that a failure never leaves a damaged aus.txt behind and
    // a long report never stands in memory a second time.
    SafeWriter aus;
    int err = aus.Open(kErgebnisdatei);
    std::string zeile;
    auto schreiben = [&](std::string_view utf8) {
        // Report lines are plain ASCII almost always: no conversion then.
        const bool ascii = std::all_of(
            utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii)
            zeile.assign(utf8.data(), utf8.size());
        else
            zeile = ToCp1252(utf8);
        zeile += '\n';
        return aus.Write(zeile);
    };
    if (err == 0 && !m_arrErgebnis.empty())
        err = schreiben(GetTitle());
    m_arrErgebnis.FuerZeilen(0, m_arrErgebnis.size(), [&](std::string_view z) {
        if (err == 0)
            err = schreiben(z);
    });
    if (err == 0)
        err = aus.Commit();
    if (err != 0) {
        aus.Cancel();
        GetMessages().Notice(Format("Die Ergebnisse können nicht in die Datei %s geschrieben werden: %s.",
            kErgebnisdatei, Fehlertext(err).c_str()));
        return;
    }
    GetMessages().Notice("Die Ergebnisse sind in die Datei aus.txt geschrieben!");
}

void CKorvelinDoc::OnErgebnisseEinlesen()
{
    m_arrErgebnis.clear();
    int anzahl = 0;
    if (std::FILE* f = std::fopen(kErgebnisdatei, "rb")) {
        std::string stueck;
        while (StueckLesen(f, stueck)) {
            if (anzahl >= kMaxStuecke)
                break;
            ++anzahl;
            // A piece ends at a NUL as a C string would.
            const size_t L = std::min(stueck.size(), std::strlen(stueck.c_str()));
            if (L < 3) {
                m_arrErgebnis.push_back(std::string(L > 0 ? L - 1 : 0, ' '));
            } else {
                const size_t n = stueck[L - 1] == '\n' ? L - 1 : L;
                m_arrErgebnis.push_back(FromCp1252(std::string_view(stueck.data(), n)));
            }
        }
        std::fclose(f);
    }
    UpdateAllViews();
    GetMessages().Notice(Format("%d Zeilen wurden eingelesen", anzahl));
}

void CKorvelinDoc::MesswerteFuerGrafik()
{
    const size_t n = m_arrMesswerte.size();
    m_bMesswerte = 0;
    std::fill(std::begin(m_fXMess), std::end(m_fXMess), 0.0f);
    std::fill(std::begin(m_fYMess), std::end(m_fYMess), 0.0f);
    m_Max3Werte = 0;
    if (n == 0)
        return;
    const Messreihe r = MessreiheAusZeilen(m_arrMesswerte);
    const size_t m = r.zeit.size();
    const auto platz = static_cast<size_t>(kMaxPunkte);
    if (m == platz)
        GetMessages().Notice("Es werden in der Grafik nur 500 Punkte gezeichnet!");
    if (!r.fehler.empty() && r.gelesen < platz) {
        const std::string& zeile = m_arrMesswerte[r.gelesen];
        double t = 0, p = 0;
        GetMessages().Notice(MesszeileLesen(zeile, t, p)
                ? Format("ABBRUCH!!Die Zeiten steigen nicht an!\n%s", zeile.c_str())
                : r.fehler);
    }
    if (m > platz)
        GetMessages().Notice(
            Format("Es werden in der Grafik %zu von %zu Punkten gezeichnet, über die ganze Meßzeit verteilt.",
                platz, m));
    // More points than the graph holds: every k-th (by rounding down), the
    // first and the last among them, so that the whole record is shown.
    const size_t gezeigt = std::min(m, platz);
    for (size_t j = 0; j < gezeigt; ++j) {
        const size_t i = m > platz ? j * (m - 1) / (platz - 1) : j;
        m_fXMess[j] = static_cast<float>(r.zeit[i]);
        m_fYMess[j] = static_cast<float>(r.druck[i]);
    }
    m_Max3Werte = static_cast<int32_t>(gezeigt);
    if (m_Max3Werte >= 3) {
        m_bMesswerte = 1;
        m_bNeueWerte = 1;
    }
}
