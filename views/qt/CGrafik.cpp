#include "views/qt/CGrafik.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "core/CKorvelinDoc.h"
#include "platform/qt/DisplayListPainter.h"
#include "views/qt/Druckausgabe.h"

CGrafik::CGrafik(CKorvelinDoc& doc, QWidget* parent)
    : MetrischeScrollAnsicht(parent)
    , m_doc(doc)
{
    m_doc.AddView(this);
    druckDialog = [this](QPrinter& printer) {
        QPrintDialog dlg(&printer, this);
        dlg.setMinMax(1, 1);
        return dlg.exec() == QDialog::Accepted;
    };
}

CGrafik::~CGrafik()
{
    m_doc.RemoveView(this);
}

void CGrafik::ScrollGroesseSetzen()
{
    // 250 mm x 220 mm, wider when the magnified frame needs it so that its
    // right axis stays within reach.
    const dl::Size noetig = GrafikFlaeche(m_seite);
    SetScrollSizes({ std::max(2500, noetig.cx), std::max(2200, noetig.cy) }, { 50, 44 });
}

void CGrafik::OnInitialUpdate()
{
    m_seite.m_bHochformat = 1;
    m_seite.m_bPrint = 0;
    ScrollGroesseSetzen();
    m_bBerechnet = 0;
    viewport()->update();
}

void CGrafik::OnUpdate()
{
    viewport()->update();
}

void CGrafik::OnCompute()
{
    m_bBerechnet = 1;
    m_seite.OnGraf(m_doc);
    m_doc.m_bNeueWerte = 0;
}

void CGrafik::Zeichnen(QPainter& painter, QPointF topLeft, dl::Size flaeche)
{
    if (m_doc.m_bNeueWerte == 1)
        OnCompute();
    if (m_bBerechnet != 1)
        return;
    const QtTextMeasure mass(painter.device());
    const dl::DisplayList liste = m_seite.draw(m_doc, m_doc.GetPathName(), mass, flaeche);
    DisplayListPainter::Paint(painter, liste, topLeft);
    // A shortened title is shown whole as the tool tip (on screen only).
    if (m_seite.m_bPrint == 0)
        setToolTip(m_seite.m_bTitelGekuerzt ? QString::fromStdString(m_doc.m_strTitel) : QString());
}

void CGrafik::OnDraw(QPainter& painter, QPointF topLeft, QRect)
{
    Zeichnen(painter, topLeft, ScrollGroesse());
}

dl::DisplayList CGrafik::BildschirmListe()
{
    if (m_doc.m_bNeueWerte == 1)
        OnCompute();
    if (m_bBerechnet != 1)
        return {};
    const QtTextMeasure mass(viewport());
    return m_seite.draw(m_doc, m_doc.GetPathName(), mass, ScrollGroesse());
}

void CGrafik::OnGrafiklupe()
{
    m_seite.m_bGrafiklupe = m_seite.m_bGrafiklupe == 0 ? 1 : 0;
    OnCompute();
    ScrollGroesseSetzen();
    viewport()->update();
    emit GrafiklupeGeaendert(m_seite.m_bGrafiklupe == 1);
}

bool CGrafik::OnUpdateGrafiklupe()
{
    if (m_seite.m_bGrafiklupe == 1)
        return true;
    m_seite.m_bGrafiklupe = 0;
    return false;
}

bool CGrafik::OnPreparePrinting(QPrinter& printer)
{
    m_seite.m_bPrint = 1;
    const bool ok = druckDialog ? druckDialog(printer) : true;
    if (!ok)
        m_seite.m_bPrint = 0;
    return ok;
}

void CGrafik::OnPrint(QPainter& painter, QPagedPaintDevice& geraet)
{
    m_rectDruck = Druckbereich(geraet);
    m_seite.m_bHochformat = m_rectDruck.height() > m_rectDruck.width() ? 1 : 0;
    m_seite.worldtrans(m_doc);
    Zeichnen(painter, {}, { m_rectDruck.width(), m_rectDruck.height() });
}

void CGrafik::OnEndPrinting()
{
    m_seite.m_bHochformat = 1;
    m_seite.m_bPrint = 0;
    m_seite.worldtrans(m_doc);
    viewport()->update();
}

bool CGrafik::Drucken(QPagedPaintDevice& geraet)
{
    m_seite.m_bPrint = 1;
    QPainter p;
    const bool ok = p.begin(&geraet);
    if (ok) {
        OnPrint(p, geraet);
        p.end();
    }
    OnEndPrinting();
    return ok;
}

void CGrafik::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!OnPreparePrinting(printer))
        return;
    QPainter p;
    if (p.begin(&printer)) {
        OnPrint(p, printer);
        p.end();
    }
    OnEndPrinting();
}

void CGrafik::OnFilePrintDirect()
{
    QPrinter printer(QPrinter::HighResolution);
    Drucken(printer);
}

void CGrafik::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    m_seite.m_bPrint = 1;
    QPrintPreviewDialog dlg(&printer, this);
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* pr) {
        QPainter p;
        if (p.begin(pr)) {
            OnPrint(p, *pr);
            p.end();
        }
    });
    dlg.exec();
    OnEndPrinting();
}
