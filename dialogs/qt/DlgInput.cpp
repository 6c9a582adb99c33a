#include "dialogs/qt/DlgInput.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/DlgInputAustausch.h"
#include "dialogs/EingabePruefung.h"
#include "dialogs/Schemaeditor.h"
#include "dialogs/qt/DlgMesswerte.h"
#include "dialogs/qt/DlgPulsbohrungen.h"
#include "faults/qt/DlgStoerung.h"

namespace {

// The dialog's exchange order carried out on its controls.
class ControlAustausch : public FeldAustausch {
public:
    ControlAustausch(VorlagenDialog& dlg, bool speichern, Messages& m, AustauschGedaechtnis& g,
        Datenaustausch::Anlass anlass)
        : m_dlg(dlg)
        , m_dx(speichern, m, &g, anlass)
    {
    }
    bool Speichern() const override { return m_dx.Speichern(); }
    bool Float(int id, float& w, const std::string& feld) override
    {
        return m_dx.Float(m_dlg.Feld<QLineEdit>(id), w, feld);
    }
    bool FloatBereich(int id, float& w, const std::string& feld, float min, float max) override
    {
        return m_dx.FloatBereich(m_dlg.Feld<QLineEdit>(id), w, feld, min, max);
    }
    bool IntBereich(int id, int32_t& w, const std::string& feld, int32_t min, int32_t max) override
    {
        return m_dx.IntBereich(m_dlg.Feld<QLineEdit>(id), w, feld, min, max);
    }
    void Text(int id, std::string& text) override
    {
        if (auto* e = m_dlg.Feld<QLineEdit>(id))
            m_dx.Text(e, text);
        else if (auto* l = m_dlg.Feld<QLabel>(id))
            m_dx.Text(l, text);
    }
    void Check(int id, int32_t& w) override { m_dx.Check(m_dlg.Feld<QCheckBox>(id), w); }
    void Radio(int ersteId, int32_t& w) override
    {
        std::vector<QAbstractButton*> gruppe;
        gruppe.reserve(4);
        for (int i = 0; i < 4; ++i)
            gruppe.push_back(m_dlg.Feld<QRadioButton>(ersteId + i));
        m_dx.Radio(gruppe, w);
    }

private:
    VorlagenDialog& m_dlg;
    Datenaustausch m_dx;
};

// Runs a handler once at a time; focus changes caused by its messages do not
// start another.
class Handler {
public:
    explicit Handler(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~Handler() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

DlgInput::DlgInput(Messages& messages, QWidget* parent)
    : VorlagenDialog(QStringLiteral("Dateneingabe zum Programm Korvelin"), 302, 277, parent)
    , m_messages(messages)
{
    using namespace DlgInputId;
    Text(QStringLiteral("Titel"), 5, 5);
    Edit(Titel, 25, 5, 140, 14);
    connect(Check(Tage, QStringLiteral("Zeiteinheit Tage nicht Stunden"), 10, 25, 113, 10),
        &QCheckBox::clicked, this, &DlgInput::OnZeiteinheit);
    Check(Detail, QStringLiteral("Ergebnisse im Detail"), 160, 25, 79, 10);
    QPushButton* abbrechen = Knopf(Abbrechen, QStringLiteral("Abbrechen"), 185, 5, 50, 14);
    // Clicking it must not take the focus: leaving the line field would
    // start its action on the way out.
    abbrechen->setFocusPolicy(Qt::TabFocus);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(Knopf(Ok, QStringLiteral("OK"), 235, 5, 50, 14), &QPushButton::clicked, this, &DlgInput::OnOk);

    struct FeldZeile {
        int id;
        int x, y;
        const char* label; // null: a unit label with an ID
        int labelId, lx, ly, lb;
    };
    const FeldZeile felder[] = {
        { Bohrungen, 105, 40, "Anzahl der Pulsbohrungen", -1, 5, 40, -1 },
        { Endzeit, 235, 40, nullptr, EndzeitText, 160, 40, 75 },
        { Startzeit, 105, 55, nullptr, StartzeitText, 5, 55, 100 },
        { Startdruck, 235, 55, "Startdruck(Bar)", -1, 160, 55, -1 },
        { Zeitschritt, 105, 70, nullptr, ZeitschrittText, 5, 70, 100 },
        { Maechtigkeit, 235, 70, "Mächtigkeit (m)", -1, 160, 70, -1 },
        { Drucktrend, 105, 85, nullptr, DrucktrendText, 5, 85, 100 },
        { Permeabilitaet, 235, 85, "Permeabilität (mD)", -1, 160, 85, -1 },
        { Formationsvolumenfaktor, 105, 100, "Formationsvolumenfaktor( - )", -1, 5, 100, -1 },
        { Viskositaet, 235, 100, "Viskosität (cp )", -1, 160, 100, -1 },
        { Porositaet, 105, 115, "Porosität ( - )", -1, 5, 115, -1 },
        { Stoerungen, 235, 115, "Störungsanzahl", -1, 160, 115, -1 },
        { Kompressibilitaet, 105, 130, "Kompressibilität (1/10**5 Bar)", -1, 5, 130, -1 },
        { Abstand1, 105, 160, "Abstand zur 1.Pulsbohrung (m)", -1, 5, 165, -1 },
        { Abstand2, 105, 175, "Abstand zur 2.Pulsbohrung (m)", -1, 5, 180, -1 },
        { Abstand3, 105, 190, "Abstand zur 3.Pulsbohrung (m)", -1, 5, 195, -1 },
        { Ausgabe, 105, 210, "Ausgabe jedes n-ten Wertes", -1, 5, 210, -1 },
    };
    for (const FeldZeile& z : felder) {
        if (z.label)
            Text(QString::fromUtf8(z.label), z.lx, z.ly);
        else
            Text(QString(), z.lx, z.ly, z.lb, 8, z.labelId);
        Edit(z.id, z.x, z.y, 40, 14);
    }
    QLineEdit* zeile = Edit(Zeile, 165, 190, 105, 14);
    m_lbRatenZeit = Liste(RatenZeit, 165, 205, 105, 65);
    connect(Knopf(StoerungKnopf, QStringLiteral("Abstand zur Störung"), 160, 130, 70, 14),
        &QPushButton::clicked, this, &DlgInput::OnStoerung);
    connect(Knopf(PulsbohrungenKnopf, QStringLiteral("Weitere Pulsbohrungen"), 0, 225, 85, 14),
        &QPushButton::clicked, this, &DlgInput::OnPulsbohrungen);
    connect(Knopf(MesswerteKnopf, QStringLiteral("Druckmeßwerte einlesen"), 0, 245, 85, 14),
        &QPushButton::clicked, this, &DlgInput::OnMesswerte);
    const char* const aktionen[4] = { "Zeile ändern", "Zeile anhängen", "Zeile einfügen", "Zeile löschen" };
    const int breiten[4] = { 55, 65, 61, 58 };
    for (int i = 0; i < 4; ++i) {
        QRadioButton* r
            = Radio(ZeileAendern + i, QString::fromUtf8(aktionen[i]), 90, 230 + 10 * i, breiten[i], 10);
        connect(r, &QRadioButton::clicked, this, [this, i] { m_nZeilenAktion = i; });
    }
    Text(QStringLiteral("Abstand Pulsbohrung - Beobachtungsbohrung"), 5, 150);
    Text(QStringLiteral("RATEN-ZEIT-SCHEMA JE BOHRUNG"), 165, 150);
    Text(QStringLiteral("INJEKTION/PRODUKTION: -/+"), 165, 160);
    Text(QStringLiteral("Bohrung    Rate      bis Zeit"), 165, 170);
    Gruppe(85, 225, 75, 50);
    Text(QString(), 5, 260, 80, 8, Status);
    Text(QString(), 190, 180, 89, 8, EinheitText);

    zeile->installEventFilter(this);
    Feld<QLineEdit>(Stoerungen)->installEventFilter(this);
    connect(m_lbRatenZeit, &QListWidget::itemSelectionChanged, this, &DlgInput::OnSelchangeZeilen);

    m_modalZeigen = [](QDialog& d) { return d.exec(); };
    m_stoerungZeigen = [this](StoerungDaten& s) { return StoerungDialogZeigen(s); };
}

bool DlgInput::UpdateData(bool speichern, Datenaustausch::Anlass anlass)
{
    ControlAustausch dx(*this, speichern, m_messages, m_gedaechtnis, anlass);
    return DlgInputDoDataExchange(dx, *this);
}

void DlgInput::showEvent(QShowEvent* e)
{
    if (!m_bGestartet) {
        m_bGestartet = true;
        OnInitDialog();
    }
    VorlagenDialog::showEvent(e);
}

void DlgInput::done(int r)
{
    m_bBeendet = true;
    VorlagenDialog::done(r);
}

void DlgInput::OnInitDialog()
{
    Handler h(m_bImHandler);
    UpdateData(false);
    UpdateData(true);
    Zeiteinheit(*this);
    UpdateData(false);
    DlgInputStart(*this);
    ListeAnzeigen();
    UpdateData(false);
    m_bGeaendert = 0;
    Feld<QLineEdit>(DlgInputId::Titel)->setFocus(Qt::OtherFocusReason);
}

bool DlgInput::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        const auto* f = static_cast<QFocusEvent*>(e);
        // A context menu of the field is no leaving of it.
        if (f->reason() != Qt::PopupFocusReason && !m_bBeendet && !m_bImHandler && !m_gedaechtnis.beschaeftigt
            && isVisible()) {
            if (o == Feld<QLineEdit>(DlgInputId::Zeile))
                OnKillfocusZeile();
            else if (o == Feld<QLineEdit>(DlgInputId::Stoerungen))
                OnKillfocusStoerungen();
        }
    }
    return VorlagenDialog::eventFilter(o, e);
}

void DlgInput::ListeAnzeigen()
{
    const QSignalBlocker block(m_lbRatenZeit);
    // Only the lines between the common beginning and the common end of the
    // list shown and the new one are replaced, each part in one step: a
    // document's million lines fill the list at once, and an action on one
    // line of them does not fill it again.
    const std::vector<std::string>& neu = m_lbZeilen;
    std::vector<std::string>& alt = m_lbAngezeigt;
    size_t vorne = 0;
    while (vorne < alt.size() && vorne < neu.size() && alt[vorne] == neu[vorne])
        ++vorne;
    size_t hinten = 0;
    while (hinten < alt.size() - vorne && hinten < neu.size() - vorne
        && alt[alt.size() - 1 - hinten] == neu[neu.size() - 1 - hinten])
        ++hinten;
    const size_t weg = alt.size() - vorne - hinten;
    const size_t dazu = neu.size() - vorne - hinten;
    if (weg > 0 || dazu > 0) {
        m_lbRatenZeit->setUpdatesEnabled(false);
        if (weg == alt.size())
            m_lbRatenZeit->clear();
        else if (weg > 0)
            m_lbRatenZeit->model()->removeRows(static_cast<int>(vorne), static_cast<int>(weg));
        QStringList texte;
        texte.reserve(static_cast<qsizetype>(dazu));
        for (size_t i = vorne; i < vorne + dazu; ++i)
            texte.push_back(QString::fromStdString(neu[i]));
        if (!texte.isEmpty())
            m_lbRatenZeit->insertItems(static_cast<int>(vorne), texte);
        m_lbRatenZeit->setUpdatesEnabled(true);
        alt = neu;
    }
    if (m_nListAuswahl >= 0 && m_nListAuswahl < m_lbRatenZeit->count()) {
        m_lbRatenZeit->setCurrentRow(m_nListAuswahl, QItemSelectionModel::ClearAndSelect);
    } else {
        m_lbRatenZeit->clearSelection();
        m_lbRatenZeit->setCurrentRow(-1, QItemSelectionModel::Clear);
    }
}

void DlgInput::OnOk()
{
    Handler h(m_bImHandler);
    if (!UpdateData(true))
        return;
    bool zurueck = false;
    const bool ok = OkPruefungen(*this, m_messages, zurueck);
    if (zurueck)
        UpdateData(false);
    if (!ok)
        return;
    if (UpdateData(true))
        accept();
}

void DlgInput::OnZeiteinheit()
{
    Handler h(m_bImHandler);
    UpdateData(true);
    Zeiteinheit(*this);
    UpdateData(false);
}

bool DlgInput::StoerungDialogZeigen(StoerungDaten& s)
{
    DlgStoerung dlg(m_messages, this);
    dlg.Daten() = s;
    const int ergebnis = m_modalZeigen(dlg);
    s = dlg.Daten();
    return ergebnis == QDialog::Accepted;
}

void DlgInput::OnStoerung()
{
    Handler h(m_bImHandler);
    UpdateData(true);
    const StoerungDaten gegeben = StoerungVorbereiten(*this);
    StoerungDaten ergebnis = gegeben;
    const bool ok = m_stoerungZeigen && m_stoerungZeigen(ergebnis);
    StoerungUebernehmen(*this, gegeben, ergebnis, ok, m_messages);
    if (ok || ergebnis.m_bFehler == 1)
        UpdateData(false);
}

void DlgInput::OnPulsbohrungen()
{
    Handler h(m_bImHandler);
    UpdateData(true);
    DlgPulsbohrungen dlg(m_messages, this);
    dlg.AbstaendeSetzen(&m_fAbstand[3]);
    if (m_modalZeigen(dlg) == QDialog::Accepted) {
        float neu[8];
        dlg.AbstaendeHolen(neu);
        PulsbohrungenUebernehmen(*this, neu);
        UpdateData(false);
    }
}

void DlgInput::OnMesswerte()
{
    Handler h(m_bImHandler);
    DlgMesswerte dlg(m_messages, this);
    dlg.m_arrMesswerte = m_arrMesswerte;
    dlg.m_bTage = m_bTage != 0;
    dlg.m_dokumentordner = m_dokumentordner;
    if (m_modalZeigen(dlg) == QDialog::Accepted) {
        m_arrMesswerte = dlg.m_arrMesswerte;
        m_bGeaendert = 1;
        // The baseline's slope, when taken, goes into the trend's field; the
        // other fields keep what the user typed.
        if (dlg.m_drucktrend) {
            m_fDrucktrend = *dlg.m_drucktrend;
            Feld<QLineEdit>(DlgInputId::Drucktrend)->setText(QString::number(double(m_fDrucktrend), 'g', 6));
        }
    }
}

void DlgInput::OnKillfocusStoerungen()
{
    Handler h(m_bImHandler);
    UpdateData(true, Datenaustausch::Anlass::Fokuswechsel);
}

void DlgInput::OnSelchangeZeilen()
{
    if (m_bImHandler)
        return;
    const QList<QListWidgetItem*> auswahl = m_lbRatenZeit->selectedItems();
    if (auswahl.isEmpty())
        return;
    Handler h(m_bImHandler);
    const int index = m_lbRatenZeit->row(auswahl.front());
    UpdateData(true, Datenaustausch::Anlass::Fokuswechsel);
    ZeileMarkieren(*this, index);
    UpdateData(false);
    focusNextChild();
}

void DlgInput::OnKillfocusZeile()
{
    Handler h(m_bImHandler);
    UpdateData(true, Datenaustausch::Anlass::Fokuswechsel);
    // The line is what the field holds, even when a field before it in the
    // exchange was refused and the exchange stopped there.
    m_strZeile = Feld<QLineEdit>(DlgInputId::Zeile)->text().toStdString();
    const QList<QListWidgetItem*> auswahl = m_lbRatenZeit->selectedItems();
    m_nListAuswahl = auswahl.isEmpty() ? -1 : m_lbRatenZeit->row(auswahl.front());
    ZeileAnwenden(*this, m_messages, [this] {
        ListeAnzeigen();
        UpdateData(false);
    });
    ListeAnzeigen();
}
