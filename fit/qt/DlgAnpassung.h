#pragma once
// "Parameter anpassen": the fit of the document's test to its measured
// values in the window. A row per parameter with a tick box and the current
// value, after the fit the fitted value, standard error and interval; the
// correlation, RMSE and the note on independent errors; the residuals over
// time beside the measured points with the fitted curve. Values to the
// digits their standard error warrants; a parameter on a bound or in a pair
// that cannot be told apart is marked in its row. "Anpassen" (also Enter)
// fits on a worker thread (with the run's progress dialog and "Abbrechen").
// "Übernehmen" takes the last fit's values of the rows ticked now, after a
// question when the fit is not to be trusted as it stands, and acts as OK of
// the input dialog: the document is modified only when a value changed, the
// dialog closes and the run repeats (Vorher() keeps the values before, for
// Bearbeiten > Rückgängig); "Abbrechen" (also Escape) changes nothing.
// "Speichern..." writes the result as text or PDF, "Drucken..." prints it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fit/Anpassung.h"
#include "platform/LaufAusfuehrung.h"
#include "platform/Messages.h"
#include "platform/qt/VorlagenDialog.h"

#include "core/KorvelinEingabe.h"

class CKorvelinDoc;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class DlgAnpassung : public VorlagenDialog {
    Q_OBJECT
public:
    DlgAnpassung(CKorvelinDoc& doc, QWidget* parent = nullptr);
    ~DlgAnpassung() override;

    // How the fit is carried out (default: on a worker thread with a
    // progress dialog); for tests.
    void SetzeAusfuehrung(LaufAusfuehrung* ausfuehrung) { m_ausfuehrung = ausfuehrung; }

    // Whether the document has measured values and a schedule to fit to, and
    // has been run (as the view "Pulsanalyse" decides it).
    static bool Moeglich(const CKorvelinDoc& doc);

    // Ticks the rows of these parameters only (JSON field names).
    void Ankreuzen(const std::vector<std::string>& namen);
    void OnAnpassen();
    void OnUebernehmen();

    // The file "Speichern..." writes to (empty: none); default a file dialog.
    void SetzeDateiwahl(std::function<std::string()> wahl) { m_dateiwahl = std::move(wahl); }
    void OnSpeichern();
    void OnDrucken();
    // The result as the text the report prints; PDF when the name ends in .pdf.
    bool Speichern(const std::string& pfad, std::string& fehler) const;

    // The input before the last "Übernehmen" that changed it, for undo.
    const std::optional<KorvelinEingabe>& Vorher() const { return m_vorher; }

    const FitErgebnis* Ergebnis() const { return m_ergebnis.get(); }
    QTableWidget* Tabelle() const { return m_tabelle; }
    QTableWidget* Korrelation() const { return m_korrelation; }
    QPushButton* AnpassenKnopf() const { return m_anpassen; }
    QPushButton* UebernehmenKnopf() const { return m_uebernehmen; }
    QLabel* Statistik() const { return m_statistik; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ParameterTabelle(bool tage);
    void Anzeigen();
    void ZeileAnzeigen(int i, const FitParameterErgebnis& p);
    void StatistikAnzeigen();
    // Whether the row's parameter is ticked.
    bool Angekreuzt(const std::string& name) const;
    // A tick changed: results of rows not ticked are not shown.
    void TicksGeaendert();
    // The ticked parameters as a list for FitParameterLesen.
    std::string Liste() const;
    // A tick that the fit would refuse is taken back at once, with the
    // fit's message.
    void Angekreuzt(QTableWidgetItem* item);
    // The statistics label's text, broken into lines that fit it.
    void StatistikSetzen(const std::string& text);

    CKorvelinDoc& m_doc;
    std::unique_ptr<DruckModell> m_modell;
    std::vector<FitParameter> m_zeilen; // the parameter of each row
    FitEingabe m_eingabe;
    std::string m_messfehler; // why the measured values cannot be used, empty if they can
    std::unique_ptr<FitErgebnis> m_ergebnis;
    LaufAusfuehrung* m_ausfuehrung = nullptr;
    std::unique_ptr<LaufAusfuehrung> m_eigene;
    QTableWidget* m_tabelle = nullptr;
    QTableWidget* m_korrelation = nullptr;
    QLabel* m_statistik = nullptr;
    QWidget* m_reste = nullptr;
    QWidget* m_bild = nullptr;
    std::function<std::string()> m_dateiwahl;
    std::optional<KorvelinEingabe> m_vorher;
    QPushButton* m_anpassen = nullptr;
    QPushButton* m_uebernehmen = nullptr;
};
