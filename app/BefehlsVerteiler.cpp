/*
 * Keeps two maps by command ID, one of handlers with their rules and one of shared actions, and
 * sends every trigger through Ausfuehren. Actions and shortcuts hold only the ID, so a handler is
 * looked up when the command fires and may be registered after its action was made. Ausfuehren
 * asks Zustand, runs the handler and then emits Ausgefuehrt. The shared actions follow a changed
 * rule result only when Aktualisieren is called.
 */
#include "app/BefehlsVerteiler.h"

#include <QAction>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <new>

#include "app/Befehlsliste.h"
#include "app/Symbole.h"
#include "platform/Format.h"
#include "platform/Messages.h"

QString PromptStatus(const char* prompt)
{
    const QString p = QString::fromUtf8(prompt);
    const int nl = p.indexOf(QLatin1Char('\n'));
    return nl < 0 ? p : p.left(nl);
}

QString PromptTooltip(const char* prompt)
{
    const QString p = QString::fromUtf8(prompt);
    const int nl = p.indexOf(QLatin1Char('\n'));
    // A prompt without a line break has no tool tip: "Ruft die Online-Hilfe auf" is all status
    // text and gives an empty string here.
    return nl < 0 ? QString() : p.mid(nl + 1);
}

BefehlsVerteiler::BefehlsVerteiler(QObject* parent)
    : QObject(parent)
{
}

void BefehlsVerteiler::Behandeln(int id, Ausfuehrung ausfuehren, Regel regel)
{
    m_handler[id] = Eintrag { std::move(ausfuehren), std::move(regel) };
}

bool BefehlsVerteiler::HatHandler(int id) const
{
    const auto it = m_handler.find(id);
    return it != m_handler.end() && it->second.ausfuehren;
}

BefehlsZustand BefehlsVerteiler::Zustand(int id) const
{
    BefehlsZustand z;
    const auto it = m_handler.find(id);
    // An empty function counts as no handler, and the rule is then not asked.
    if (it == m_handler.end() || !it->second.ausfuehren) {
        z.aktiv = false;
        return z;
    }
    if (it->second.regel)
        it->second.regel(z);
    return z;
}

bool BefehlsVerteiler::Ausfuehren(int id)
{
    if (!Zustand(id).aktiv)
        return false;
    // Copy: the handler may register commands anew.
    const Ausfuehrung ausfuehren = m_handler[id].ausfuehren;
    try {
        ausfuehren();
    } catch (const std::bad_alloc&) {
        // Without a message sink the exception goes on to the caller; exceptions of other types
        // are not caught at all.
        if (!m_messages)
            throw;
        // The menu text without its accelerator marks, dots and keys.
        const QString name = Aktion(id)
                                 ->text()
                                 .section(QLatin1Char('\t'), 0, 0)
                                 .remove(QLatin1Char('&'))
                                 .remove(QStringLiteral("..."));
        // For "Ö&ffnen...\tStrg+O" the message names the command "Öffnen".
        m_messages->Notice(Format("Zu wenig Speicher für den Befehl \"%s\".", name.toStdString().c_str()));
    }
    emit Ausgefuehrt(id);
    return true;
}

QAction* BefehlsVerteiler::Aktion(int id)
{
    const auto it = m_aktionen.find(id);
    if (it != m_aktionen.end())
        return it->second;
    auto* aktion = new QAction(this);
    aktion->setObjectName(QString::fromStdString(BefehlName(id)));
    if (const BefehlText* t = BefehlTextVon(id)) {
        aktion->setText(QString::fromUtf8(t->menue));
        aktion->setStatusTip(PromptStatus(t->prompt));
        const QString tip = PromptTooltip(t->prompt);
        // Without a tool tip of its own the action shows the status text, since Qt would otherwise
        // derive one from the menu text.
        aktion->setToolTip(tip.isEmpty() ? PromptStatus(t->prompt) : tip);
    }
    aktion->setIcon(SymbolFuerBefehl(id));
    // The main menu shows the icons only on the tool bar.
    aktion->setIconVisibleInMenu(false);
    // A check mark set by a rule has no effect on an action that is not checkable, so a command
    // whose rule sets markiert must be listed here.
    if (id == Befehl::ID_VIEW_TOOLBAR || id == Befehl::ID_VIEW_STATUS_BAR || id == Befehl::ID_GRAFIK_LUPE)
        aktion->setCheckable(true);
    connect(aktion, &QAction::triggered, this, [this, id] { Ausfuehren(id); });
    m_aktionen[id] = aktion;
    return aktion;
}

QAction* BefehlsVerteiler::KontextAktion(int id, QObject* parent)
{
    auto* aktion = new QAction(parent);
    aktion->setObjectName(QString::fromStdString(BefehlName(id)));
    if (const BefehlText* t = BefehlTextVon(id)) {
        aktion->setText(QString::fromUtf8(t->kontext));
        aktion->setStatusTip(PromptStatus(t->prompt));
    }
    // The state is taken once: this action is not in m_aktionen, so Aktualisieren does not reach
    // it.
    aktion->setEnabled(Zustand(id).aktiv);
    connect(aktion, &QAction::triggered, this, [this, id] { Ausfuehren(id); });
    return aktion;
}

void BefehlsVerteiler::TastenEinrichten(QWidget* fenster)
{
    for (const Tastenkuerzel& k : Tastenkuerzeltabelle()) {
        auto* kuerzel = new QShortcut(QKeySequence(QString::fromLatin1(k.taste)), fenster);
        kuerzel->setObjectName(QStringLiteral("Taste %1").arg(QString::fromLatin1(k.taste)));
        kuerzel->setContext(Qt::WindowShortcut);
        const int id = k.id;
        connect(kuerzel, &QShortcut::activated, this, [this, id] { Ausfuehren(id); });
    }
}

void BefehlsVerteiler::Aktualisieren()
{
    for (auto& [id, aktion] : m_aktionen) {
        const BefehlsZustand z = Zustand(id);
        if (aktion->isEnabled() != z.aktiv)
            aktion->setEnabled(z.aktiv);
        if (z.markiert && aktion->isChecked() != *z.markiert)
            aktion->setChecked(*z.markiert);
    }
}
