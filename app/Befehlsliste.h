#pragma once
// The program's commands: their IDs, the texts of the main menu and the
// context menu, the status prompts with their tool tips, the shortcut keys,
// the tool bar and the menu layout. Plain data, so that the window code only
// builds widgets from it. The IDs are only told apart, never stored; the
// actions carry the enumerator's name as their object name.
#include <string>
#include <vector>

namespace Befehl {
enum : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616, // up to four entries, 57616 upward
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_DATEN_AENDERN = 32771,
    ID_ANSICHT_GRAFIK = 32772,
    ID_ANSICHT_TEXT = 32773,
    ID_HILFE = 32774,
    ID_ERGEBNISSE_EINLESEN = 32778,
    ID_ERGEBNISSE_SPEICHERN = 32779,
    ID_GRAFIK_LUPE = 32781,
    // Exports of the graph and the report, added after the commands above.
    ID_GRAFIK_EXPORTIEREN = 32800,
    ID_BERICHT_EXPORTIEREN = 32801,
    // The view of the pulse analysis and its export.
    ID_ANSICHT_PULSANALYSE = 32810,
    ID_PULSANALYSE_EXPORTIEREN = 32811,
    // The log-log diagnostic and its export.
    ID_ANSICHT_DIAGNOSE = 32812,
    ID_DIAGNOSE_EXPORTIEREN = 32813,
    // The fit of the parameters to the measured values.
    ID_PARAMETER_ANPASSEN = 32820,
    ID_NEUER_TEST_MESSDATEN = 32830, // the assistant for a test from a gauge table
};
constexpr int kLetzteDateien = 4;
} // namespace Befehl

struct BefehlText {
    int id;
    const char* name; // the enumerator's name, the action's object name
    const char* menue; // main menu text with its key text after "\t"; empty: not in the main menu
    const char* kontext; // context menu text; empty: not in the context menu
    const char* prompt; // status text, then "\n" and the tool tip
};

// Every command that appears in a menu or on the tool bar.
const std::vector<BefehlText>& Befehlstexte();
// The entry of one command, nullptr for an unknown ID.
const BefehlText* BefehlTextVon(int id);
// The enumerator's name of a command ("ID_FILE_NEW", "ID_FILE_MRU_FILE2"),
// the number for an ID that has none.
std::string BefehlName(int id);

struct Tastenkuerzel {
    const char* taste; // QKeySequence portable text
    int id;
};
// The shortcut keys of the main window.
const std::vector<Tastenkuerzel>& Tastenkuerzeltabelle();

// The tool bar: command IDs, 0 for a separator.
const std::vector<int>& Symbolleiste();

// The context menu of both views, in order.
const std::vector<int>& Kontextmenue();
constexpr const char* kKontextmenueTitel = "Kontextmenü";

struct Menue {
    const char* titel;
    std::vector<int> eintraege; // command IDs, 0 for a separator
};
// The main menu. ID_FILE_MRU_FILE1 stands for the place of the recent files.
const std::vector<Menue>& Hauptmenue();

// Status bar texts.
constexpr const char* kBereit = "Bereit";
constexpr const char* kAnzeigeUF = "UF";
constexpr const char* kAnzeigeNUM = "NUM";
constexpr const char* kAnzeigeRF = "RF";
constexpr const char* kLetzteDateiPlatzhalter = "Letzte Datei";
constexpr const char* kLetzteDateiPrompt = "Öffnet dieses Dokument.";
