#pragma once
// "Pulse erzeugen…": the figures of a pulse train (well, number of pulses,
// pulse length, pause, rate, lead time) as fields, and the small dialog that
// turns them into schedule lines. The fields serve the window's assistant
// too.
#include <QDialog>
#include <QWidget>
#include <string>
#include <vector>

#include "dialogs/Pulserzeugung.h"
#include "platform/Messages.h"

class QLineEdit;

class PulsfolgeFelder : public QWidget {
    Q_OBJECT
public:
    // einheit: the time unit's word ("Stunden", "Tage").
    PulsfolgeFelder(const QString& einheit, QWidget* parent = nullptr);

    void Setzen(const Pulsfolge& p);
    // The time unit's word in the labels.
    void EinheitSetzen(const QString& einheit);
    // The lines of the figures; false after the message naming what is wrong.
    bool Zeilen(Messages& messages, std::vector<std::string>& zeilen, int& bohrung) const;

    QLineEdit* m_bohrung;
    QLineEdit* m_pulse;
    QLineEdit* m_pulsdauer;
    QLineEdit* m_pause;
    QLineEdit* m_rate;
    QLineEdit* m_vorlauf;
};

class DlgPulsfolge : public QDialog {
    Q_OBJECT
public:
    DlgPulsfolge(Messages& messages, const QString& einheit, QWidget* parent = nullptr);

    PulsfolgeFelder* m_felder;
    // After OK: the lines and their well.
    std::vector<std::string> m_zeilen;
    int m_bohrung = 1;

private:
    void OnOk();
    Messages& m_messages;
};
