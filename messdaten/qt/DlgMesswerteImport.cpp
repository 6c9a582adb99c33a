#include "messdaten/qt/DlgMesswerteImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>

#include <charconv>
#include <system_error>

#include "messdaten/Dateilesen.h"
#include "messdaten/Importvorschlag.h"
#include "messdaten/VorschauGrafik.h"
#include "messdaten/Zahlenlesen.h"
#include "messdaten/qt/VorschauFlaeche.h"
#include "platform/Fehlertext.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"

namespace {

// "3 – Druck [kPa]" or a typed header name.
Spalte SpalteAus(const QComboBox* c)
{
    const std::string s = c->currentText().toStdString();
    size_t i = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    // A number beyond int stays a name, which the import reports missing.
    int n = 0;
    if (i > 0 && (i == s.size() || s[i] == ' ')
        && std::from_chars(s.data(), s.data() + i, n).ec == std::errc())
        return { n, {} };
    return { 0, s };
}

// Tries the text with both settings of the reader's flag, so this does not depend on the table's
// decimal comma box. When both fail, vorgabe itself is returned, not v, so nothing a failed
// attempt may have left in v gets out.
double ZahlAus(const QLineEdit* e, double vorgabe)
{
    double v = vorgabe;
    const std::string s = e->text().toStdString();
    if (!DezimalzahlLesen(s, false, v) && !DezimalzahlLesen(s, true, v))
        return vorgabe;
    return v;
}

} // namespace

std::string DlgMesswerteImport::DateiWaehlen(bool speichern)
{
    QFileDialog dlg(this);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    if (speichern) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setNameFilters(
            { QStringLiteral("Meßwertdateien (*.txt *.TXT)"), QStringLiteral("Alle Dateien (*)") });
        dlg.setDefaultSuffix(QStringLiteral("txt"));
    } else {
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setNameFilters({ QStringLiteral("Meßdaten (*.csv *.CSV *.txt *.TXT *.dat *.DAT)"),
            QStringLiteral("Alle Dateien (*)") });
    }
    if (const QString ordner = Startordner(); !ordner.isEmpty())
        dlg.setDirectory(ordner);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    const QString gewaehlt = dlg.selectedFiles().front();
    OrdnerMerken(gewaehlt);
    return gewaehlt.toStdString();
}

void DlgMesswerteImport::OrdnerMerken(const QString& datei)
{
    if (s_einstellungen)
        s_einstellungen->setValue(QStringLiteral("MesswerteImport/Ordner"), QFileInfo(datei).absolutePath());
}

QString DlgMesswerteImport::Startordner() const
{
    if (s_einstellungen) {
        QString gemerkt = s_einstellungen->value(QStringLiteral("MesswerteImport/Ordner")).toString();
        if (!gemerkt.isEmpty() && QDir(gemerkt).exists())
            return gemerkt;
    }
    return QString::fromStdString(m_dokumentordner);
}

bool DlgMesswerteImport::GaugeLesen(const std::string& pfad, std::string& text)
{
    // Any result other than 0 is an error code, and LeseFehler turns it into the message.
    if (const int err = GaugeDateiLesen(pfad, text)) {
        m_messages.Notice(LeseFehler(pfad, err));
        return false;
    }
    return true;
}

bool DlgMesswerteImport::DateiLaden(const std::string& pfad)
{
    std::string text;
    if (!GaugeLesen(pfad, text))
        return false;
    m_pfad = pfad;
    m_text = std::move(text);
    m_datei->setText(QString::fromStdString(pfad));
    m_gezeigtTrenner = -2;
    TabelleWennGeaendert();
    Vorschau();
    return true;
}

// May be called before a gauge table is loaded: the text and the columns are then kept, and
// Vorschau returns without a result until m_pfad is set.
bool DlgMesswerteImport::LuftdruckLaden(const std::string& pfad)
{
    std::string text;
    if (!GaugeLesen(pfad, text))
        return false;
    m_luftPfad = pfad;
    m_luftText = std::move(text);
    m_luftDatei->setText(QString::fromStdString(pfad));
    // Decimal comma, time form and number of header lines are those of the main table; only the
    // columns and the unit are chosen separately for the air pressure.
    Tabellenform form = Einstellungen().luftdruckTabelle;
    const Tabellenblick b = TabelleAnsehen(m_luftText, form, 5);
    // Without any row two columns are assumed, so that both defaults, column 1 for time and 2 for
    // the value, have an entry to select.
    const size_t n = b.zeilen.empty() ? 2 : b.zeilen[0].size();
    m_fuellen = true;
    SpaltenFuellen(m_luftZeitspalte, b.namen, n, 1);
    SpaltenFuellen(m_luftWertspalte, b.namen, n, 2);
    m_fuellen = false;
    // Loading a file implies that it is to be used. The signal this sends may start the timer,
    // which the direct call to Vorschau stops again.
    m_luftdruckAn->setChecked(true);
    Vorschau();
    return true;
}

// Refills a column box and keeps the choice when an entry with exactly the same label exists
// again; otherwise column vorgabe, counted from 1, is selected. Callers set m_fuellen around it,
// as clearing and filling send change signals.
void DlgMesswerteImport::SpaltenFuellen(
    QComboBox* box, const std::vector<std::string>& namen, size_t spalten, int vorgabe)
{
    // Must be read before clear(), which empties the text as well.
    const QString alt = box->currentText();
    box->clear();
    for (size_t i = 0; i < std::max(spalten, namen.size()); ++i) {
        QString t = QString::number(i + 1);
        if (i < namen.size() && !namen[i].empty())
            t += QStringLiteral(" – ") + QString::fromStdString(namen[i]);
        box->addItem(t);
    }
    const int stelle = box->findText(alt);
    // The default is capped by the number of entries: vorgabe 2 with one column selects index 0,
    // and with no columns the result is -1, which means no selection.
    box->setCurrentIndex(stelle >= 0 ? stelle : std::min(vorgabe, box->count()) - 1);
}

void DlgMesswerteImport::TabelleWennGeaendert()
{
    const int trenner = m_trenner->currentData().toInt();
    const int kopfzeilen = m_kopfzeilen->value();
    if (trenner == m_gezeigtTrenner && kopfzeilen == m_gezeigtKopfzeilen)
        return;
    m_gezeigtTrenner = trenner;
    m_gezeigtKopfzeilen = kopfzeilen;
    TabelleZeigen();
}

void DlgMesswerteImport::Vorschlagen(const Tabellenblick& b)
{
    if (DezimalkommaErkennen(b.zeilen))
        m_dezimalkomma->setChecked(true);
    const Spalte wert = SpalteAus(m_wertspalte);
    if (wert.name.empty() && wert.nummer >= 1 && size_t(wert.nummer) <= b.namen.size())
        if (const auto e = EinheitAusName(b.namen[size_t(wert.nummer - 1)])) {
            // Meters of a gauge are a water level unless the user says drawdown.
            const int wahl = int(*e);
            if (m_einheit->currentData().toInt() != wahl
                && !(wahl == 4 && m_einheit->currentData().toInt() == 5))
                m_einheit->setCurrentIndex(m_einheit->findData(wahl));
        }
    const Spalte zeit = SpalteAus(m_zeitspalte);
    const bool eigene = !m_teststart->text().isEmpty() && m_teststart->text() != m_teststartVorschlag;
    if (eigene || m_zeitform->currentData().toInt() != int(Zeitform::DatumZeit) || !zeit.name.empty()
        || zeit.nummer < 1)
        return;
    m_teststartVorschlag = QString::fromStdString(TeststartVorschlag(b.zeilen, size_t(zeit.nummer - 1)));
    m_teststart->setText(m_teststartVorschlag);
}

void DlgMesswerteImport::TabelleZeigen()
{
    const Tabellenblick b = TabelleAnsehen(m_text, Einstellungen().tabelle, 20);
    size_t n = b.namen.size();
    for (const auto& z : b.zeilen)
        n = std::max(n, z.size());
    m_fuellen = true;
    m_tabelle->clear();
    m_tabelle->setColumnCount(int(n));
    m_tabelle->setRowCount(int(b.zeilen.size()));
    QStringList kopf;
    for (size_t i = 0; i < n; ++i)
        kopf << QString::number(i + 1)
                + (i < b.namen.size() ? QStringLiteral(" ") + QString::fromStdString(b.namen[i]) : QString());
    m_tabelle->setHorizontalHeaderLabels(kopf);
    for (size_t r = 0; r < b.zeilen.size(); ++r)
        for (size_t c = 0; c < b.zeilen[r].size(); ++c)
            m_tabelle->setItem(int(r), int(c), new QTableWidgetItem(QString::fromStdString(b.zeilen[r][c])));
    m_tabelle->resizeColumnsToContents();
    SpaltenFuellen(m_zeitspalte, b.namen, n, 1);
    SpaltenFuellen(m_wertspalte, b.namen, n, 2);
    m_trenner->setItemText(
        0, QStringLiteral("Erkennen (%1)").arg(QString::fromUtf8(TrennzeichenName(b.trenner))));
    Vorschlagen(b);
    m_fuellen = false;
}

// Reads the controls without changing anything, so it can be called at any time, even before a
// file is loaded. Numbers that cannot be read are replaced by fixed values here and raise no
// message.
ImportEinstellungen DlgMesswerteImport::Einstellungen() const
{
    ImportEinstellungen e;
    Tabellenform& t = e.tabelle;
    const int trenner = m_trenner->currentData().toInt();
    if (trenner >= 0)
        t.trenner = static_cast<Trennzeichen>(trenner);
    t.dezimalkomma = m_dezimalkomma->isChecked();
    t.kopfzeilen = m_kopfzeilen->value();
    t.zeit = SpalteAus(m_zeitspalte);
    t.wert = SpalteAus(m_wertspalte);
    // TabelleZeigen asks for the settings before it has filled the boxes for the first time. An
    // empty box would give number 0 with an empty name, so columns 1 and 2 stand in.
    if (m_zeitspalte->count() == 0)
        t.zeit = { 1, {} };
    if (m_wertspalte->count() == 0)
        t.wert = { 2, {} };
    t.zeitform = static_cast<Zeitform>(m_zeitform->currentData().toInt());
    const int einheit = m_einheit->currentData().toInt();
    // Traced: 1 gives the Werteinheit numbered 1 without drawdown, 4 gives Meter without it, 5
    // gives Meter with it.
    t.einheit = einheit >= 4 ? Werteinheit::Meter : static_cast<Werteinheit>(einheit);
    t.absenkung = einheit == 5;
    e.teststart = m_teststart->text().toStdString();
    e.tage = m_zeiteinheit->currentData().toInt() == 1;
    // Unticked, the field keeps the default of ImportEinstellungen; ticked with unreadable text it
    // becomes 0.
    if (m_druckAufAn->isChecked())
        e.druckAuf = ZahlAus(m_druckAuf, 0);
    e.grundlinie = m_grundlinie->isChecked();
    e.luftdruck = m_luftdruckAn->isChecked();
    Tabellenform& l = e.luftdruckTabelle;
    l.dezimalkomma = t.dezimalkomma;
    l.zeitform = t.zeitform;
    l.kopfzeilen = t.kopfzeilen;
    l.zeit = m_luftZeitspalte->count() ? SpalteAus(m_luftZeitspalte) : Spalte { 1, {} };
    l.wert = m_luftWertspalte->count() ? SpalteAus(m_luftWertspalte) : Spalte { 2, {} };
    l.einheit = static_cast<Werteinheit>(m_luftEinheit->currentData().toInt());
    // An unreadable entry becomes -1, which lies outside the 0 to 1 of the label and so cannot
    // pass for an efficiency that was typed.
    e.effizienz = ZahlAus(m_effizienz, -1);
    e.ausduennung = static_cast<Ausduennung>(m_ausduennung->currentData().toInt());
    // Converting a negative double to size_t is undefined, hence the lower bound: "-5" gives 0,
    // and "2000.7" is cut to 2000.
    e.anzahl = static_cast<size_t>(std::max(0.0, ZahlAus(m_anzahl, 0)));
    e.intervall = ZahlAus(m_intervall, 0);
    return e;
}

// Restarts the pause instead of importing at once. While m_fuellen is set the change comes from
// the code, and the boxes may be only half filled.
void DlgMesswerteImport::Geaendert()
{
    if (m_fuellen)
        return;
    m_verzoegerung.start();
}

void DlgMesswerteImport::Vorschau()
{
    m_verzoegerung.stop();
    if (m_pfad.empty())
        return;
    // Called from the timer as well as directly: whatever changed, the rows
    // and the column lists follow the separator and the header lines.
    TabelleWennGeaendert();
    const ImportEinstellungen e = Einstellungen();
    m_ergebnis = MesswerteImportieren(m_text, m_pfad, e, m_luftText, m_luftPfad);
    m_bild->liste = VorschauGrafik(m_ergebnis, e.tage);
    m_bild->update();
    QString text;
    if (!m_ergebnis.fehler.empty())
        text = QString::fromStdString(m_ergebnis.fehler);
    else {
        text = QString::fromStdString(m_ergebnis.Zusammenfassung());
        if (m_ergebnis.grundlinie)
            text += QStringLiteral("\n")
                + QString::fromStdString(GrundlinieText(*m_ergebnis.grundlinie, e.tage));
    }
    if (m_ergebnis.uebersprungen)
        text += QStringLiteral("\n%1 Zeilen werden übersprungen (beim Importieren einzeln genannt).")
                    .arg(int(m_ergebnis.uebersprungen));
    m_ergebnisText->setText(text);
    m_trendUebernehmen->setEnabled(m_ergebnis.grundlinie.has_value());
}

bool DlgMesswerteImport::Uebernehmen()
{
    if (m_pfad.empty()) {
        m_messages.Notice("Es ist keine Datei gewählt.");
        return false;
    }
    Vorschau();
    const ImportErgebnis& r = m_ergebnis;
    if (!r.hinweis.empty())
        m_messages.Notice(r.hinweis);
    if (!r.fehler.empty()) {
        m_messages.Notice(r.fehler);
        return false;
    }
    if (r.grundlinie && m_trendUebernehmen->isChecked()) {
        if (const std::string fehler = DrucktrendFehler(*r.grundlinie, Einstellungen().tage);
            !fehler.empty()) {
            m_messages.Notice(fehler);
            return false;
        }
    }
    const std::string aus = m_ausgabe->text().trimmed().toStdString();
    if (!aus.empty()) {
        if (const int err = SafeWrite(aus, r.Dateitext())) {
            m_messages.Notice(Format(
                "Die Datei %s kann nicht geschrieben werden: %s.", aus.c_str(), Fehlertext(err).c_str()));
            return false;
        }
    }
    m_arrMesswerte = r.zeilen;
    m_drucktrend.reset();
    if (r.grundlinie && m_trendUebernehmen->isChecked())
        m_drucktrend = static_cast<float>(r.grundlinie->steigung);
    return true;
}

bool MesswerteImportZeigen(QWidget* eltern, Messages& messages, MesswerteImportAuftrag& a)
{
    DlgMesswerteImport dlg(messages, a.tage, eltern);
    dlg.m_dokumentordner = a.ordner;
    const std::string pfad = dlg.m_dateiWaehlen(false);
    if (pfad.empty() || !dlg.DateiLaden(pfad) || dlg.exec() != QDialog::Accepted)
        return false;
    a.zeilen = dlg.m_arrMesswerte;
    a.drucktrend = dlg.m_drucktrend;
    return true;
}
