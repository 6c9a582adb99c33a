#include "dialogs/Schemaeditor.h"

#include "platform/Format.h"
#include "platform/Zeilenlesen.h"

namespace {

struct Gelesen {
    int32_t bohrung = 0;
    float rate = 0;
    float zeit = -1;
};

Gelesen Lesen(const std::string& zeile)
{
    Gelesen g;
    ZeileLesenDFF(zeile, g.bohrung, g.rate, g.zeit);
    return g;
}

std::string ZeitMeldung(float erste, float zweite)
{
    return Format(
        "Die Zeit  %g muß größer %g  sein ", static_cast<double>(erste), static_cast<double>(zweite));
}

} // namespace

std::string SchemaZeile(int32_t bohrung, float rate, float zeit)
{
    return Format("%5d    %10g   %12g", bohrung, static_cast<double>(rate), static_cast<double>(zeit));
}

void ZeileMarkieren(DlgInputWerte& w, int index)
{
    w.m_nListAuswahl = index;
    w.m_nMarkiert = index;
    if (index >= 0 && index < static_cast<int>(w.m_lbZeilen.size()))
        w.m_strZeile = w.m_lbZeilen[static_cast<size_t>(index)];
    w.m_strStatus = Format("%d.Zeile ausgewählt", index + 1);
}

bool ZeilePruefen(const DlgInputWerte& w, Messages& messages)
{
    const int n = static_cast<int>(w.m_lbZeilen.size());
    const int k = (w.m_nMarkiert >= 0 && w.m_nMarkiert < n) ? w.m_nMarkiert : -1;
    const Gelesen neu = Lesen(w.m_strZeile);
    if (n == 0 && neu.bohrung != 1) {
        messages.Notice("Die Bohrung in der 1.Zeile muss 1 sein");
        return false;
    }
    const bool anhaengen = w.m_nZeilenAktion == 1;
    Gelesen vor;
    Gelesen nach;
    if (anhaengen) {
        if (n > 0)
            vor = Lesen(w.m_lbZeilen[static_cast<size_t>(n - 1)]);
    } else {
        if (k > 0 && k < n)
            vor = Lesen(w.m_lbZeilen[static_cast<size_t>(k) - 1]);
        if (k >= 0 && k < n - 1)
            nach = Lesen(w.m_lbZeilen[static_cast<size_t>(k) + 1]);
    }
    if (!anhaengen) {
        if (k > 0 && n > 1 && neu.bohrung == vor.bohrung && neu.zeit <= vor.zeit) {
            messages.Notice(ZeitMeldung(neu.zeit, vor.zeit));
            return false;
        }
        if (k >= 0 && k < n - 1 && neu.bohrung == nach.bohrung && neu.zeit >= nach.zeit) {
            messages.Notice(ZeitMeldung(nach.zeit, neu.zeit));
            return false;
        }
    } else {
        if (neu.bohrung == vor.bohrung && neu.zeit <= vor.zeit) {
            messages.Notice(ZeitMeldung(neu.zeit, vor.zeit));
            return false;
        }
        if (n > 0 && neu.bohrung != vor.bohrung
            && static_cast<int64_t>(neu.bohrung) != static_cast<int64_t>(vor.bohrung) + 1) {
            messages.Notice("Die Bohrungen müssen aufsteigend sein ");
            return false;
        }
    }
    return true;
}

void ZeileAnwenden(DlgInputWerte& w, Messages& messages, const std::function<void()>& anzeigen)
{
    const int n = static_cast<int>(w.m_lbZeilen.size());
    w.m_nMarkiert = (w.m_nListAuswahl >= 0 && w.m_nListAuswahl < n) ? w.m_nListAuswahl : -1;
    const int k = w.m_nMarkiert;

    int32_t bohrung = 0;
    float rate = 0;
    float zeit = 0;
    const int gelesen = ZeileLesenDFF(w.m_strZeile, bohrung, rate, zeit);
    if (gelesen < 3 || zeit < 0) {
        messages.Notice(
            gelesen < 3 ? "Die Zeile enthält zu wenig Daten" : "Die Zeit darf nicht negativ sein!");
        SchemaPruefen(w.m_lbZeilen, messages);
        return;
    }
    w.m_strZeile = SchemaZeile(bohrung, rate, zeit);
    auto zeigen = [&] {
        if (anzeigen)
            anzeigen();
    };

    // Change, insert and delete need a marked line; without one they do
    // nothing (there is no place for them).
    const bool braucheMarke = w.m_nZeilenAktion == 0 || w.m_nZeilenAktion == 2 || w.m_nZeilenAktion == 3;
    if (!(braucheMarke && k < 0)) {
        switch (w.m_nZeilenAktion) {
        case 0:
            if (!ZeilePruefen(w, messages))
                return;
            if (messages.Question("Soll diese Zeile die markierte Zeile ersetzen?\n" + w.m_strZeile)) {
                w.m_bGeaendert = 1;
                w.m_lbZeilen[static_cast<size_t>(k)] = w.m_strZeile;
                w.m_nListAuswahl = -1;
                w.m_strStatus = Format("%d.Zeile wurde geändert", k + 1);
                zeigen();
            }
            break;
        case 1:
            if (!ZeilePruefen(w, messages))
                return;
            if (messages.Question("Soll diese Zeile angehängt werden?\n" + w.m_strZeile)) {
                w.m_lbZeilen.push_back(w.m_strZeile);
                w.m_strStatus = Format("%d.Zeile angehängt", static_cast<int>(w.m_lbZeilen.size()));
                w.m_bGeaendert = 1;
                zeigen();
            }
            break;
        case 2:
            if (!ZeilePruefen(w, messages))
                return;
            // "markarkierten": spelled as the program has always shown it; do not correct.
            if (messages.Question(
                    "Soll diese Zeile vor der markarkierten eingefügt werden?\n" + w.m_strZeile)) {
                w.m_lbZeilen.insert(w.m_lbZeilen.begin() + k, w.m_strZeile);
                w.m_nListAuswahl = k + 1; // the mark stays on the line it was on
                w.m_strStatus = Format("%d.Zeile eingefügt", k + 1);
                w.m_bGeaendert = 1;
                zeigen();
            }
            break;
        case 3:
            // The question names the line that goes, not the field's text.
            if (messages.Question(
                    "Soll diese Zeile wirklich gelöscht werden?\n" + w.m_lbZeilen[static_cast<size_t>(k)])) {
                w.m_lbZeilen.erase(w.m_lbZeilen.begin() + k);
                w.m_nListAuswahl = -1;
                w.m_strStatus = Format("%d.Zeile gelöscht", k + 1);
                w.m_bGeaendert = 1;
                zeigen();
            }
            break;
        default:
            break;
        }
    }
    w.m_arrRatenZeit = w.m_lbZeilen;
    SchemaPruefen(w.m_lbZeilen, messages);
}

bool SchemaPruefen(const std::vector<std::string>& zeilen, Messages& messages)
{
    int32_t refBohrung = 0;
    float refZeit = 0;
    for (size_t i = 0; i < zeilen.size(); ++i) {
        const int m = static_cast<int>(i) + 1;
        int32_t w = 0;
        float rate = 0;
        float t = 0;
        if (ZeileLesenDFF(zeilen[i], w, rate, t) < 3) {
            messages.Notice(Format("Zu wenig Werte in der %d.Zeile %s", m, zeilen[i].c_str()));
            return false;
        }
        if (i == 0) {
            if (w != 1) {
                messages.Notice("Die 1.Bohrung in Zeile 1 muß 1 heißen");
                return false;
            }
            refBohrung = w;
            refZeit = t;
            continue;
        }
        if (w == refBohrung && t <= refZeit) {
            messages.Notice(Format(
                "Die Zeit %g in der %d.Zeile ist zu klein:%s", static_cast<double>(t), m, zeilen[i].c_str()));
            return false;
        }
        if (w != refBohrung && static_cast<int64_t>(w) != static_cast<int64_t>(refBohrung) + 1) {
            messages.Notice(Format("Die Bohrungen müssen fortlaufend nummeriert sein %s", zeilen[i].c_str()));
            return false;
        }
        if (w == refBohrung + 1) {
            refBohrung = w;
            refZeit = t;
        }
    }
    return true;
}
