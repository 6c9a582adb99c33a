#include "dialogs/qt/DlgPulsfolge.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Format.h"
#include "platform/Zahlentext.h"

namespace {

QLineEdit* Feld(QFormLayout* form, const QString& text, const char* name)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    form->addRow(text, e);
    return e;
}

bool ZahlLesen(const QLineEdit* e, const std::string& feld, double& wert, Messages& m)
{
    float f = 0;
    if (!TextIstFloat(e->text().toStdString(), f)) {
        m.Notice(KeineZahlMeldung(feld));
        return false;
    }
    wert = f;
    return true;
}

bool GanzLesen(const QLineEdit* e, const std::string& feld, int& wert, Messages& m)
{
    int32_t i = 0;
    if (!TextIstInt(e->text().toStdString(), i)) {
        m.Notice(KeineGanzeZahlMeldung(feld));
        return false;
    }
    wert = i;
    return true;
}

} // namespace

PulsfolgeFelder::PulsfolgeFelder(const QString& einheit, QWidget* parent)
    : QWidget(parent)
{
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    m_bohrung = Feld(form, QStringLiteral("&Pulsbohrung"), "bohrung");
    m_pulse = Feld(form, QStringLiteral("&Anzahl der Pulse"), "pulse");
    m_pulsdauer = Feld(form, QStringLiteral("Puls&dauer (%1)").arg(einheit), "pulsdauer");
    m_pause = Feld(form, QStringLiteral("Pau&se (%1)").arg(einheit), "pause");
    m_rate = Feld(form, QStringLiteral("&Rate (m3/Tag, Produktion +)"), "rate");
    m_vorlauf = Feld(form, QStringLiteral("&Vorlauf ohne Rate (%1)").arg(einheit), "vorlauf");
    Setzen(Pulsfolge());
}

void PulsfolgeFelder::EinheitSetzen(const QString& einheit)
{
    auto* form = static_cast<QFormLayout*>(layout());
    const std::pair<QLineEdit*, QString> felder[]
        = { { m_pulsdauer, QStringLiteral("Puls&dauer (%1)") }, { m_pause, QStringLiteral("Pau&se (%1)") },
              { m_vorlauf, QStringLiteral("&Vorlauf ohne Rate (%1)") } };
    for (const auto& [feld, text] : felder)
        if (auto* l = qobject_cast<QLabel*>(form->labelForField(feld)))
            l->setText(text.arg(einheit));
}

void PulsfolgeFelder::Setzen(const Pulsfolge& p)
{
    m_bohrung->setText(QString::number(p.bohrung));
    m_pulse->setText(QString::number(p.pulse));
    m_pulsdauer->setText(QString::number(p.pulsdauer, 'g', 6));
    m_pause->setText(QString::number(p.pause, 'g', 6));
    m_rate->setText(QString::number(p.rate, 'g', 6));
    m_vorlauf->setText(QString::number(p.vorlauf, 'g', 6));
}

bool PulsfolgeFelder::Zeilen(Messages& messages, std::vector<std::string>& zeilen, int& bohrung) const
{
    Pulsfolge p;
    if (!GanzLesen(m_bohrung, "Pulsbohrung", p.bohrung, messages)
        || !GanzLesen(m_pulse, "Anzahl der Pulse", p.pulse, messages)
        || !ZahlLesen(m_pulsdauer, "Pulsdauer", p.pulsdauer, messages)
        || !ZahlLesen(m_pause, "Pause", p.pause, messages) || !ZahlLesen(m_rate, "Rate", p.rate, messages)
        || !ZahlLesen(m_vorlauf, "Vorlauf ohne Rate", p.vorlauf, messages))
        return false;
    std::string fehler;
    if (!PulseErzeugen(p, zeilen, fehler)) {
        messages.Notice(fehler);
        return false;
    }
    bohrung = p.bohrung;
    return true;
}

DlgPulsfolge::DlgPulsfolge(Messages& messages, const QString& einheit, QWidget* parent)
    : QDialog(parent)
    , m_messages(messages)
{
    setWindowTitle(QStringLiteral("Pulse erzeugen"));
    auto* lay = new QVBoxLayout(this);
    m_felder = new PulsfolgeFelder(einheit, this);
    lay->addWidget(m_felder);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    lay->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &DlgPulsfolge::OnOk);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void DlgPulsfolge::OnOk()
{
    if (m_felder->Zeilen(m_messages, m_zeilen, m_bohrung))
        accept();
}
