#include "fit/qt/DlgAnpassung.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/CKorvelinDoc.h"
#include "dialogs/DlgInputWerte.h"
#include "dialogs/EingabeBereiche.h"
#include "fit/FitBericht.h"
#include "fit/ResteBild.h"
#include "platform/Format.h"
#include "platform/qt/DisplayListPainter.h"
#include "platform/qt/QtLaufAusfuehrung.h"

namespace {

// The residuals of the last fit, painted from their display list.
class ResteAnsicht : public QWidget {
public:
    explicit ResteAnsicht(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("Reste"));
        setMinimumSize(360, 140);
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

FitGrenzen Grenzen()
{
    FitGrenzen g;
    auto von = [](int id, double* ziel) {
        EingabeBereich b;
        if (EingabeBereichVon(id, b)) {
            ziel[0] = b.min;
            ziel[1] = b.max;
        }
    };
    von(DlgInputId::Permeabilitaet, g.permeabilitaet);
    von(DlgInputId::Porositaet, g.porositaet);
    von(DlgInputId::Kompressibilitaet, g.kompressibilitaet);
    von(DlgInputId::Startdruck, g.startdruck);
    von(DlgInputId::Drucktrend, g.drucktrend);
    return g;
}

QString Zahl(double x)
{
    return QString::fromStdString(Format("%.8g", x));
}

} // namespace

bool DlgAnpassung::Moeglich(const CKorvelinDoc& doc)
{
    return !doc.m_arrMesswerte.empty() && !doc.m_arrRatenZeit.empty();
}

DlgAnpassung::DlgAnpassung(CKorvelinDoc& doc, QWidget* parent)
    : QDialog(parent)
    , m_doc(doc)
{
    setObjectName(QStringLiteral("DlgAnpassung"));
    setWindowTitle(QStringLiteral("Parameter anpassen"));
    m_modell = std::make_unique<DruckModell>(doc);
    if (!MesspunkteLesen(doc.m_arrMesswerte, m_eingabe.zeit, m_eingabe.druck, m_messfehler)
        && m_messfehler.empty())
        m_messfehler = "Die Meßwerte können nicht gelesen werden.";
    if (m_messfehler.empty() && m_eingabe.zeit.empty())
        m_messfehler = "Es sind keine Meßwerte gegeben: ohne Meßwerte kann nichts angepaßt werden.";
    m_eingabe.grenzen = Grenzen();

    for (FitGroesse g : { FitGroesse::Permeabilitaet, FitGroesse::Porositaet, FitGroesse::Kompressibilitaet,
             FitGroesse::Startdruck, FitGroesse::Drucktrend })
        m_zeilen.push_back({ g, 0 });
    for (int N = 1; N <= m_modell->Pulsbohrungen(); ++N)
        m_zeilen.push_back({ FitGroesse::Abstand, N });

    const bool tage = doc.m_bTage != 0;
    m_tabelle = new QTableWidget(static_cast<int>(m_zeilen.size()), 5, this);
    m_tabelle->setObjectName(QStringLiteral("Parameter"));
    m_tabelle->setHorizontalHeaderLabels(
        { QStringLiteral("Parameter"), QStringLiteral("Aktuell"), QStringLiteral("Angepaßt"),
            QStringLiteral("Standardfehler"), QStringLiteral("95%-Vertrauensbereich") });
    m_tabelle->verticalHeader()->hide();
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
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

    m_statistik = new QLabel(this);
    m_statistik->setObjectName(QStringLiteral("Statistik"));
    m_statistik->setWordWrap(true);
    m_statistik->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_statistik->setText(QString::fromStdString(m_messfehler.empty()
            ? Format("%zu Meßwerte. ", m_eingabe.zeit.size()) + FitHinweisUnabhaengig()
            : m_messfehler));
    auto* reste = new ResteAnsicht(this);
    m_reste = reste;

    m_anpassen = new QPushButton(QStringLiteral("Anpassen"), this);
    m_anpassen->setObjectName(QStringLiteral("Anpassen"));
    m_anpassen->setEnabled(m_messfehler.empty());
    m_uebernehmen = new QPushButton(QStringLiteral("Übernehmen"), this);
    m_uebernehmen->setObjectName(QStringLiteral("Uebernehmen"));
    m_uebernehmen->setEnabled(false);
    auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("Abbrechen"));
    connect(m_anpassen, &QPushButton::clicked, this, [this] { OnAnpassen(); });
    connect(m_uebernehmen, &QPushButton::clicked, this, [this] { OnUebernehmen(); });
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_anpassen);
    knoepfe->addStretch();
    knoepfe->addWidget(m_uebernehmen);
    knoepfe->addWidget(abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabelle);
    layout->addWidget(m_statistik);
    layout->addWidget(m_reste, 1);
    layout->addLayout(knoepfe);
    resize(760, 560);
}

DlgAnpassung::~DlgAnpassung() = default;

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
    std::string liste;
    for (int i = 0; i < m_tabelle->rowCount(); ++i)
        if (m_tabelle->item(i, 0)->checkState() == Qt::Checked)
            liste += (liste.empty() ? "" : ",") + m_zeilen[static_cast<size_t>(i)].Name();
    if (liste.empty()) {
        meldungen.Notice("Bitte kreuzen Sie die Parameter an, die angepaßt werden sollen.");
        return;
    }
    FitEingabe e = m_eingabe;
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
        for (int s = 2; s < 5; ++s)
            m_tabelle->item(i, s)->setText(QString());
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
    std::string text = "Korrelation:";
    for (size_t i = 0; i < r.parameter.size(); ++i) {
        text += "\n" + r.parameter[i].name + ":";
        for (size_t j = 0; j < r.parameter.size(); ++j)
            text += Format(" %9.6f", r.korrelation[i][j]);
    }
    text += Format(
        "\nPunkte %d, Freiheitsgrade %d, RMSE %.6g bar, Standardabweichung %.6g bar, mittlerer Rest "
        "%.3g bar, Autokorrelation %.3g, Durbin-Watson %.3g; %d Iterationen.\n",
        r.punkte, r.freiheitsgrade, r.rmse, r.standardabweichung, r.mittlererRest, r.autokorrelation1,
        r.durbinWatson, r.iterationen);
    text += FitHinweisUnabhaengig();
    m_statistik->setText(QString::fromStdString(text));
    static_cast<ResteAnsicht*>(m_reste)->Setzen(m_ergebnis.get());
    m_uebernehmen->setEnabled(true);
}

void DlgAnpassung::OnUebernehmen()
{
    if (!m_ergebnis)
        return;
    FitUebernehmen(*m_ergebnis, m_doc);
    m_doc.SetModifiedFlag(true);
    m_doc.BerechnungAusfuehren();
    accept();
}
