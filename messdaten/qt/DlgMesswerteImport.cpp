#include "messdaten/qt/DlgMesswerteImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <charconv>
#include <system_error>

#include "messdaten/Dateilesen.h"
#include "messdaten/VorschauGrafik.h"
#include "messdaten/Zahlenlesen.h"
#include "platform/Fehlertext.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"
#include "platform/qt/DisplayListPainter.h"

// The preview plot: its display list scaled to the widget.
class VorschauFlaeche : public QWidget {
public:
    explicit VorschauFlaeche(QWidget* parent)
        : QWidget(parent)
    {
        setMinimumSize(480, 210);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    dl::DisplayList liste;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const double sx = width() / double(kVorschauBreite), sy = height() / double(kVorschauHoehe);
        DisplayListPainter::Paint(p, liste, sx, sy, {});
    }
};

namespace {

struct Wahl {
    const char* text;
    int wert;
};

QComboBox* Auswahl(QWidget* parent, std::initializer_list<Wahl> w)
{
    auto* c = new QComboBox(parent);
    for (const Wahl& x : w)
        c->addItem(QString::fromUtf8(x.text), x.wert);
    return c;
}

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

double ZahlAus(const QLineEdit* e, double vorgabe)
{
    double v = vorgabe;
    const std::string s = e->text().toStdString();
    if (!DezimalzahlLesen(s, false, v) && !DezimalzahlLesen(s, true, v))
        return vorgabe;
    return v;
}

} // namespace

DlgMesswerteImport::DlgMesswerteImport(Messages& messages, bool tage, QWidget* parent)
    : QDialog(parent)
    , m_messages(messages)
{
    setWindowTitle(QStringLiteral("Druckmeßwerte importieren"));
    auto* haupt = new QVBoxLayout(this);

    auto* dateiZeile = new QHBoxLayout;
    dateiZeile->addWidget(new QLabel(QStringLiteral("Datei:"), this));
    m_datei = new QLabel(QStringLiteral("(keine)"), this);
    m_datei->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dateiZeile->addWidget(m_datei, 1);
    auto* waehlen = new QPushButton(QStringLiteral("Datei wählen…"), this);
    waehlen->setAutoDefault(false);
    dateiZeile->addWidget(waehlen);
    haupt->addLayout(dateiZeile);
    connect(waehlen, &QPushButton::clicked, this, [this] {
        const std::string p = DateiWaehlen(false);
        if (!p.empty())
            DateiLaden(p);
    });

    m_tabelle = new QTableWidget(this);
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelle->setMinimumHeight(140);
    m_tabelle->verticalHeader()->setVisible(false);
    m_tabelle->setWordWrap(false);
    haupt->addWidget(m_tabelle);

    auto* spalten = new QHBoxLayout;
    auto* tabelle = new QGroupBox(QStringLiteral("Tabelle"), this);
    auto* f1 = new QFormLayout(tabelle);
    m_trenner = Auswahl(tabelle,
        { { "Erkennen", -1 }, { "Komma", 0 }, { "Semikolon", 1 }, { "Tabulator", 2 }, { "Leerzeichen", 3 } });
    f1->addRow(QStringLiteral("Trennzeichen:"), m_trenner);
    m_dezimalkomma = new QCheckBox(QStringLiteral("Dezimalkomma"), tabelle);
    f1->addRow(QString(), m_dezimalkomma);
    m_kopfzeilen = new QSpinBox(tabelle);
    m_kopfzeilen->setRange(0, 1000);
    m_kopfzeilen->setValue(1);
    f1->addRow(QStringLiteral("Kopfzeilen:"), m_kopfzeilen);
    m_zeitspalte = new QComboBox(tabelle);
    m_zeitspalte->setEditable(true);
    f1->addRow(QStringLiteral("Zeitspalte:"), m_zeitspalte);
    m_zeitform = Auswahl(tabelle,
        { { "Datum und Uhrzeit (ISO 8601 oder TT.MM.JJJJ hh:mm:ss)", int(Zeitform::DatumZeit) },
            { "Sekunden", int(Zeitform::Sekunden) }, { "Minuten", int(Zeitform::Minuten) },
            { "Stunden", int(Zeitform::Stunden) }, { "Tage", int(Zeitform::Tage) } });
    f1->addRow(QStringLiteral("Zeit als:"), m_zeitform);
    m_teststart = new QLineEdit(tabelle);
    m_teststart->setPlaceholderText(QStringLiteral("2024-03-01T08:00:00, bei Zeitdauern eine Zahl (0)"));
    f1->addRow(QStringLiteral("Teststart:"), m_teststart);
    m_wertspalte = new QComboBox(tabelle);
    m_wertspalte->setEditable(true);
    f1->addRow(QStringLiteral("Wertspalte:"), m_wertspalte);
    m_einheit = Auswahl(tabelle,
        { { "Druck in bar", 0 }, { "Druck in kPa", 1 }, { "Druck in MPa", 2 }, { "Druck in psi", 3 },
            { "Wasserstand in m", 4 }, { "Absenkung in m", 5 } });
    f1->addRow(QStringLiteral("Wert:"), m_einheit);
    spalten->addWidget(tabelle);

    auto* korrektur = new QGroupBox(QStringLiteral("Korrekturen und Ausgabe"), this);
    auto* f2 = new QFormLayout(korrektur);
    m_zeiteinheit = Auswahl(korrektur, { { "Stunden", 0 }, { "Tage", 1 } });
    m_zeiteinheit->setCurrentIndex(tage ? 1 : 0);
    f2->addRow(QStringLiteral("Zeiteinheit des Tests:"), m_zeiteinheit);
    auto* druckZeile = new QHBoxLayout;
    m_druckAufAn = new QCheckBox(QStringLiteral("Druck beim Teststart (bar):"), korrektur);
    m_druckAuf = new QLineEdit(korrektur);
    druckZeile->addWidget(m_druckAufAn);
    druckZeile->addWidget(m_druckAuf);
    f2->addRow(druckZeile);
    m_grundlinie = new QCheckBox(QStringLiteral("Grundlinie aus den Meßwerten vor dem Teststart"), korrektur);
    f2->addRow(m_grundlinie);
    m_trendUebernehmen = new QCheckBox(QStringLiteral("Steigung als Drucktrend übernehmen"), korrektur);
    m_trendUebernehmen->setEnabled(false);
    f2->addRow(m_trendUebernehmen);
    auto* luftZeile = new QHBoxLayout;
    m_luftdruckAn = new QCheckBox(QStringLiteral("Luftdruck abziehen:"), korrektur);
    m_luftDatei = new QLabel(QStringLiteral("(keine Datei)"), korrektur);
    auto* luftWaehlen = new QPushButton(QStringLiteral("Datei…"), korrektur);
    luftWaehlen->setAutoDefault(false);
    luftZeile->addWidget(m_luftdruckAn);
    luftZeile->addWidget(m_luftDatei, 1);
    luftZeile->addWidget(luftWaehlen);
    f2->addRow(luftZeile);
    connect(luftWaehlen, &QPushButton::clicked, this, [this] {
        const std::string p = DateiWaehlen(false);
        if (!p.empty())
            LuftdruckLaden(p);
    });
    auto* luftSpalten = new QHBoxLayout;
    m_luftZeitspalte = new QComboBox(korrektur);
    m_luftZeitspalte->setEditable(true);
    m_luftWertspalte = new QComboBox(korrektur);
    m_luftWertspalte->setEditable(true);
    m_luftEinheit = Auswahl(korrektur, { { "bar", 0 }, { "kPa", 1 }, { "MPa", 2 }, { "psi", 3 } });
    luftSpalten->addWidget(new QLabel(QStringLiteral("Zeit:"), korrektur));
    luftSpalten->addWidget(m_luftZeitspalte, 1);
    luftSpalten->addWidget(new QLabel(QStringLiteral("Wert:"), korrektur));
    luftSpalten->addWidget(m_luftWertspalte, 1);
    luftSpalten->addWidget(m_luftEinheit);
    f2->addRow(QStringLiteral("Luftdruckspalten:"), luftSpalten);
    m_effizienz = new QLineEdit(QStringLiteral("1"), korrektur);
    f2->addRow(QStringLiteral("Barometrische Effizienz (0 bis 1):"), m_effizienz);
    m_ausduennung = Auswahl(korrektur,
        { { "Logarithmisch auf eine Anzahl", int(Ausduennung::Logarithmisch) },
            { "Fester Abstand", int(Ausduennung::Intervall) },
            { "Mittelwert je Intervall", int(Ausduennung::Mittelwert) },
            { "Keine", int(Ausduennung::Keine) } });
    f2->addRow(QStringLiteral("Ausdünnen:"), m_ausduennung);
    m_anzahl = new QLineEdit(QStringLiteral("2000"), korrektur);
    f2->addRow(QStringLiteral("Anzahl:"), m_anzahl);
    m_intervall = new QLineEdit(korrektur);
    f2->addRow(QStringLiteral("Intervall (Zeiteinheit des Tests):"), m_intervall);
    auto* ausZeile = new QHBoxLayout;
    m_ausgabe = new QLineEdit(korrektur);
    m_ausgabe->setPlaceholderText(QStringLiteral("(nur übernehmen)"));
    auto* ausWaehlen = new QPushButton(QStringLiteral("…"), korrektur);
    ausWaehlen->setAutoDefault(false);
    ausZeile->addWidget(m_ausgabe, 1);
    ausZeile->addWidget(ausWaehlen);
    f2->addRow(QStringLiteral("Auch speichern als:"), ausZeile);
    connect(ausWaehlen, &QPushButton::clicked, this, [this] {
        const std::string p = DateiWaehlen(true);
        if (!p.empty())
            m_ausgabe->setText(QString::fromStdString(p));
    });
    spalten->addWidget(korrektur);
    haupt->addLayout(spalten);

    m_bild = new VorschauFlaeche(this);
    haupt->addWidget(m_bild, 1);
    m_ergebnisText = new QLabel(this);
    m_ergebnisText->setWordWrap(true);
    m_ergebnisText->setMinimumHeight(m_ergebnisText->fontMetrics().lineSpacing() * 4);
    m_ergebnisText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    haupt->addWidget(m_ergebnisText);

    auto* knoepfe = new QDialogButtonBox(this);
    auto* ok = knoepfe->addButton(QStringLiteral("Importieren"), QDialogButtonBox::AcceptRole);
    auto* abbrechen = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    ok->setAutoDefault(false);
    abbrechen->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Uebernehmen())
            accept();
    });
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    haupt->addWidget(knoepfe);

    m_verzoegerung.setSingleShot(true);
    m_verzoegerung.setInterval(300);
    connect(&m_verzoegerung, &QTimer::timeout, this, &DlgMesswerteImport::Vorschau);
    for (QComboBox* c : { m_trenner, m_zeitform, m_einheit, m_zeiteinheit, m_luftEinheit, m_ausduennung })
        connect(c, &QComboBox::currentIndexChanged, this, &DlgMesswerteImport::Geaendert);
    for (QComboBox* c : { m_zeitspalte, m_wertspalte, m_luftZeitspalte, m_luftWertspalte })
        connect(c, &QComboBox::currentTextChanged, this, &DlgMesswerteImport::Geaendert);
    for (QCheckBox* c : { m_dezimalkomma, m_druckAufAn, m_grundlinie, m_luftdruckAn })
        connect(c, &QCheckBox::toggled, this, &DlgMesswerteImport::Geaendert);
    for (QLineEdit* e : { m_teststart, m_druckAuf, m_effizienz, m_anzahl, m_intervall })
        connect(e, &QLineEdit::textChanged, this, &DlgMesswerteImport::Geaendert);
    connect(m_kopfzeilen, &QSpinBox::valueChanged, this, &DlgMesswerteImport::Geaendert);
    m_dateiWaehlen = [this](bool speichern) { return DateiWaehlen(speichern); };
    resize(1000, 860);
}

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
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().front().toStdString();
}

bool DlgMesswerteImport::GaugeLesen(const std::string& pfad, std::string& text)
{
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
    TabelleZeigen();
    // A first guess at the start: the first row's time.
    if (m_teststart->text().isEmpty() && m_zeitform->currentData().toInt() == int(Zeitform::DatumZeit)) {
        const Tabellenblick b = TabelleAnsehen(m_text, Einstellungen().tabelle, 1);
        const Spalte s = SpalteAus(m_zeitspalte);
        if (!b.zeilen.empty() && s.name.empty() && s.nummer >= 1 && size_t(s.nummer) <= b.zeilen[0].size())
            m_teststart->setText(QString::fromStdString(b.zeilen[0][size_t(s.nummer - 1)]));
    }
    Vorschau();
    return true;
}

bool DlgMesswerteImport::LuftdruckLaden(const std::string& pfad)
{
    std::string text;
    if (!GaugeLesen(pfad, text))
        return false;
    m_luftPfad = pfad;
    m_luftText = std::move(text);
    m_luftDatei->setText(QString::fromStdString(pfad));
    Tabellenform form = Einstellungen().luftdruckTabelle;
    const Tabellenblick b = TabelleAnsehen(m_luftText, form, 5);
    const size_t n = b.zeilen.empty() ? 2 : b.zeilen[0].size();
    m_fuellen = true;
    SpaltenFuellen(m_luftZeitspalte, b.namen, n, 1);
    SpaltenFuellen(m_luftWertspalte, b.namen, n, 2);
    m_fuellen = false;
    m_luftdruckAn->setChecked(true);
    Vorschau();
    return true;
}

void DlgMesswerteImport::SpaltenFuellen(
    QComboBox* box, const std::vector<std::string>& namen, size_t spalten, int vorgabe)
{
    const QString alt = box->currentText();
    box->clear();
    for (size_t i = 0; i < std::max(spalten, namen.size()); ++i) {
        QString t = QString::number(i + 1);
        if (i < namen.size() && !namen[i].empty())
            t += QStringLiteral(" – ") + QString::fromStdString(namen[i]);
        box->addItem(t);
    }
    const int stelle = box->findText(alt);
    box->setCurrentIndex(stelle >= 0 ? stelle : std::min(vorgabe, box->count()) - 1);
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
    m_fuellen = false;
}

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
    if (m_zeitspalte->count() == 0)
        t.zeit = { 1, {} };
    if (m_wertspalte->count() == 0)
        t.wert = { 2, {} };
    t.zeitform = static_cast<Zeitform>(m_zeitform->currentData().toInt());
    const int einheit = m_einheit->currentData().toInt();
    t.einheit = einheit >= 4 ? Werteinheit::Meter : static_cast<Werteinheit>(einheit);
    t.absenkung = einheit == 5;
    e.teststart = m_teststart->text().toStdString();
    e.tage = m_zeiteinheit->currentData().toInt() == 1;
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
    e.effizienz = ZahlAus(m_effizienz, -1);
    e.ausduennung = static_cast<Ausduennung>(m_ausduennung->currentData().toInt());
    e.anzahl = static_cast<size_t>(std::max(0.0, ZahlAus(m_anzahl, 0)));
    e.intervall = ZahlAus(m_intervall, 0);
    return e;
}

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
    if (sender() != nullptr && (sender() == m_trenner || sender() == m_kopfzeilen))
        TabelleZeigen();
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
    const std::string pfad = dlg.m_dateiWaehlen(false);
    if (pfad.empty() || !dlg.DateiLaden(pfad) || dlg.exec() != QDialog::Accepted)
        return false;
    a.zeilen = dlg.m_arrMesswerte;
    a.drucktrend = dlg.m_drucktrend;
    return true;
}
