#pragma once
// "Druckmeßwerte importieren": a gauge table into measured-value lines, with
// a preview of its first rows and of the readings before and after the
// corrections. The choices are those of korvelin-cli messwerte-import; every
// change shows its effect in the preview before anything is taken.
#include <QDialog>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "messdaten/MesswertImport.h"
#include "platform/Messages.h"

// "Druckmeßwerte importieren…" as the measured-values dialog asks for it: the
// test's time unit in; the lines and, when the user took it, the baseline's
// slope out.
struct MesswerteImportAuftrag {
    bool tage = false;
    std::vector<std::string> zeilen;
    std::optional<float> drucktrend;
    std::string ordner; // the document's folder, where the file dialogs open; empty: the current one
};

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QSettings;
class QVBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class VorschauFlaeche;

class DlgMesswerteImport : public QDialog {
    Q_OBJECT
public:
    // tage: the test's time unit, the output's unit unless changed.
    DlgMesswerteImport(Messages& messages, bool tage, QWidget* parent = nullptr);

    // Reads the gauge table (or the air-pressure table) and shows it; false
    // after a message when it cannot be read.
    bool DateiLaden(const std::string& pfad);
    bool LuftdruckLaden(const std::string& pfad);
    // The settings the controls hold.
    ImportEinstellungen Einstellungen() const;
    // Makes the preview now (it follows every change after a short pause).
    void Vorschau();
    // The OK action: imports, writes the file when one is named, keeps the
    // lines and, when asked, the trend; false after a message otherwise.
    bool Uebernehmen();

    // After OK.
    std::vector<std::string> m_arrMesswerte;
    std::optional<float> m_drucktrend;
    const ImportErgebnis& Ergebnis() const { return m_ergebnis; }

    // Asks for a file to open or to save; empty when cancelled. Replaced by
    // tests.
    std::function<std::string(bool speichern)> m_dateiWaehlen;
    // Where the file dialogs open when no folder is remembered: the
    // document's folder (empty: the current one).
    std::string m_dokumentordner;
    // The program's settings, which remember the last folder of the import
    // ("MesswerteImport/Ordner"); none: nothing is remembered.
    inline static QSettings* s_einstellungen = nullptr;
    // The folder the file dialogs open in: the one remembered, else the
    // document's.
    QString Startordner() const;
    // Remembers the folder of a chosen file for the next import.
    static void OrdnerMerken(const QString& datei);

    // The controls (tests set them as a user would).
    QLabel* m_datei = nullptr;
    QTableWidget* m_tabelle = nullptr;
    QComboBox* m_trenner = nullptr;
    QCheckBox* m_dezimalkomma = nullptr;
    QSpinBox* m_kopfzeilen = nullptr;
    QComboBox* m_zeitspalte = nullptr;
    QComboBox* m_wertspalte = nullptr;
    QComboBox* m_zeitform = nullptr;
    QLineEdit* m_teststart = nullptr;
    QComboBox* m_einheit = nullptr;
    QComboBox* m_zeiteinheit = nullptr;
    QCheckBox* m_druckAufAn = nullptr;
    QLineEdit* m_druckAuf = nullptr;
    QCheckBox* m_grundlinie = nullptr;
    QCheckBox* m_trendUebernehmen = nullptr;
    QCheckBox* m_luftdruckAn = nullptr;
    QLabel* m_luftDatei = nullptr;
    QComboBox* m_luftZeitspalte = nullptr;
    QComboBox* m_luftWertspalte = nullptr;
    QComboBox* m_luftEinheit = nullptr;
    QLineEdit* m_effizienz = nullptr;
    QComboBox* m_ausduennung = nullptr;
    QLineEdit* m_anzahl = nullptr;
    QLineEdit* m_intervall = nullptr;
    QLineEdit* m_ausgabe = nullptr;
    QLabel* m_ergebnisText = nullptr;

private:
    void DateiZeileBauen(QVBoxLayout* haupt);
    QGroupBox* TabellenGruppe();
    QGroupBox* KorrekturGruppe(bool tage);
    void LuftdruckBauen(QWidget* gruppe, QFormLayout* form);
    void AusgabeBauen(QWidget* gruppe, QFormLayout* form);
    void KnoepfeBauen(QVBoxLayout* haupt);
    void Verbinden();

    void Geaendert();
    // Splits the first rows anew when the separator or the header lines
    // changed since they were last shown.
    void TabelleWennGeaendert();
    void TabelleZeigen();
    // The decimal comma, the value's unit and the test start the shown rows
    // suggest (the user may change them).
    void Vorschlagen(const Tabellenblick& b);
    void SpaltenFuellen(QComboBox* box, const std::vector<std::string>& namen, size_t spalten, int vorgabe);
    std::string DateiWaehlen(bool speichern);
    // The whole gauge file into text; false, with the message shown, when
    // it cannot be read.
    bool GaugeLesen(const std::string& pfad, std::string& text);

    Messages& m_messages;
    std::string m_pfad, m_text;
    std::string m_luftPfad, m_luftText;
    ImportErgebnis m_ergebnis;
    VorschauFlaeche* m_bild = nullptr;
    QTimer m_verzoegerung;
    bool m_fuellen = false;
    // The separator and header lines of the rows shown (-2: none shown).
    int m_gezeigtTrenner = -2;
    int m_gezeigtKopfzeilen = -1;
    // The test start last suggested: replaced by the next suggestion unless
    // the user typed another.
    QString m_teststartVorschlag;
};

// The import as the measured-values dialog asks for it: chooses the file,
// shows the dialog and hands its lines and trend back; true when confirmed.
bool MesswerteImportZeigen(QWidget* eltern, Messages& messages, MesswerteImportAuftrag& a);
