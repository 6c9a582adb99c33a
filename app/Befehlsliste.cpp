#include "app/Befehlsliste.h"

using namespace Befehl;

const std::vector<BefehlText>& Befehlstexte()
{
    static const std::vector<BefehlText> tabelle = {
        { ID_FILE_NEW, "ID_FILE_NEW", "&Neu\tStrg+N", "Datei Neu", "Erstellt ein neues Dokument.\nNeu" },
        { ID_NEUER_TEST_MESSDATEN, "ID_NEUER_TEST_MESSDATEN", "Neuer Test aus &Meßdaten...", "",
            "Legt einen Test aus einer Meßdatei an, rechnet ihn und paßt ihn an\nNeuer Test aus Meßdaten" },
        { ID_FILE_OPEN, "ID_FILE_OPEN", "Ö&ffnen...\tStrg+O", "Datei Öffnen",
            "Öffnet ein bestehendes Dokument.\nÖffnen" },
        { ID_FILE_SAVE, "ID_FILE_SAVE", "S&peichern\tStrg+S", "",
            "Speichert das aktive Dokument.\nSpeichern" },
        { ID_FILE_SAVE_AS, "ID_FILE_SAVE_AS", "Speichern &unter...", "Speichern unter",
            "Speichert das aktive Dokument unter neuem Namen.\nSpeichern unter" },
        { ID_FILE_PRINT, "ID_FILE_PRINT", "&Drucken...\tStrg+P", "", "Druckt das aktive Dokument.\nDrucken" },
        { ID_FILE_PRINT_PREVIEW, "ID_FILE_PRINT_PREVIEW", "Sei&tenansicht", "",
            "Zeigt ganze Seiten an.\nSeitenansicht" },
        { ID_FILE_PRINT_SETUP, "ID_FILE_PRINT_SETUP", "Drucker&einrichtung...", "",
            "Ändert den Drucker und die Druckoptionen.\nDruckereinrichtung" },
        { ID_GRAFIK_EXPORTIEREN, "ID_GRAFIK_EXPORTIEREN", "Grafik e&xportieren...", "",
            "Speichert die Grafik als PNG-, SVG- oder PDF-Datei.\nGrafik exportieren" },
        { ID_BERICHT_EXPORTIEREN, "ID_BERICHT_EXPORTIEREN", "Be&richt als PDF exportieren...", "",
            "Speichert die Ergebnisse als Druckseiten in einer PDF-Datei.\nBericht exportieren" },
        { ID_PULSANALYSE_EXPORTIEREN, "ID_PULSANALYSE_EXPORTIEREN", "P&ulsanalyse exportieren...", "",
            "Speichert die Pulsanalyse als PNG-, SVG- oder PDF-Datei.\nPulsanalyse exportieren" },
        { ID_DIAGNOSE_EXPORTIEREN, "ID_DIAGNOSE_EXPORTIEREN", "Dia&gnose exportieren...", "",
            "Speichert die doppelt logarithmische Diagnose als PNG-, SVG- oder PDF-Datei.\nDiagnose "
            "exportieren" },
        { ID_APP_EXIT, "ID_APP_EXIT", "&Beenden", "",
            "Verläßt die Anwendung; fragt, ob Dokumente gespeichert werden sollen.\nBeenden" },
        { ID_EDIT_UNDO, "ID_EDIT_UNDO", "&Rückgängig\tStrg+Z", "",
            "Nimmt die zuletzt übernommene Anpassung zurück.\nRückgängig" },
        { ID_DATEN_AENDERN, "ID_DATEN_AENDERN", "Eingabedaten ändern", "Daten ändern",
            "Eingabedatei aufbauen oder ändern\nDaten ändern" },
        { ID_ERGEBNISSE_EINLESEN, "ID_ERGEBNISSE_EINLESEN", "Ergebnisse einlesen", "",
            "Liest eine *.TXT-Datei ein" },
        { ID_ERGEBNISSE_SPEICHERN, "ID_ERGEBNISSE_SPEICHERN", "Ergebnisse speichern", "",
            "Speichert die Ergebnisse in der Datei AUS.TXT" },
        { ID_PARAMETER_ANPASSEN, "ID_PARAMETER_ANPASSEN", "&Parameter anpassen...", "Parameter anpassen...",
            "Paßt Permeabilität, Speicherung, Startdruck, Trend oder Abstände an die Meßwerte an\nParameter "
            "anpassen" },
        { ID_VIEW_TOOLBAR, "ID_VIEW_TOOLBAR", "&Symbolleiste", "",
            "Blendet die Symbolleiste ein oder aus.\nSymbolleiste ein-/ausschalten" },
        { ID_VIEW_STATUS_BAR, "ID_VIEW_STATUS_BAR", "S&tatusleiste", "",
            "Blendet die Statusleiste ein oder aus.\nStatusleiste ein-/ausschalten" },
        { ID_ANSICHT_GRAFIK, "ID_ANSICHT_GRAFIK", "Grafik", "Grafik",
            "Zeigt die Ergebnisse als Grafik an\nGrafik" },
        { ID_ANSICHT_TEXT, "ID_ANSICHT_TEXT", "Text", "Text",
            "Zeigt die Ergebnisse als Text mit Tabelle an\nText" },
        { ID_ANSICHT_PULSANALYSE, "ID_ANSICHT_PULSANALYSE", "Pulsanalyse", "Pulsanalyse",
            "Zeigt Zeitverzug und Amplitude der Pulse, die harmonische Antwort und die Auslegung "
            "an\nPulsanalyse" },
        { ID_ANSICHT_DIAGNOSE, "ID_ANSICHT_DIAGNOSE", "Diagnose", "Diagnose",
            "Zeigt Druckänderung und Bourdet-Ableitung doppelt logarithmisch an\nDiagnose" },
        { ID_APP_ABOUT, "ID_APP_ABOUT", "Inf&o über Korvelin...", "",
            "Zeigt Programminformationen, Versionsnummer und Copyright an.\nInfo" },
        { ID_HILFE, "ID_HILFE", "Hilfe", "", "Ruft die Online-Hilfe auf" },
        { ID_GRAFIK_LUPE, "ID_GRAFIK_LUPE", "", "", "Grafik Lupe\nGrafik Lupe" },
    };
    return tabelle;
}

const BefehlText* BefehlTextVon(int id)
{
    // A linear search in which the first match wins, so an ID entered twice would show only its
    // earlier texts. The pointer leads into the static table and is not to be freed.
    for (const BefehlText& b : Befehlstexte())
        if (b.id == id)
            return &b;
    return nullptr;
}

std::string BefehlName(int id)
{
    if (const BefehlText* t = BefehlTextVon(id))
        return t->name;
    // The recent files have no entry in the table, so their names are made from the offset: 57616
    // gives "ID_FILE_MRU_FILE1" and 57619 gives "ID_FILE_MRU_FILE4". 57620 lies past the range and
    // comes back as "57620".
    if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kLetzteDateien)
        return "ID_FILE_MRU_FILE" + std::to_string(id - ID_FILE_MRU_FILE1 + 1);
    return std::to_string(id);
}

// Several keys may lead to one command, as Ctrl+C and Ctrl+Ins do, but a key may stand here only
// once. Qt treats two shortcuts with the same key in one window as ambiguous and does not emit
// activated for them.
const std::vector<Tastenkuerzel>& Tastenkuerzeltabelle()
{
    // The edit and pane keys are listed as well, but no command handles
    // them: the window takes the key and nothing happens.
    static const std::vector<Tastenkuerzel> tabelle = {
        { "Ctrl+N", ID_FILE_NEW },
        { "Ctrl+O", ID_FILE_OPEN },
        { "Ctrl+S", ID_FILE_SAVE },
        { "Ctrl+P", ID_FILE_PRINT },
        { "F1", ID_HILFE },
        { "F2", ID_DATEN_AENDERN },
        { "F3", ID_ANSICHT_GRAFIK },
        { "F4", ID_ANSICHT_TEXT },
        { "Ctrl+C", ID_EDIT_COPY },
        { "Ctrl+Ins", ID_EDIT_COPY },
        { "Ctrl+V", ID_EDIT_PASTE },
        { "Shift+Ins", ID_EDIT_PASTE },
        { "Ctrl+X", ID_EDIT_CUT },
        { "Shift+Del", ID_EDIT_CUT },
        { "Ctrl+Z", ID_EDIT_UNDO },
        { "Alt+Backspace", ID_EDIT_UNDO },
        { "F6", ID_NEXT_PANE },
        { "Shift+F6", ID_PREV_PANE },
    };
    return tabelle;
}

// ID_GRAFIK_LUPE stands in neither menu table nor among the keys, so of these tables only this one
// offers it.
const std::vector<int>& Symbolleiste()
{
    static const std::vector<int> leiste = {
        ID_FILE_NEW,
        ID_FILE_OPEN,
        ID_FILE_SAVE,
        0,
        ID_ANSICHT_TEXT,
        ID_ANSICHT_GRAFIK,
        ID_ANSICHT_PULSANALYSE,
        ID_ANSICHT_DIAGNOSE,
        ID_DATEN_AENDERN,
        ID_GRAFIK_LUPE,
        ID_FILE_PRINT,
        ID_APP_ABOUT,
    };
    return leiste;
}

const std::vector<int>& Kontextmenue()
{
    static const std::vector<int> menue = {
        ID_DATEN_AENDERN,
        ID_PARAMETER_ANPASSEN,
        ID_ANSICHT_TEXT,
        ID_ANSICHT_GRAFIK,
        ID_ANSICHT_PULSANALYSE,
        ID_ANSICHT_DIAGNOSE,
        ID_FILE_NEW,
        ID_FILE_OPEN,
        ID_FILE_SAVE_AS,
    };
    return menue;
}

const std::vector<Menue>& Hauptmenue()
{
    static const std::vector<Menue> menue = {
        { "&Datei",
            { ID_FILE_NEW, ID_NEUER_TEST_MESSDATEN, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, 0,
                ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, 0, ID_GRAFIK_EXPORTIEREN,
                ID_BERICHT_EXPORTIEREN, ID_PULSANALYSE_EXPORTIEREN, ID_DIAGNOSE_EXPORTIEREN, 0,
                ID_FILE_MRU_FILE1, 0, ID_APP_EXIT } },
        { "&Bearbeiten",
            { ID_EDIT_UNDO, 0, ID_DATEN_AENDERN, ID_ERGEBNISSE_EINLESEN, ID_ERGEBNISSE_SPEICHERN,
                ID_PARAMETER_ANPASSEN } },
        { "&Ansicht",
            { ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_ANSICHT_GRAFIK, ID_ANSICHT_TEXT, ID_ANSICHT_PULSANALYSE,
                ID_ANSICHT_DIAGNOSE } },
        { "&?", { ID_APP_ABOUT, ID_HILFE } },
    };
    return menue;
}
