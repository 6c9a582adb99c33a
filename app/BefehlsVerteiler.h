#pragma once
// Commands by ID, as the menus, the tool bar, the context menu and the keys
// reach them. Each command has a handler and, optionally, an update rule
// that enables, disables or checks it. Before a command is carried out its
// rule is asked: a disabled command is not carried out, whichever way it was
// reached. Aktualisieren applies the rules to the actions, so menu items and
// tool bar buttons show the same state.
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>

class Messages;
class QAction;
class QShortcut;
class QWidget;

struct BefehlsZustand {
    bool aktiv = true;
    std::optional<bool> markiert; // unset: the check mark is left alone
};

class BefehlsVerteiler : public QObject {
    Q_OBJECT
public:
    using Ausfuehrung = std::function<void()>;
    using Regel = std::function<void(BefehlsZustand&)>;

    explicit BefehlsVerteiler(QObject* parent = nullptr);

    // Registers the handler of a command (a later registration replaces it).
    void Behandeln(int id, Ausfuehrung ausfuehren, Regel regel = {});
    bool HatHandler(int id) const;

    // The state of a command after its rule; a command without a handler is
    // disabled.
    BefehlsZustand Zustand(int id) const;
    // Carries out a command if it is enabled; true when it was carried out.
    // A command that runs out of memory ends with a message through the
    // messages set here ("Zu wenig Speicher für ...") instead of an abort.
    bool Ausfuehren(int id);
    void SetMessages(Messages* messages) { m_messages = messages; }

    // The action of a command with its menu text, status prompt, tool tip and
    // tool bar image; created on first use and kept.
    QAction* Aktion(int id);
    // A fresh action with the command's context-menu text, parented to
    // parent, enabled as the command's rule says.
    QAction* KontextAktion(int id, QObject* parent);
    // The accelerator table on a window.
    void TastenEinrichten(QWidget* fenster);

    // Applies every rule to the actions.
    void Aktualisieren();

signals:
    // After every command that was carried out.
    void Ausgefuehrt(int id);

private:
    struct Eintrag {
        Ausfuehrung ausfuehren;
        Regel regel;
    };
    std::map<int, Eintrag> m_handler;
    std::map<int, QAction*> m_aktionen;
    Messages* m_messages = nullptr;
};

// Splits a prompt string into the status text and the tool tip.
QString PromptStatus(const char* prompt);
QString PromptTooltip(const char* prompt);
