#pragma once
// "Neuer Test aus Meßdaten…": an assistant from a gauge table to a fitted
// test in four pages. The table is read with the import dialog's own preview
// and choices; the wells, distance and schedule (from the pulse generator)
// and the properties follow, checked as the input dialog checks them; the
// last page runs and fits the test and shows the fitted values with their
// intervals. Finish takes the fitted values into the document and runs it.
#include <QWizard>
#include <functional>
#include <string>
#include <vector>

#include "core/DlgInputDaten.h"
#include "dialogs/NeuerTest.h"
#include "fit/Anpassung.h"
#include "platform/Messages.h"

class CKorvelinDoc;
class DlgMesswerteImport;
class PulsfolgeFelder;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The properties the assistant asks for, in its order: the control ID of the
// input dialog's field, its label, the fit's name when it can be free.
struct AssistentEigenschaft {
    int id;
    const char* feld;
    const char* frei;
    float NeuAngaben::*wert;
};
const std::vector<AssistentEigenschaft>& AssistentEigenschaften();

class AssistentNeuerTest : public QWizard {
    Q_OBJECT
public:
    // ordner: where the file dialog opens (the document's folder).
    AssistentNeuerTest(CKorvelinDoc& doc, const std::string& ordner, QWidget* parent = nullptr);
    ~AssistentNeuerTest() override;

    enum Seite { kMessdaten, kBohrungen, kEigenschaften, kErgebnis };

    // The embedded import (its file chooser m_dateiWaehlen may be replaced).
    DlgMesswerteImport* m_import = nullptr;
    // The file asked for when the first page opens; empty: none.
    std::function<std::string()> m_dateiWaehlen;

    QLineEdit* m_titel = nullptr;
    QLineEdit* m_abstand = nullptr;
    PulsfolgeFelder* m_pulse = nullptr;
    // A field and a free-parameter box per property of AssistentEigenschaften.
    std::vector<QLineEdit*> m_eigenschaften;
    std::vector<QCheckBox*> m_frei;
    QLabel* m_kurz = nullptr; // the fitted permeability with its interval
    QPlainTextEdit* m_bericht = nullptr; // the fit's report
    QCheckBox* m_uebernehmen = nullptr;

    const FitErgebnis& Anpassung() const { return m_fit; }
    const DlgInputDaten& Daten() const { return m_daten; }

    bool validateCurrentPage() override;
    void initializePage(int id) override;
    void accept() override;
    void keyPressEvent(QKeyEvent* e) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWizardPage* MessdatenSeite();
    QWizardPage* BohrungenSeite();
    QWizardPage* EigenschaftenSeite();
    QWizardPage* ErgebnisSeite();
    bool MessdatenNehmen();
    bool BohrungenNehmen();
    bool EigenschaftenNehmen();
    void RechnenUndAnpassen();

    CKorvelinDoc& m_doc;
    Messages& m_messages;
    std::vector<std::string> m_messzeilen, m_schema;
    std::vector<double> m_messzeit, m_messdruck;
    bool m_tage = false;
    float m_fAbstand = 0;
    DlgInputDaten m_daten;
    FitErgebnis m_fit;
    bool m_dateiGefragt = false;
};
