/*
 * Shows a message label and three lock indicators, and keeps the indicators in step with the
 * keyboard. The function in m_zustand answers whether a lock is on; AnzeigenAktualisieren asks it
 * for each indicator and sets the label texts. That refresh is triggered by construction, a timer,
 * key and activation events anywhere in the program, and a replaced state function. By default the
 * state comes from X11 if available, otherwise from the LED files in sysfs.
 */
#include "app/StatusLeiste.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include "app/Befehlsliste.h"
#include "app/X11Tastatur.h"

namespace {
// The three tables and m_anzeigen are indexed by the value of Taste, so their order must follow
// that enumeration.
const char* const kTexte[] = { kAnzeigeUF, kAnzeigeNUM, kAnzeigeRF };
const char* const kLeds[] = { "capslock", "numlock", "scrolllock" };
const char* const kNamen[] = { "Grossschreibung", "Ziffernblock", "Rollen" };
} // namespace

StatusLeiste::StatusLeiste(QWidget* parent)
    : QStatusBar(parent)
    , m_zustand(Systemzustand())
{
    setObjectName(QStringLiteral("Statusleiste"));
    m_pBereit = new QLabel(QString::fromUtf8(kBereit), this);
    m_pBereit->setObjectName(QStringLiteral("Meldung"));
    // The stretch of 1 gives this label the spare width. As a normal widget it is hidden by a
    // temporary message, while the permanent ones stay visible.
    addWidget(m_pBereit, 1);
    for (int i = 0; i < 3; ++i) {
        auto* anzeige = new QLabel(this);
        anzeige->setObjectName(QString::fromLatin1(kNamen[i]));
        anzeige->setAlignment(Qt::AlignCenter);
        anzeige->setFrameShape(QFrame::Panel);
        anzeige->setFrameShadow(QFrame::Sunken);
        // Measured from the full text although the label starts empty, so switching a lock does
        // not shift the panes. The frame counts on both sides, plus 8 pixels of room.
        const int breite = anzeige->fontMetrics().horizontalAdvance(QString::fromUtf8(kTexte[i]));
        anzeige->setMinimumWidth(breite + 2 * anzeige->frameWidth() + 8);
        addPermanentWidget(anzeige);
        m_anzeigen[i] = anzeige;
    }
    // The lock keys change the state at any moment; read it after every key,
    // when a window of the program becomes active, and now and then for keys
    // pressed while another program had the keyboard.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &StatusLeiste::AnzeigenAktualisieren);
    m_pTimer->start(500);
    AnzeigenAktualisieren();
}

void StatusLeiste::SetTastenzustand(Tastenzustand zustand)
{
    m_zustand = std::move(zustand);
    AnzeigenAktualisieren();
}

void StatusLeiste::AnzeigenAktualisieren()
{
    for (int i = 0; i < 3; ++i) {
        // An empty state function counts as "off".
        const bool an = m_zustand && m_zustand(static_cast<Taste>(i));
        const QString text = an ? QString::fromUtf8(kTexte[i]) : QString();
        // Setting the text only on a change spares needless layout and repainting at every timer
        // tick.
        if (m_anzeigen[i]->text() != text)
            m_anzeigen[i]->setText(text);
    }
}

QString StatusLeiste::Meldungstext() const
{
    const QString temporaer = currentMessage();
    return temporaer.isEmpty() ? m_pBereit->text() : temporaer;
}

QString StatusLeiste::Anzeigetext(Taste t) const
{
    return m_anzeigen[static_cast<int>(t)]->text();
}

bool StatusLeiste::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::WindowActivate:
        // The zero delay puts the reading off until control is back in the event loop, after the
        // current event has been dealt with. The event itself is only observed, not consumed.
        QTimer::singleShot(0, this, &StatusLeiste::AnzeigenAktualisieren);
        break;
    default:
        break;
    }
    return QStatusBar::eventFilter(watched, event);
}

StatusLeiste::Tastenzustand StatusLeiste::Systemzustand()
{
    if (X11Tastatur::Verfuegbar())
        return &StatusLeiste::X11Tastenzustand;
    return &StatusLeiste::SysfsTastenzustand;
}

bool StatusLeiste::X11Tastenzustand(Taste t)
{
    // Converted by number, so X11Tastatur::Sperre has to list the locks in the same order as
    // Taste.
    return X11Tastatur::An(static_cast<X11Tastatur::Sperre>(static_cast<int>(t)));
}

bool StatusLeiste::SysfsTastenzustand(Taste t)
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    if (!leds.exists())
        return false;
    // The kernel names these LEDs like "input3::capslock"; the wildcard covers each attached
    // keyboard, and one lit LED is enough. An unreadable or non-numeric brightness counts as off.
    const QString muster = QStringLiteral("*::") + QLatin1String(kLeds[static_cast<int>(t)]);
    for (const QString& name : leds.entryList({ muster }, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        QFile f(leds.filePath(name + QStringLiteral("/brightness")));
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}
