#pragma once
// The text view: the report of the last run (the document's m_arrErgebnis)
// in a fixed-pitch bold font, printed page by page under the header
// "Dokument:<path>".
//
// Usage:
//   auto* view = new CKorvelinView(doc, frame); // observes doc through DocumentView
//   view->OnInitialUpdate();                    // after creation and after a file was opened
//   doc.UpdateAllViews();                       // repaints it
//   view->OnFilePrint();        // print dialog, then print   (ID_FILE_PRINT)
//   view->OnFilePrintDirect();  // default printer, no dialog (ID_FILE_PRINT_DIRECT)
//   view->OnFilePrintPreview(); // print preview              (ID_FILE_PRINT_PREVIEW)
//   view->Drucken(printerOrPdfWriter);          // no dialog at all: returns the pages printed
//   connect(view, &MetrischeScrollAnsicht::KontextmenuVerlangt, ...); // context menu
#include <QRect>
#include <functional>

#include "platform/Document.h"
#include "views/qt/MetrischeScrollAnsicht.h"

class CKorvelinDoc;
class QPagedPaintDevice;
class QPrinter;

class CKorvelinView : public MetrischeScrollAnsicht, public DocumentView {
    Q_OBJECT
public:
    explicit CKorvelinView(CKorvelinDoc& doc, QWidget* parent = nullptr);
    ~CKorvelinView() override;

    CKorvelinDoc& GetDocument() const { return m_doc; }

    // Sets the scroll sizes: the page is 450 mm x 1100 mm, or larger when the
    // report needs it.
    void OnInitialUpdate();
    // DocumentView: the report may have changed.
    void OnUpdate() override;

    // --- printing ---
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    // Prints pages von..bis (0: all) without any dialog; the lines per page
    // follow the page's orientation. Returns the number of pages printed.
    int Drucken(QPagedPaintDevice& geraet, int von = 0, int bis = 0);

    // Sets the first page count (59 lines a page) and shows the print
    // dialog; false when it was cancelled.
    bool OnPreparePrinting(QPrinter& printer);
    // One page: area, lines per page and page count from the device.
    void OnPrint(QPainter& painter, QPagedPaintDevice& geraet, int seite);

    // The print dialog; tests replace it so that nothing waits on a window.
    // Gets the printer and the estimated page count; true prints.
    std::function<bool(QPrinter&, int)> druckDialog;

    int m_nSeite = 0;
    QRect m_rectDruck;
    int m_nSeitenzahl = 1; // the page count last set

    // What the screen shows now (the visible lines only).
    dl::DisplayList BildschirmListe() const;

protected:
    void OnDraw(QPainter& painter, QPointF topLeft, QRect sichtbar) override;

private:
    void GroesseAnpassen();

    CKorvelinDoc& m_doc;
    size_t m_nZeilenBekannt = static_cast<size_t>(-1);
};
