#pragma once
// The input dialog for tests, one stand-in for the pure and the window tests.
// It counts its calls and keeps the data it was shown. Its answer is the
// action's when one is set (the action may change the data, as typing would),
// else ok, with the schedule lines in zeilen handed back when there are any.
// Without anything set it is cancelled at once: the document only loads.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/DlgInputDaten.h"
#include "dialogs/EingabePruefung.h"
#include "platform/Messages.h"

class ScriptedInputDialog : public InputDialog {
public:
    using Aktion = std::function<bool(DlgInputDaten&)>;
    ScriptedInputDialog() = default;
    explicit ScriptedInputDialog(Aktion a)
        : aktion(std::move(a))
    {
    }

    bool DoModal(DlgInputDaten& daten) override
    {
        ++aufrufe;
        gesehen = daten;
        if (aktion)
            return antwort = aktion(daten);
        if (!zeilen.empty())
            daten.m_arrRatenZeit = zeilen;
        return antwort = ok;
    }

    Aktion aktion;
    bool ok = false;
    std::vector<std::string> zeilen; // schedule lines handed back
    int aufrufe = 0;
    DlgInputDaten gesehen; // the data of the last call
    bool antwort = false; // the last call's answer
};

// OK pressed on the data as shown: the dialog's checks, their messages to m.
inline ScriptedInputDialog::Aktion Bestaetigend(Messages& m)
{
    return [&m](DlgInputDaten& d) { return EingabeBestaetigen(d, m); };
}
