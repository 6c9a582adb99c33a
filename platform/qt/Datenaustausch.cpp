#include "platform/qt/Datenaustausch.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "platform/Zahlentext.h"

Datenaustausch::Datenaustausch(
    bool speichern, Messages& messages, AustauschGedaechtnis* gedaechtnis, Anlass anlass)
    : m_bSpeichern(speichern)
    , m_messages(messages)
    , m_pGedaechtnis(gedaechtnis)
    , m_anlass(anlass)
{
}

void Datenaustausch::Ablehnen(QLineEdit* edit, const std::string& meldung)
{
    m_bFehler = true;
    AustauschGedaechtnis* g = m_pGedaechtnis;
    if (g && m_anlass == Anlass::Fokuswechsel && g->feld == edit && g->text == edit->text())
        return; // already told; the user is moving on
    if (g) {
        g->feld = edit;
        g->text = edit->text();
        g->beschaeftigt = true;
    }
    m_messages.Notice(meldung);
    if (edit) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
    if (g)
        g->beschaeftigt = false;
}

void Datenaustausch::Angenommen(QLineEdit* edit)
{
    if (m_pGedaechtnis && m_pGedaechtnis->feld == edit)
        m_pGedaechtnis->feld = nullptr;
}

bool Datenaustausch::FloatLesen(QLineEdit* edit, float& wert, const std::string& feld)
{
    if (m_bFehler)
        return false;
    if (!m_bSpeichern) {
        edit->setText(QString::fromStdString(ZahlText(wert)));
        return true;
    }
    float v = 0;
    if (!TextIstFloat(edit->text().toStdString(), v)) {
        Ablehnen(edit, KeineZahlMeldung(feld));
        return false;
    }
    wert = v;
    return true;
}

bool Datenaustausch::Float(QLineEdit* edit, float& wert, const std::string& feld)
{
    if (!FloatLesen(edit, wert, feld))
        return false;
    Angenommen(edit);
    return true;
}

bool Datenaustausch::FloatBereich(QLineEdit* edit, float& wert, const std::string& feld, float min, float max)
{
    if (!FloatLesen(edit, wert, feld))
        return false;
    if (m_bSpeichern && !(wert >= min && wert <= max)) {
        Ablehnen(edit, BereichMeldungFloat(feld, min, max));
        return false;
    }
    Angenommen(edit);
    return true;
}

bool Datenaustausch::IntLesen(QLineEdit* edit, int32_t& wert, const std::string& feld)
{
    if (m_bFehler)
        return false;
    if (!m_bSpeichern) {
        edit->setText(QString::number(wert));
        return true;
    }
    int32_t v = 0;
    if (!TextIstInt(edit->text().toStdString(), v)) {
        Ablehnen(edit, KeineGanzeZahlMeldung(feld));
        return false;
    }
    wert = v;
    return true;
}

bool Datenaustausch::Int(QLineEdit* edit, int32_t& wert, const std::string& feld)
{
    if (!IntLesen(edit, wert, feld))
        return false;
    Angenommen(edit);
    return true;
}

bool Datenaustausch::IntBereich(
    QLineEdit* edit, int32_t& wert, const std::string& feld, int32_t min, int32_t max)
{
    if (!IntLesen(edit, wert, feld))
        return false;
    if (m_bSpeichern && (wert < min || wert > max)) {
        Ablehnen(edit, BereichMeldungInt(feld, min, max));
        return false;
    }
    Angenommen(edit);
    return true;
}

void Datenaustausch::Text(QLineEdit* edit, std::string& text)
{
    if (m_bFehler)
        return;
    if (m_bSpeichern)
        text = edit->text().toStdString();
    else
        edit->setText(QString::fromStdString(text));
}

void Datenaustausch::Text(QLabel* label, std::string& text)
{
    if (m_bFehler)
        return;
    if (m_bSpeichern)
        text = label->text().toStdString();
    else
        label->setText(QString::fromStdString(text));
}

void Datenaustausch::Check(QAbstractButton* box, int32_t& wert)
{
    if (m_bFehler)
        return;
    if (m_bSpeichern)
        wert = box->isChecked() ? 1 : 0;
    else
        box->setChecked(wert != 0);
}

void Datenaustausch::Radio(const std::vector<QAbstractButton*>& gruppe, int32_t& wert)
{
    if (m_bFehler)
        return;
    if (m_bSpeichern) {
        wert = -1;
        for (size_t i = 0; i < gruppe.size(); ++i)
            if (gruppe[i]->isChecked()) {
                wert = static_cast<int32_t>(i);
                break;
            }
        return;
    }
    // Exclusive buttons cannot all be cleared while they are exclusive.
    for (size_t i = 0; i < gruppe.size(); ++i) {
        QAbstractButton* b = gruppe[i];
        const bool exklusiv = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setChecked(static_cast<int32_t>(i) == wert);
        b->setAutoExclusive(exklusiv);
    }
}
