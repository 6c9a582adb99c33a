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
#include <QPagedPaintDevice>
#include <functional>
#include <memory>

#include "analysis/Pulsanalyse.h"
#include "platform/Document.h"
#include "views/qt/MetrischeScrollAnsicht.h"

class CKorvelinDoc;
class QPrinter;

class CPulsanalyse : public MetrischeScrollAnsicht, public DocumentView {
    Q_OBJECT
public:
    explicit CPulsanalyse(CKorvelinDoc& doc, QWidget* parent = nullptr);
    ~CPulsanalyse() override;

    void OnInitialUpdate();
    // DocumentView: the analysis is made again on the next paint.
    void OnUpdate() override;

    // Whether the document holds the results of a run to analyse.
    static bool HatLauf(const CKorvelinDoc& doc);
    // The analysis of the last run (made now if it is out of date); null
    // before a run.
    const analyse::PulsanalyseErgebnis* Ergebnis();

    // Every page on the device, scaled into its page rectangle.
    bool Drucken(QPagedPaintDevice& geraet);
    bool OnPreparePrinting(QPrinter& printer);
    std::function<bool(QPrinter&)> druckDialog;

protected:
    void OnDraw(QPainter& painter, QPointF topLeft, QRect sichtbar) override;

private:
    void Aktualisieren();

    CKorvelinDoc& m_doc;
    bool m_veraltet = true;
    std::unique_ptr<analyse::PulsanalyseErgebnis> m_ergebnis;
    std::vector<dl::DisplayList> m_seiten;
};

// The analysis of the document's last run as pictures: PNG and SVG of the
// plot page, PDF of every page. The format follows the extension.
bool PulsanalyseExportieren(const CKorvelinDoc& doc, const std::string& pfad, std::string& fehler);
