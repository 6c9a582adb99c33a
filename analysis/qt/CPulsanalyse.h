#pragma once
// The view "Pulsanalyse": the pages of the pulse analysis (the plot of the
// pressure with every pulse's tangent and t*, the sensitivity curves, then
// the table of pulses and the design figures) one below the other. The
// analysis is made from the document's last run when the view is painted
// after new results; before a run there is nothing to show.
//
// Usage:
//   auto* ansicht = new CPulsanalyse(doc, frame); // observes doc
//   ansicht->OnInitialUpdate();
//   ansicht->Drucken(printerOrPdfWriter);          // every page, no dialog
//   ansicht->OnPreparePrinting(printer);           // the print dialog (druckDialog)
#include <memory>

class QDoubleSpinBox;

#include "analysis/Pulsanalyse.h"
#include "views/qt/SeitenAnsicht.h"

class CPulsanalyse : public SeitenAnsicht {
    Q_OBJECT
public:
    explicit CPulsanalyse(CKorvelinDoc& doc, QWidget* parent = nullptr);

    // The analysis of the last run (made now if it is out of date); null
    // before a run.
    const analyse::PulsanalyseErgebnis* Ergebnis();

    // The gauge resolution delta (bar) the analysis uses; the bar above the
    // pages sets it ("Auflösung"). Kept by the view, not stored in the
    // document; 0.0007 bar (0.01 psi) when the view opens.
    void SetAufloesung(double bar);
    double Aufloesung() const { return m_optionen.aufloesung; }

protected:
    void Berechnen() override;
    void Vergessen() override;
    std::vector<dl::DisplayList> Seiten(const dl::TextMeasure& mass) const override;

private:
    std::unique_ptr<analyse::PulsanalyseErgebnis> m_ergebnis;
    analyse::AnalyseOptionen m_optionen;
    QDoubleSpinBox* m_aufloesungFeld = nullptr;
};

// The analysis of the document's last run as pictures: PNG and SVG of the
// plot page, PDF of every page. The format follows the extension.
bool PulsanalyseExportieren(const CKorvelinDoc& doc, const std::string& pfad, std::string& fehler,
    const analyse::AnalyseOptionen& optionen = {});
