#pragma once
// The status bar: a message pane that shows "Bereit" when idle and the
// prompt of the highlighted command otherwise, then the indicators of caps
// lock ("UF"), num lock ("NUM") and scroll lock ("RF"). An indicator shows
// its text while its lock is on and stays blank, at the same width, while off.
#include <QStatusBar>
#include <array>
#include <functional>

class QLabel;
class QTimer;

class StatusLeiste : public QStatusBar {
    Q_OBJECT
public:
    enum class Taste { Grossschreibung, Ziffernblock, Rollen };
    // Tells whether a lock is on.
    using Tastenzustand = std::function<bool(Taste)>;

    explicit StatusLeiste(QWidget* parent = nullptr);

    void SetTastenzustand(Tastenzustand zustand);
    // Reads the lock states again.
    void AnzeigenAktualisieren();

    QString Meldungstext() const;
    QString Anzeigetext(Taste t) const;

    // The lock states of the display server where it tells them (X11, through
    // its keyboard extension), else the keyboard LEDs the kernel exposes in
    // sysfs. Qt has no way to ask a Wayland compositor for the locks; there
    // the LEDs of a local keyboard, which the compositor sets, stand in, and
    // the panes stay blank where there are none (offscreen, a remote seat).
    static Tastenzustand Systemzustand();
    static bool X11Tastenzustand(Taste t);
    static bool SysfsTastenzustand(Taste t);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_pBereit;
    std::array<QLabel*, 3> m_anzeigen {};
    Tastenzustand m_zustand;
    QTimer* m_pTimer;
};
