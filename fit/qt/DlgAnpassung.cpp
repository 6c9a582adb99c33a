#include "fit/qt/DlgAnpassung.h"

#include <algorithm>

#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "core/CKorvelinDoc.h"
#include "fit/AnpassungsBild.h"
#include "fit/EingabeGrenzen.h"
#include "fit/FitBericht.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"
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

// One of the last fit's pictures, painted from its display list: the match
// of measured and fitted pressures, or the residuals.
class FitBildAnsicht : public QWidget {
public:
    FitBildAnsicht(QWidget* parent, const QString& name, bool reste, bool tage)
        : QWidget(parent)
        , m_reste(reste)
        , m_tage(tage)
    {
        setObjectName(name);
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
        const std::vector<double>& t = m_r ? m_r->zeit : leer;
        DisplayListPainter::Paint(p,
            m_reste ? ResteBildMitAchsen(t, m_r ? m_r->rest : leer, m_tage, width(), height())
                    : AnpassungsBild(t, m_r ? m_r->gemessen : leer, m_r ? m_r->simuliert : leer, m_tage,
                        width(), height()));
    }

private:
    const FitErgebnis* m_r = nullptr;
    bool m_reste, m_tage;
};

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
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

// The report's lines on pages in a fixed-pitch font.
void FitSeitenMalen(QPainter& p, QPagedPaintDevice& geraet, const std::vector<std::string>& zeilen)
{
    QFont schrift(QStringLiteral("Monospace"));
    schrift.setStyleHint(QFont::TypeWriter);
    schrift.setPointSizeF(8);
    p.setFont(schrift);
    const QFontMetrics fm(schrift, &geraet);
    const int hoehe = fm.lineSpacing();
    const QRect seite = p.viewport();
    int y = hoehe;
    for (const std::string& z : zeilen) {
        if (y > seite.height() - hoehe) {
            geraet.newPage();
            y = hoehe;
        }
        p.drawText(0, y, Q(z));
        y += hoehe;
    }
}

// Control IDs; OK and Cancel as the templates number them.
constexpr int kUebernehmen = 1;
constexpr int kAbbrechen = 2;
constexpr int kAnpassen = 1001;
constexpr int kSpeichern = 1002;
constexpr int kDrucken = 1003;

// The bound a parameter ended on, as its row's note says it.
std::string GrenzText(const FitParameterErgebnis& p)
{
    return Format("an der %sn Grenze %g des Eingabebereichs", p.amRand.c_str(), p.grenze);
}

// The notes that name a parameter (a bound it ended on or a pair it is in).
std::vector<std::string> HinweiseZu(const FitErgebnis& r, const std::string& name)
{
    std::vector<std::string> h;
    for (const std::string& s : r.hinweise)
        if (s.rfind(name + " ", 0) == 0 || s.find(" und " + name + " ") != std::string::npos)
            h.push_back(s);
    return h;
}

} // namespace

bool DlgAnpassung::Moeglich(const CKorvelinDoc& doc)
{
    return !doc.m_arrMesswerte.empty() && !doc.m_arrRatenZeit.empty() && doc.m_MaxWerte > 0;
}

DlgAnpassung::DlgAnpassung(CKorvelinDoc& doc, QWidget* parent)
    : VorlagenDialog(QStringLiteral("Parameter anpassen"), 440, 420, parent)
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

    const bool tage = doc.m_bTage != 0;
    ParameterTabelle(tage);

    Text(QStringLiteral("Korrelation:"), 7, 98);
    m_korrelation = new QTableWidget(this);
    m_korrelation->setObjectName(QStringLiteral("Korrelation"));
    Einheiten().Platzieren(m_korrelation, 7, 108, 206, 126);
    m_korrelation->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_korrelation->setSelectionMode(QAbstractItemView::NoSelection);
    m_korrelation->setWordWrap(false);
    // Lines as high as the font's and a little more, as in the lists.
    for (QTableWidget* t : { m_tabelle, m_korrelation }) {
        t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    }

    m_statistik = Text(QString(), 220, 98, 213, 136);
    m_statistik->setObjectName(QStringLiteral("Statistik"));
    m_statistik->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StatistikSetzen(m_messfehler.empty()
            ? Format("%zu Meßwerte.\n", m_eingabe.zeit.size()) + FitHinweisUnabhaengig()
            : m_messfehler);

    auto* bild = new FitBildAnsicht(this, QStringLiteral("Anpassungsbild"), false, tage);
    Einheiten().Platzieren(bild, 7, 240, 211, 150);
    m_bild = bild;
    auto* reste = new FitBildAnsicht(this, QStringLiteral("Reste"), true, tage);
    Einheiten().Platzieren(reste, 222, 240, 211, 150);
    m_reste = reste;

    m_anpassen = Knopf(kAnpassen, QStringLiteral("&Anpassen"), 7, 398, 50, 14);
    m_anpassen->setObjectName(QStringLiteral("Anpassen"));
    m_anpassen->setEnabled(m_messfehler.empty());
    auto* speichern = Knopf(kSpeichern, QStringLiteral("&Speichern..."), 64, 398, 56, 14);
    speichern->setObjectName(QStringLiteral("Speichern"));
    auto* drucken = Knopf(kDrucken, QStringLiteral("&Drucken..."), 127, 398, 56, 14);
    drucken->setObjectName(QStringLiteral("Drucken"));
    m_uebernehmen = Knopf(kUebernehmen, QStringLiteral("Ü&bernehmen"), 326, 398, 50, 14);
    m_uebernehmen->setObjectName(QStringLiteral("Uebernehmen"));
    m_uebernehmen->setEnabled(false);
    auto* abbrechen = Knopf(kAbbrechen, QStringLiteral("Abbre&chen"), 383, 398, 50, 14);
    abbrechen->setObjectName(QStringLiteral("Abbrechen"));
    for (QPushButton* k : { speichern, drucken })
        k->setEnabled(false);
    connect(m_anpassen, &QPushButton::clicked, this, [this] { OnAnpassen(); });
    connect(speichern, &QPushButton::clicked, this, [this] { OnSpeichern(); });
    connect(drucken, &QPushButton::clicked, this, [this] { OnDrucken(); });
    connect(m_uebernehmen, &QPushButton::clicked, this, [this] { OnUebernehmen(); });
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// One line per parameter: its name to tick, its present value, and the
// fit's columns to fill.
void DlgAnpassung::ParameterTabelle(bool tage)
{
    m_tabelle = new QTableWidget(static_cast<int>(m_zeilen.size()), 5, this);
    m_tabelle->setObjectName(QStringLiteral("Parameter"));
    Einheiten().Platzieren(m_tabelle, 7, 7, 426, 86);
    m_tabelle->setHorizontalHeaderLabels(
        { QStringLiteral("Parameter"), QStringLiteral("Aktuell"), QStringLiteral("Angepaßt"),
            QStringLiteral("Standardfehler"), QStringLiteral("95%-Vertrauensbereich") });
    m_tabelle->verticalHeader()->hide();
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelle->setWordWrap(false);
    for (int i = 0; i < static_cast<int>(m_zeilen.size()); ++i) {
        const FitParameter& p = m_zeilen[static_cast<size_t>(i)];
        auto* name = new QTableWidgetItem(Q(FitAnzeigename(p, tage)));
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
        m_tabelle->setItem(i, 1, new QTableWidgetItem(Q(KurzeZahl(p.Wert(m_modell->Werte())))));
        for (int s = 2; s < 5; ++s)
            m_tabelle->setItem(i, s, new QTableWidgetItem());
    }
    m_tabelle->resizeColumnsToContents();
    m_tabelle->horizontalHeader()->setStretchLastSection(true);
    // Tab moves on to the next control, not through the cells.
    m_tabelle->setTabKeyNavigation(false);
    connect(m_tabelle, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        Angekreuzt(item);
        TicksGeaendert();
    });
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

void DlgAnpassung::ZeileAnzeigen(int i, const FitParameterErgebnis& p)
{
    const FitErgebnis& r = *m_ergebnis;
    const GerundeteZahl g = Gerundet(p.wert, p.standardfehler);
    m_tabelle->item(i, 2)->setText(Q(g.wert));
    m_tabelle->item(i, 3)->setText(Q(g.fehler));
    m_tabelle->item(i, 4)->setText(Q(GerundetWie(p.vertrauensbereich[0], p.standardfehler) + " .. "
        + GerundetWie(p.vertrauensbereich[1], p.standardfehler)));
    m_tabelle->item(i, 4)->setToolTip(
        Q(Format("Profil; linear %s .. %s", GerundetWie(p.linear[0], p.standardfehler).c_str(),
            GerundetWie(p.linear[1], p.standardfehler).c_str())));
    // A value on a bound or in a pair that cannot be told apart: marked.
    std::vector<std::string> h = HinweiseZu(r, p.name);
    if (!p.amRand.empty())
        m_tabelle->item(i, 2)->setText(Q(g.wert + " (" + p.amRand + " Grenze)"));
    const bool markiert = !h.empty();
    std::string tipp;
    for (const std::string& s : h)
        tipp += (tipp.empty() ? "" : "\n") + s;
    for (int s = 0; s < 5; ++s) {
        m_tabelle->item(i, s)->setBackground(markiert ? QColor(255, 230, 200) : QBrush());
        if (s != 4)
            m_tabelle->item(i, s)->setToolTip(Q(tipp));
    }
    if (!p.amRand.empty())
        m_tabelle->item(i, 2)->setToolTip(Q("endet " + GrenzText(p)));
}

void DlgAnpassung::Anzeigen()
{
    const FitErgebnis& r = *m_ergebnis;
    for (int i = 0; i < m_tabelle->rowCount(); ++i)
        for (int s = 0; s < 5; ++s) {
            if (s >= 2)
                m_tabelle->item(i, s)->setText(QString());
            m_tabelle->item(i, s)->setToolTip(QString());
            m_tabelle->item(i, s)->setBackground(QBrush());
        }
    for (const FitParameterErgebnis& p : r.parameter)
        for (int i = 0; i < m_tabelle->rowCount(); ++i)
            if (m_zeilen[static_cast<size_t>(i)].Name() == p.name)
                ZeileAnzeigen(i, p);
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
            auto* zelle = new QTableWidgetItem(
                Q(Format("%.6f", r.korrelation[static_cast<size_t>(i)][static_cast<size_t>(j)])));
            zelle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_korrelation->setItem(i, j, zelle);
        }
    m_korrelation->resizeColumnsToContents();
    m_korrelation->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    StatistikAnzeigen();
    static_cast<FitBildAnsicht*>(m_reste)->Setzen(m_ergebnis.get());
    static_cast<FitBildAnsicht*>(m_bild)->Setzen(m_ergebnis.get());
    m_uebernehmen->setEnabled(true);
    for (const char* name : { "Speichern", "Drucken" })
        findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(true);
}

void DlgAnpassung::StatistikAnzeigen()
{
    const FitErgebnis& r = *m_ergebnis;
    std::string text = Format("Status: %s. %d Punkte, %d Freiheitsgrade, %d Iterationen\n",
        BewertungName(r.bewertung), r.punkte, r.freiheitsgrade, r.iterationen);
    text += Format("RMSE %.8g bar\nStandardabweichung %.8g bar\nMittlerer Rest %.6g bar\n", r.rmse,
        r.standardabweichung, r.mittlererRest);
    text += Format("Autokorrelation %.6g, Durbin-Watson %.6g\n", r.autokorrelation1, r.durbinWatson);
    for (const FitAbgeleitet& d : r.abgeleitet) {
        const GerundeteZahl g = Gerundet(d.wert, d.standardfehler);
        text += Format("%s: %s ± %s (%s .. %s)\n", d.titel.c_str(), g.wert.c_str(), g.fehler.c_str(),
            GerundetWie(d.vertrauensbereich[0], d.standardfehler).c_str(),
            GerundetWie(d.vertrauensbereich[1], d.standardfehler).c_str());
    }
    for (const std::string& h : r.hinweise)
        text += h + "\n";
    if (r.autokorrelation1 <= 0.3)
        text += FitHinweisUnabhaengig();
    StatistikSetzen(text);
}

bool DlgAnpassung::Angekreuzt(const std::string& name) const
{
    for (int i = 0; i < m_tabelle->rowCount(); ++i)
        if (m_zeilen[static_cast<size_t>(i)].Name() == name)
            return m_tabelle->item(i, 0)->checkState() == Qt::Checked;
    return false;
}

void DlgAnpassung::TicksGeaendert()
{
    if (!m_ergebnis)
        return;
    const QSignalBlocker sperre(m_tabelle);
    bool eines = false;
    for (int i = 0; i < m_tabelle->rowCount(); ++i) {
        const std::string name = m_zeilen[static_cast<size_t>(i)].Name();
        const bool ja = m_tabelle->item(i, 0)->checkState() == Qt::Checked;
        bool gefittet = false;
        for (const FitParameterErgebnis& p : m_ergebnis->parameter)
            gefittet = gefittet || p.name == name;
        if (ja && gefittet) {
            eines = true;
            continue;
        }
        for (int s = 2; s < 5; ++s)
            m_tabelle->item(i, s)->setText(QString());
    }
    m_uebernehmen->setEnabled(eines);
}

void DlgAnpassung::OnUebernehmen()
{
    if (!m_ergebnis)
        return;
    // Exactly the last fit's values, of the rows ticked now.
    FitErgebnis genommen = *m_ergebnis;
    genommen.parameter.clear();
    for (const FitParameterErgebnis& p : m_ergebnis->parameter)
        if (Angekreuzt(p.name))
            genommen.parameter.push_back(p);
    if (genommen.parameter.empty())
        return;
    if (m_ergebnis->bewertung != FitBewertung::Konvergiert) {
        std::string frage = m_ergebnis->bewertung == FitBewertung::AnGrenze
            ? "Die Anpassung endet an einer Grenze des Eingabebereichs:"
            : "Die Anpassung kann Parameter nicht voneinander unterscheiden:";
        for (const std::string& h : m_ergebnis->hinweise)
            frage += "\n" + h;
        frage += "\nSollen die Werte trotzdem übernommen werden?";
        if (!m_doc.GetMessages().Question(frage))
            return;
    }
    // As OK of the input dialog: modified and run anew only when a value
    // changed; the run takes place in any case.
    const KorvelinEingabe vorher = m_doc;
    FitUebernehmen(genommen, m_doc);
    bool geaendert = EingabeGeaendert(vorher, m_doc);
    for (int i = 0; i < KorvelinEingabe::kMaxPulsbohrungen; ++i)
        geaendert = geaendert || vorher.m_fAbstand[i] != m_doc.m_fAbstand[i];
    m_doc.m_bNeuRechnen = geaendert ? 1 : 0;
    if (geaendert) {
        m_vorher = vorher;
        m_doc.SetModifiedFlag(true);
    }
    // Closed first, so that the run's progress dialog stands over the
    // window, not over this dialog.
    accept();
    m_doc.BerechnungAusfuehren();
}

void DlgAnpassung::keyPressEvent(QKeyEvent* e)
{
    // Enter starts the fit unless a button has the focus (which it presses).
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton*>(focusWidget()) && m_anpassen->isEnabled()) {
        OnAnpassen();
        return;
    }
    VorlagenDialog::keyPressEvent(e);
}

bool DlgAnpassung::Speichern(const std::string& pfad, std::string& fehler) const
{
    if (!m_ergebnis)
        return false;
    const std::vector<std::string> zeilen = FitBericht(*m_ergebnis, m_doc.m_strTitel, m_doc.m_bTage != 0);
    const bool pdf
        = pfad.size() >= 4 && QString::fromStdString(pfad.substr(pfad.size() - 4)).toLower() == ".pdf";
    if (!pdf) {
        std::string text;
        for (const std::string& z : zeilen)
            text += z + "\n";
        if (const int err = SafeWrite(pfad, text)) {
            fehler = Format("Die Datei %s kann nicht geschrieben werden (Fehler %d).", pfad.c_str(), err);
            return false;
        }
        return true;
    }
    QPdfWriter pdfSchreiber(Q(pfad));
    pdfSchreiber.setPageSize(QPageSize(QPageSize::A4));
    pdfSchreiber.setPageOrientation(QPageLayout::Landscape);
    QPainter p;
    if (!p.begin(&pdfSchreiber)) {
        fehler = Format("Die Datei %s kann nicht geschrieben werden.", pfad.c_str());
        return false;
    }
    FitSeitenMalen(p, pdfSchreiber, zeilen);
    p.end();
    return true;
}

void DlgAnpassung::OnSpeichern()
{
    if (!m_ergebnis)
        return;
    const std::string pfad = m_dateiwahl
        ? m_dateiwahl()
        : QFileDialog::getSaveFileName(this, QStringLiteral("Anpassung speichern"), QString(),
            QStringLiteral("Text (*.txt);;PDF-Dokument (*.pdf)"))
              .toStdString();
    if (pfad.empty())
        return;
    std::string fehler;
    if (!Speichern(pfad, fehler))
        m_doc.GetMessages().Notice(fehler);
}

void DlgAnpassung::OnDrucken()
{
    if (!m_ergebnis)
        return;
    QPrinter drucker;
    drucker.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog frage(&drucker, this);
    if (frage.exec() != QDialog::Accepted)
        return;
    QPainter p;
    if (!p.begin(&drucker)) {
        m_doc.GetMessages().Notice("Der Drucker kann nicht beginnen.");
        return;
    }
    FitSeitenMalen(p, drucker, FitBericht(*m_ergebnis, m_doc.m_strTitel, m_doc.m_bTage != 0));
    p.end();
}
