#pragma once
// The graph view: pressure, measured pressures and the rates of the first two
// pulse wells over time, rescaled when the document reports new results
// (m_bNeueWerte), with a magnifier and one-page printing.
//
// Usage:
//   auto* grafik = new CGrafik(doc, frame);  // observes doc through DocumentView
//   grafik->OnInitialUpdate();               // after creation and after a file was opened:
//                                            // shows nothing until the next results
//   grafik->OnGrafiklupe();                  // magnifier command (ID_GRAFIK_LUPE), a toggle
//   action->setChecked(grafik->OnUpdateGrafiklupe()); // its checked state (always enabled
//                                            // while the graph is shown); also signalled:
//   connect(grafik, &CGrafik::GrafiklupeGeaendert, action, &QAction::setChecked);
//   grafik->OnFilePrint();        // print dialog, then one page (ID_FILE_PRINT)
//   grafik->OnFilePrintDirect();  // default printer, no dialog  (ID_FILE_PRINT_DIRECT)
//   grafik->OnFilePrintPreview(); // print preview               (ID_FILE_PRINT_PREVIEW)
//   grafik->Drucken(printerOrPdfWriter); // one page, no dialog at all
//   connect(grafik, &MetrischeScrollAnsicht::KontextmenuVerlangt, ...); // context menu
#include <QRect>
#include <functional>

#include "platform/Document.h"
#include "views/GrafikSeite.h"
#include "views/qt/MetrischeScrollAnsicht.h"

class CKorvelinDoc;
class QPagedPaintDevice;
class QPrinter;

class CGrafik : public MetrischeScrollAnsicht, public DocumentView {
    Q_OBJECT
public:
    explicit CGrafik(CKorvelinDoc& doc, QWidget* parent = nullptr);
    ~CGrafik() override;

    CKorvelinDoc& GetDocument() const { return m_doc; }

    // Screen flags, scroll sizes; the view shows nothing until it has scaled.
    void OnInitialUpdate();
    // DocumentView: repaint; new results are taken on the next paint.
    void OnUpdate() override;
    // Rescales the document's results and takes them (m_bNeueWerte = 0).
    void OnCompute();

    // --- magnifier ---
    void OnGrafiklupe();
    // Command update while the graph is shown: enabled, checked while on.
    bool OnUpdateGrafiklupe();
    bool IstGrafiklupeAn() const { return m_seite.m_bGrafiklupe == 1; }

    // --- printing (always one page) ---
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    // One page on the device without any dialog, then back to the screen.
    bool Drucken(QPagedPaintDevice& geraet);

    // Page count 1, print mode on, the print dialog; off again on cancel.
    bool OnPreparePrinting(QPrinter& printer);
    // The page: frame for its orientation, then the drawing.
    void OnPrint(QPainter& painter, QPagedPaintDevice& geraet);
    // Screen mode and frame size again; repaint.
    void OnEndPrinting();

    // The print dialog; tests replace it so that nothing waits on a window.
    std::function<bool(QPrinter&)> druckDialog;

    int m_bBerechnet = 0;
    QRect m_rectDruck;
    const GrafikSeite& Seite() const { return m_seite; }

    // The screen page as it is drawn now (empty list when not scaled).
    dl::DisplayList BildschirmListe();

signals:
    void GrafiklupeGeaendert(bool an);

protected:
    void OnDraw(QPainter& painter, QPointF topLeft, QRect sichtbar) override;

private:
    // Draws on any surface: rescales when new results are there.
    void Zeichnen(QPainter& painter, QPointF topLeft, dl::Size flaeche);
    void ScrollGroesseSetzen();

    CKorvelinDoc& m_doc;
    GrafikSeite m_seite;
};
