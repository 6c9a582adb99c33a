#include "fit/qt/DlgAnpassung.h"

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "core/CKorvelinDoc.h"
#include "fit/EingabeGrenzen.h"
#include "fit/FitBericht.h"
#include "fit/ResteBild.h"
#include "platform/Format.h"
#include "platform/qt/DisplayListPainter.h"
#include "platform/qt/QtLaufAusfuehrung.h"

namespace {

// The correlation table's head of a parameter: "k", "phi", "c", "p0",
// "Trend", "r2" for the distance of well 2.
QString KurzerName(const std::string& name)
{
    if (name == "Permeabilitaet")
        return QStringLiteral("k");
    if (name == "Porositaet")
        return QStringLiteral("phi");
    if (name == "Kompressibilitaet")
        return QStringLiteral("c");
    if (name == "Startdruck")
        return QStringLiteral("p0");
    if (name == "Drucktrend")
        return QStringLiteral("Trend");
    if (name.rfind("Abstand.", 0) == 0)
        return QStringLiteral("r") + QString::fromStdString(name.substr(8));
    return QString::fromStdString(name);
}

// The residuals of the last fit, painted from their display list.
class ResteAnsicht : public QWidget {
public:
    explicit ResteAnsicht(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("Reste"));
    }
    void Setzen(const FitErgebnis* r)
    {
        m_r = r;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        static const std::vector<double> leer;
        DisplayListPainter::Paint(
            p, ResteBild(m_r ? m_r->zeit : leer, m_r ? m_r->rest : leer, width(), height()));
    }

private:
    const FitErgebnis* m_r = nullptr;
};

QString Zahl(double x)
{
    return QString::fromStdString(Format("%.8g", x));
}

// Breaks the text at blanks into lines no wider than breite pixels; its own
// line breaks stay.
QString Umbrechen(const QFontMetrics& fm, const QString& text, int breite)
{
    QStringList zeilen;
    for (const QString& absatz : text.split(QLatin1Char('\n'))) {
        QString zeile;
        for (const QString& wort : absatz.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString laenger = zeile.isEmpty() ? wort : zeile + QLatin1Char(' ') + wort;
            if (!zeile.isEmpty() && fm.horizontalAdvance(laenger) > breite) {
                zeilen << zeile;
                zeile = wort;
            } else {
                zeile = laenger;
            }
        }
        zeilen << zeile;
    }
    return zeilen.join(QLatin1Char('\n'));
}

// Control IDs; OK and Cancel as the templates number them.
constexpr int kUebernehmen = 1;
constexpr int kAbbrechen = 2;
constexpr int kAnpassen = 1001;

} // namespace

bool DlgAnpassung::Moeglich(const CKorvelinDoc& doc)
{
    return !doc.m_arrMesswerte.empty() && !doc.m_arrRatenZeit.empty() && doc.m_MaxWerte > 0;
}

DlgAnpassung::DlgAnpassung(CKorvelinDoc& doc, QWidget* parent)
    : VorlagenDialog(QStringLiteral("Parameter anpassen"), 440, 340, parent)
    , m_doc(doc)
{
    setObjectName(QStringLiteral("DlgAnpassung"));
    m_modell = std::make_unique<DruckModell>(doc);
    if (!MesspunkteLesen(doc.m_arrMesswerte, m_eingabe.zeit, m_eingabe.druck, m_messfehler)
        && m_messfehler.empty())
        m_messfehler = "Die Meßwerte können nicht gelesen werden.";
    if (m_messfehler.empty() && m_eingabe.zeit.empty())
        m_messfehler = "Es sind keine Meßwerte gegeben: ohne Meßwerte kann nichts angepaßt werden.";
    m_eingabe.grenzen = FitGrenzenDesEingabedialogs();

    for (FitGroesse g : { FitGroesse::Permeabilitaet, FitGroesse::Porositaet, FitGroesse::Kompressibilitaet,
             FitGroesse::Startdruck, FitGroesse::Drucktrend })
        m_zeilen.push_back({ g, 0 });
    for (int N = 1; N <= m_modell->Pulsbohrungen(); ++N)
        m_zeilen.push_back({ FitGroesse::Abstand, N });

    ParameterTabelle(doc.m_bTage != 0);

    Text(QStringLiteral("Korrelation:"), 7, 132);
    m_korrelation = new QTableWidget(this);
    m_korrelation->setObjectName(QStringLiteral("Korrelation"));
    Einheiten().Platzieren(m_korrelation, 7, 142, 206, 92);
    m_korrelation->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_korrelation->setSelectionMode(QAbstractItemView::NoSelection);
    m_korrelation->setWordWrap(false);
    // Lines as high as the font's and a little more, as in the lists.
    for (QTableWidget* t : { m_tabelle, m_korrelation }) {
        t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    }

    m_statistik = Text(QString(), 220, 132, 213, 102);
    m_statistik->setObjectName(QStringLiteral("Statistik"));
    m_statistik->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StatistikSetzen(m_messfehler.empty()
            ? Format("%zu Meßwerte.\n", m_eingabe.zeit.size()) + FitHinweisUnabhaengig()
            : m_messfehler);

    auto* reste = new ResteAnsicht(this);
    Einheiten().Platzieren(reste, 7, 240, 426, 74);
    m_reste = reste;

    m_anpassen = Knopf(kAnpassen, QStringLiteral("Anpassen"), 7, 320, 50, 14);
    m_anpassen->setObjectName(QStringLiteral("Anpassen"));
    m_anpassen->setEnabled(m_messfehler.empty());
    m_uebernehmen = Knopf(kUebernehmen, QStringLiteral("Übernehmen"), 326, 320, 50, 14);
    m_uebernehmen->setObjectName(QStringLiteral("Uebernehmen"));
    m_uebernehmen->setEnabled(false);
    auto* abbrechen = Knopf(kAbbrechen, QStringLiteral("Abbrechen"), 383, 320, 50, 14);
    abbrechen->setObjectName(QStringLiteral("Abbrechen"));
    connect(m_anpassen, &QPushButton::clicked, this, [this] { OnAnpassen(); });
    connect(m_uebernehmen, &QPushButton::clicked, this, [this] { OnUebernehmen(); });
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// One line per parameter: its name to tick, its present value, and the
// fit's columns to fill.
void DlgAnpassung::ParameterTabelle(bool tage)
{
    m_tabelle = new QTableWidget(static_cast<int>(m_zeilen.size()), 5, this);
    m_tabelle->setObjectName(QStringLiteral("Parameter"));
    Einheiten().Platzieren(m_tabelle, 7, 7, 426, 120);
    m_tabelle->setHorizontalHeaderLabels(
        { QStringLiteral("Parameter"), QStringLiteral("Aktuell"), QStringLiteral("Angepaßt"),
            QStringLiteral("Standardfehler"), QStringLiteral("95%-Vertrauensbereich") });
    m_tabelle->verticalHeader()->hide();
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelle->setWordWrap(false);
    for (int i = 0; i < static_cast<int>(m_zeilen.size()); ++i) {
        const FitParameter& p = m_zeilen[static_cast<size_t>(i)];
        auto* name
            = new QTableWidgetItem(QString::fromStdString(p.Name() + " (" + FitEinheit(p, tage) + ")"));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const bool vorgabe = p.groesse == FitGroesse::Permeabilitaet || p.groesse == FitGroesse::Porositaet;
        name->setCheckState(vorgabe ? Qt::Checked : Qt::Unchecked);
        if (p.groesse == FitGroesse::Abstand) {
            const std::string grund = m_modell->AbstandNichtAnpassbar(p.bohrung);
            if (!grund.empty()) {
                name->setFlags(Qt::ItemIsUserCheckable);
                name->setToolTip(QString::fromStdString(grund));
            }
        }
        m_tabelle->setItem(i, 0, name);
        m_tabelle->setItem(i, 1, new QTableWidgetItem(Zahl(p.Wert(m_modell->Werte()))));
        for (int s = 2; s < 5; ++s)
            m_tabelle->setItem(i, s, new QTableWidgetItem());
    }
    m_tabelle->resizeColumnsToContents();
    m_tabelle->horizontalHeader()->setStretchLastSection(true);
    connect(
        m_tabelle, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { Angekreuzt(item); });
}

DlgAnpassung::~DlgAnpassung() = default;

void DlgAnpassung::StatistikSetzen(const std::string& text)
{
    // Room for the label's own margin on either side.
    const int breite = m_statistik->contentsRect().width() - 8;
    m_statistik->setText(Umbrechen(m_statistik->fontMetrics(), QString::fromStdString(text), breite));
}

std::string DlgAnpassung::Liste() const
{
    std::string liste;
    for (int i = 0; i < m_tabelle->rowCount(); ++i)
        if (m_tabelle->item(i, 0)->checkState() == Qt::Checked)
            liste += (liste.empty() ? "" : ",") + m_zeilen[static_cast<size_t>(i)].Name();
    return liste;
}

void DlgAnpassung::Angekreuzt(QTableWidgetItem* item)
{
    if (item->column() != 0 || item->checkState() != Qt::Checked)
        return;
    std::vector<FitParameter> frei;
    std::string fehler;
    if (FitParameterLesen(Liste(), *m_modell, frei, fehler))
        return;
    {
        const QSignalBlocker sperre(m_tabelle);
        item->setCheckState(Qt::Unchecked);
    }
    m_tabelle->viewport()->update();
    m_doc.GetMessages().Notice(fehler);
}

void DlgAnpassung::Ankreuzen(const std::vector<std::string>& namen)
{
    for (int i = 0; i < m_tabelle->rowCount(); ++i) {
        const std::string name = m_zeilen[static_cast<size_t>(i)].Name();
        const bool ja = std::find(namen.begin(), namen.end(), name) != namen.end();
        m_tabelle->item(i, 0)->setCheckState(ja ? Qt::Checked : Qt::Unchecked);
    }
}

void DlgAnpassung::OnAnpassen()
{
    Messages& meldungen = m_doc.GetMessages();
    if (!m_messfehler.empty()) {
        meldungen.Notice(m_messfehler);
        return;
    }
    FitEingabe e = m_eingabe;
    const std::string liste = Liste();
    if (liste.empty()) {
        // The fit's own refusal, at once.
        meldungen.Notice(Anpassen(*m_modell, e).meldung);
        return;
    }
    std::string fehler;
    if (!FitParameterLesen(liste, *m_modell, e.frei, fehler)) {
        meldungen.Notice(fehler);
        return;
    }
    if (!m_ausfuehrung) {
        m_eigene = std::make_unique<QtLaufAusfuehrung>(this);
        m_ausfuehrung = m_eigene.get();
    }
    auto r = std::make_unique<FitErgebnis>();
    const bool fertig = m_ausfuehrung->Ausfuehren([&](LaufSteuerung& s) {
        e.weiter = [&s, &e](int iteration, double) {
            s.SetzeFortschritt(std::min(1.0, static_cast<double>(iteration) / e.maxIterationen));
            return !s.Abgebrochen();
        };
        *r = Anpassen(*m_modell, e);
    });
    // Cancelled: everything stays as it was.
    if (!fertig || r->status == FitStatus::Abgebrochen)
        return;
    if (r->status != FitStatus::Konvergiert) {
        meldungen.Notice(r->meldung);
        return;
    }
    m_ergebnis = std::move(r);
    Anzeigen();
}

void DlgAnpassung::Anzeigen()
{
    const FitErgebnis& r = *m_ergebnis;
    for (int i = 0; i < m_tabelle->rowCount(); ++i)
        for (int s = 2; s < 5; ++s) {
            m_tabelle->item(i, s)->setText(QString());
            m_tabelle->item(i, s)->setToolTip(QString());
        }
    for (const FitParameterErgebnis& p : r.parameter)
        for (int i = 0; i < m_tabelle->rowCount(); ++i) {
            if (m_zeilen[static_cast<size_t>(i)].Name() != p.name)
                continue;
            m_tabelle->item(i, 2)->setText(Zahl(p.wert));
            m_tabelle->item(i, 3)->setText(Zahl(p.standardfehler));
            m_tabelle->item(i, 4)->setText(
                Zahl(p.vertrauensbereich[0]) + QStringLiteral(" .. ") + Zahl(p.vertrauensbereich[1]));
            if (!p.amRand.empty())
                m_tabelle->item(i, 2)->setToolTip(QString::fromStdString(
                    Format("endet an der %s Grenze %g des Eingabebereichs", p.amRand.c_str(), p.grenze)));
        }
    m_tabelle->resizeColumnsToContents();

    // The correlation in the order of the ticked rows.
    const int n = static_cast<int>(r.parameter.size());
    // Short names in the heads (the whole one as the tool tip), so that five
    // parameters fit the table's width.
    QStringList namen, kurz;
    for (const FitParameterErgebnis& p : r.parameter) {
        namen << QString::fromStdString(p.name);
        kurz << KurzerName(p.name);
    }
    m_korrelation->clear();
    m_korrelation->setRowCount(n);
    m_korrelation->setColumnCount(n);
    m_korrelation->setHorizontalHeaderLabels(kurz);
    m_korrelation->setVerticalHeaderLabels(kurz);
    for (int i = 0; i < n; ++i) {
        m_korrelation->horizontalHeaderItem(i)->setToolTip(namen[i]);
        m_korrelation->verticalHeaderItem(i)->setToolTip(namen[i]);
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            auto* zelle = new QTableWidgetItem(QString::fromStdString(
                Format("%.6f", r.korrelation[static_cast<size_t>(i)][static_cast<size_t>(j)])));
            zelle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_korrelation->setItem(i, j, zelle);
        }
    m_korrelation->resizeColumnsToContents();
    m_korrelation->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    std::string text
        = Format("%d Punkte, %d Freiheitsgrade, %d Iterationen\n", r.punkte, r.freiheitsgrade, r.iterationen);
    text += Format("RMSE %.8g bar\nStandardabweichung %.8g bar\nMittlerer Rest %.6g bar\n", r.rmse,
        r.standardabweichung, r.mittlererRest);
    text += Format("Autokorrelation %.6g, Durbin-Watson %.6g\n", r.autokorrelation1, r.durbinWatson);
    text += FitHinweisUnabhaengig();
    StatistikSetzen(text);
    static_cast<ResteAnsicht*>(m_reste)->Setzen(m_ergebnis.get());
    m_uebernehmen->setEnabled(true);
}

void DlgAnpassung::OnUebernehmen()
{
    if (!m_ergebnis)
        return;
    // As OK of the input dialog: modified and run anew only when a value
    // changed; the run takes place in any case.
    const KorvelinEingabe vorher = m_doc;
    FitUebernehmen(*m_ergebnis, m_doc);
    bool geaendert = EingabeGeaendert(vorher, m_doc);
    for (int i = 0; i < KorvelinEingabe::kMaxPulsbohrungen; ++i)
        geaendert = geaendert || vorher.m_fAbstand[i] != m_doc.m_fAbstand[i];
    m_doc.m_bNeuRechnen = geaendert ? 1 : 0;
    if (geaendert)
        m_doc.SetModifiedFlag(true);
    // Closed first, so that the run's progress dialog stands over the
    // window, not over this dialog.
    accept();
    m_doc.BerechnungAusfuehren();
}
