#pragma once
// The view "Diagnose": the log-log plot of |dp| and its Bourdet derivative
// for the measured pressures and the model. Made from the document's last
// run when the view is painted after new results; before a run there is
// nothing to show.
#include <QPagedPaintDevice>
#include <functional>
#include <memory>

#include "messdaten/Diagnose.h"
#include "platform/Document.h"
#include "views/qt/MetrischeScrollAnsicht.h"

class CKorvelinDoc;
class QPrinter;

class CDiagnose : public MetrischeScrollAnsicht, public DocumentView {
    Q_OBJECT
public:
    explicit CDiagnose(CKorvelinDoc& doc, QWidget* parent = nullptr);
    ~CDiagnose() override;

    void OnInitialUpdate();
    // DocumentView: the diagnostic is made again on the next paint.
    void OnUpdate() override;

    // Whether the document holds the results of a run.
    static bool HatLauf(const CKorvelinDoc& doc);
    // The diagnostic of the last run (made now if out of date); null before
    // a run.
    const Diagnose* Ergebnis();

    // The page on the device, scaled into its page rectangle.
    bool Drucken(QPagedPaintDevice& geraet);
    bool OnPreparePrinting(QPrinter& printer);
    std::function<bool(QPrinter&)> druckDialog;

protected:
    void OnDraw(QPainter& painter, QPointF topLeft, QRect sichtbar) override;

private:
    void Aktualisieren();

    CKorvelinDoc& m_doc;
    bool m_veraltet = true;
    std::unique_ptr<Diagnose> m_ergebnis;
};

// The diagnostic as a picture: PNG and SVG at 96 dpi, PDF as the A4 page.
// The format follows the extension; the file is replaced only when all was
// written.
bool DiagnoseExportieren(
    const Diagnose& d, const std::string& titel, const std::string& pfad, std::string& fehler);
