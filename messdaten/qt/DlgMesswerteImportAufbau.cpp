// The controls of the import dialog, group by group, and their connections.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "messdaten/qt/DlgMesswerteImport.h"
#include "messdaten/qt/VorschauFlaeche.h"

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

QComboBox* Spaltenwahl(QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    return c;
}

QPushButton* Knopf(const QString& text, QWidget* parent)
{
    auto* k = new QPushButton(text, parent);
    k->setAutoDefault(false);
    return k;
}

} // namespace

DlgMesswerteImport::DlgMesswerteImport(Messages& messages, bool tage, QWidget* parent)
    : QDialog(parent)
    , m_messages(messages)
{
    setWindowTitle(QStringLiteral("Druckmeßwerte importieren"));
    auto* haupt = new QVBoxLayout(this);
    DateiZeileBauen(haupt);
    m_tabelle = new QTableWidget(this);
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelle->setMinimumHeight(140);
    m_tabelle->verticalHeader()->setVisible(false);
    m_tabelle->setWordWrap(false);
    haupt->addWidget(m_tabelle);
    auto* spalten = new QHBoxLayout;
    spalten->addWidget(TabellenGruppe());
    spalten->addWidget(KorrekturGruppe(tage));
    haupt->addLayout(spalten);
    m_bild = new VorschauFlaeche(this);
    haupt->addWidget(m_bild, 1);
    m_ergebnisText = new QLabel(this);
    m_ergebnisText->setWordWrap(true);
    m_ergebnisText->setMinimumHeight(m_ergebnisText->fontMetrics().lineSpacing() * 4);
    m_ergebnisText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    haupt->addWidget(m_ergebnisText);
    KnoepfeBauen(haupt);
    Verbinden();
    m_dateiWaehlen = [this](bool speichern) { return DateiWaehlen(speichern); };
    resize(1000, 860);
}

void DlgMesswerteImport::DateiZeileBauen(QVBoxLayout* haupt)
{
    auto* dateiZeile = new QHBoxLayout;
    dateiZeile->addWidget(new QLabel(QStringLiteral("Datei:"), this));
    m_datei = new QLabel(QStringLiteral("(keine)"), this);
    m_datei->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dateiZeile->addWidget(m_datei, 1);
    auto* waehlen = Knopf(QStringLiteral("Datei wählen…"), this);
    dateiZeile->addWidget(waehlen);
    haupt->addLayout(dateiZeile);
    connect(waehlen, &QPushButton::clicked, this, [this] {
        const std::string p = m_dateiWaehlen(false);
        if (!p.empty())
            DateiLaden(p);
    });
}

QGroupBox* DlgMesswerteImport::TabellenGruppe()
{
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
    m_zeitspalte = Spaltenwahl(tabelle);
    f1->addRow(QStringLiteral("Zeitspalte:"), m_zeitspalte);
    m_zeitform = Auswahl(tabelle,
        { { "Datum und Uhrzeit (ISO 8601 oder TT.MM.JJJJ hh:mm:ss)", int(Zeitform::DatumZeit) },
            { "Sekunden", int(Zeitform::Sekunden) }, { "Minuten", int(Zeitform::Minuten) },
            { "Stunden", int(Zeitform::Stunden) }, { "Tage", int(Zeitform::Tage) } });
    f1->addRow(QStringLiteral("Zeit als:"), m_zeitform);
    m_teststart = new QLineEdit(tabelle);
    m_teststart->setPlaceholderText(QStringLiteral("2024-03-01T08:00:00, bei Zeitdauern eine Zahl (0)"));
    f1->addRow(QStringLiteral("Teststart:"), m_teststart);
    m_wertspalte = Spaltenwahl(tabelle);
    f1->addRow(QStringLiteral("Wertspalte:"), m_wertspalte);
    m_einheit = Auswahl(tabelle,
        { { "Druck in bar", 0 }, { "Druck in kPa", 1 }, { "Druck in MPa", 2 }, { "Druck in psi", 3 },
            { "Wasserstand in m", 4 }, { "Absenkung in m", 5 } });
    f1->addRow(QStringLiteral("Wert:"), m_einheit);
    return tabelle;
}

QGroupBox* DlgMesswerteImport::KorrekturGruppe(bool tage)
{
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
    LuftdruckBauen(korrektur, f2);
    AusgabeBauen(korrektur, f2);
    return korrektur;
}

void DlgMesswerteImport::LuftdruckBauen(QWidget* gruppe, QFormLayout* form)
{
    auto* luftZeile = new QHBoxLayout;
    m_luftdruckAn = new QCheckBox(QStringLiteral("Luftdruck abziehen:"), gruppe);
    m_luftDatei = new QLabel(QStringLiteral("(keine Datei)"), gruppe);
    auto* luftWaehlen = Knopf(QStringLiteral("Datei…"), gruppe);
    luftZeile->addWidget(m_luftdruckAn);
    luftZeile->addWidget(m_luftDatei, 1);
    luftZeile->addWidget(luftWaehlen);
    form->addRow(luftZeile);
    connect(luftWaehlen, &QPushButton::clicked, this, [this] {
        const std::string p = m_dateiWaehlen(false);
        if (!p.empty())
            LuftdruckLaden(p);
    });
    auto* luftSpalten = new QHBoxLayout;
    m_luftZeitspalte = Spaltenwahl(gruppe);
    m_luftWertspalte = Spaltenwahl(gruppe);
    m_luftEinheit = Auswahl(gruppe, { { "bar", 0 }, { "kPa", 1 }, { "MPa", 2 }, { "psi", 3 } });
    luftSpalten->addWidget(new QLabel(QStringLiteral("Zeit:"), gruppe));
    luftSpalten->addWidget(m_luftZeitspalte, 1);
    luftSpalten->addWidget(new QLabel(QStringLiteral("Wert:"), gruppe));
    luftSpalten->addWidget(m_luftWertspalte, 1);
    luftSpalten->addWidget(m_luftEinheit);
    form->addRow(QStringLiteral("Luftdruckspalten:"), luftSpalten);
    m_effizienz = new QLineEdit(QStringLiteral("1"), gruppe);
    form->addRow(QStringLiteral("Barometrische Effizienz (0 bis 1):"), m_effizienz);
}

void DlgMesswerteImport::AusgabeBauen(QWidget* gruppe, QFormLayout* form)
{
    m_ausduennung = Auswahl(gruppe,
        { { "Logarithmisch auf eine Anzahl", int(Ausduennung::Logarithmisch) },
            { "Fester Abstand", int(Ausduennung::Intervall) },
            { "Mittelwert je Intervall", int(Ausduennung::Mittelwert) },
            { "Keine", int(Ausduennung::Keine) } });
    form->addRow(QStringLiteral("Ausdünnen:"), m_ausduennung);
    m_anzahl = new QLineEdit(QStringLiteral("2000"), gruppe);
    form->addRow(QStringLiteral("Anzahl:"), m_anzahl);
    m_intervall = new QLineEdit(gruppe);
    form->addRow(QStringLiteral("Intervall (Zeiteinheit des Tests):"), m_intervall);
    auto* ausZeile = new QHBoxLayout;
    m_ausgabe = new QLineEdit(gruppe);
    m_ausgabe->setPlaceholderText(QStringLiteral("(nur übernehmen)"));
    auto* ausWaehlen = Knopf(QStringLiteral("…"), gruppe);
    ausZeile->addWidget(m_ausgabe, 1);
    ausZeile->addWidget(ausWaehlen);
    form->addRow(QStringLiteral("Auch speichern als:"), ausZeile);
    connect(ausWaehlen, &QPushButton::clicked, this, [this] {
        const std::string p = m_dateiWaehlen(true);
        if (!p.empty())
            m_ausgabe->setText(QString::fromStdString(p));
    });
}

void DlgMesswerteImport::KnoepfeBauen(QVBoxLayout* haupt)
{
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
}

void DlgMesswerteImport::Verbinden()
{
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
}
