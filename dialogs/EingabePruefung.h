#pragma once
// What OK in the input dialog does with its values, as pure functions, so that
// the window and the batch program check alike.
#include "core/DlgInputDaten.h"
#include "dialogs/DlgInputWerte.h"
#include "faults/StoerungDaten.h"
#include "platform/Messages.h"

// Runs OK of the input dialog on the data, without a window: the field
// exchange in its order (every float through its field text, the range
// checks with their messages), then OkPruefungen (the schedule check and the
// fault check on a copy that is thrown away included). Returns true
// when the dialog would close with OK; the data then holds the values as the
// dialog hands them back. On false the message that keeps the dialog open
// has been shown.
bool EingabeBestaetigen(DlgInputDaten& daten, Messages& messages);

// The dialog's start on its values (what OnInitDialog sets besides the
// controls): the unit labels, the action "Zeile ändern", the list from the
// schedule lines, the three well fields from the distances, no change yet.
// mitListe false leaves the list box empty (no window shows it: the checks
// then read the schedule itself, see OkPruefungen).
void DlgInputStart(DlgInputWerte& w, bool mitListe = true);
// The five unit labels for the time unit in m_bTage.
void Zeiteinheit(DlgInputWerte& w);

// The checks of OK after the fields were taken (from the copy of the three
// well distances on). zurueckschreiben is set when a check changed a member
// that the fields show (the fault count). True when OK may close the dialog.
// liste: the lines the schedule check reads, w.m_lbZeilen when null.
bool OkPruefungen(DlgInputWerte& w, Messages& messages, bool& zurueckschreiben,
    const std::vector<std::string>* liste = nullptr);

// The fault dialog's values as the input dialog hands them over.
StoerungDaten StoerungVorbereiten(const DlgInputWerte& w);
// Takes the fault dialog's result: on OK its values and the change flag; an
// error found by its last check resets the fault count with a message,
// whether it ended with OK or not.
void StoerungUebernehmen(DlgInputWerte& w, const StoerungDaten& gegeben, const StoerungDaten& ergebnis,
    bool ok, Messages& messages);
// The label of well k's field (4 to 11) in the further-wells dialog.
const char* PulsbohrungBeschriftung(int k);
// Takes the further-wells dialog's eight distances (wells 4 to 11) after OK.
void PulsbohrungenUebernehmen(DlgInputWerte& w, const float abstand[8]);
