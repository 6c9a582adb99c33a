#include "views/qt/CKorvelinView.h"

#include <QMetaObject>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>

#include "core/CKorvelinDoc.h"
#include "platform/qt/DisplayListPainter.h"
#include "views/Berichtsseiten.h"
#include "views/qt/Druckausgabe.h"

CKorvelinView::CKorvelinView(CKorvelinDoc& doc, QWidget* parent)
    : MetrischeScrollAnsicht(parent)
    , m_doc(doc)
{
    m_doc.AddView(this);
    druckDialog = [this](QPrinter& printer, int seiten) {
        QPrintDialog dlg(&printer, this);
        dlg.setMinMax(1, seiten);
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
        return dlg.exec() == QDialog::Accepted;
    };
}

CKorvelinView::~CKorvelinView()
{
    m_doc.RemoveView(this);
}

void CKorvelinView::GroesseAnpassen()
{
    const QtTextMeasure mass(viewport());
    m_nZeilenBekannt = m_doc.m_arrErgebnis.size();
    // Line step: a fiftieth of the smallest page.
    SetScrollSizes(Berichtsseiten::BildschirmGroesse(m_doc.m_arrErgebnis, mass), { 90, 220 });
}

void CKorvelinView::OnInitialUpdate()
{
    GroesseAnpassen();
}

void CKorvelinView::OnUpdate()
{
    GroesseAnpassen();
    viewport()->update();
}

dl::DisplayList CKorvelinView::BildschirmListe() const
{
    const QtTextMeasure mass(viewport());
    const double sy = PixelProEinheitY();
    const long long oben = static_cast<long long>(ScrollPosition().y() / sy);
    const long long unten = static_cast<long long>((ScrollPosition().y() + viewport()->height()) / sy) + 1;
    return Berichtsseiten::Bildschirm(m_doc.m_arrErgebnis, mass, oben, unten);
}

void CKorvelinView::OnDraw(QPainter& painter, QPointF topLeft, QRect sichtbar)
{
    const QtTextMeasure mass(painter.device());
    const dl::DisplayList liste = Berichtsseiten::Bildschirm(m_doc.m_arrErgebnis, mass, sichtbar.top(),
        static_cast<long long>(sichtbar.top()) + sichtbar.height());
    DisplayListPainter::Paint(painter, liste, topLeft);
    // A report changed without a notice still gets a page that holds it.
    if (m_doc.m_arrErgebnis.size() != m_nZeilenBekannt)
        QMetaObject::invokeMethod(
            this, [this] { GroesseAnpassen(); }, Qt::QueuedConnection);
}

bool CKorvelinView::OnPreparePrinting(QPrinter& printer)
{
    // First estimate, before the page's orientation is settled.
    m_nSeitenzahl = Berichtsseiten::Seitenzahl(m_doc.m_arrErgebnis.size(), 59);
    return druckDialog ? druckDialog(printer, m_nSeitenzahl) : true;
}

void CKorvelinView::OnPrint(QPainter& painter, QPagedPaintDevice& geraet, int seite)
{
    m_rectDruck = Druckbereich(geraet);
    const int L = Berichtsseiten::ZeilenProSeite(m_rectDruck.width(), m_rectDruck.height());
    m_nSeitenzahl = Berichtsseiten::Seitenzahl(m_doc.m_arrErgebnis.size(), L);
    m_nSeite = seite;
    BerichtSeiteDrucken(painter, m_doc.m_arrErgebnis, m_doc.GetPathName(), m_nSeite, L, m_rectDruck);
}

int CKorvelinView::Drucken(QPagedPaintDevice& geraet, int von, int bis)
{
    // The page count is settled here, from the page's orientation, so that
    // a page wider than tall gets all its pages.
    const QRect bereich = Druckbereich(geraet);
    const int L = Berichtsseiten::ZeilenProSeite(bereich.width(), bereich.height());
    m_nSeitenzahl = Berichtsseiten::Seitenzahl(m_doc.m_arrErgebnis.size(), L);
    return SeitenDrucken(geraet, m_nSeitenzahl, von, bis, [&](QPainter& p, int s) { OnPrint(p, geraet, s); });
}

void CKorvelinView::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!OnPreparePrinting(printer))
        return;
    const bool bereich = printer.printRange() == QPrinter::PageRange;
    Drucken(printer, bereich ? printer.fromPage() : 0, bereich ? printer.toPage() : 0);
}

void CKorvelinView::OnFilePrintDirect()
{
    QPrinter printer(QPrinter::HighResolution);
    m_nSeitenzahl = Berichtsseiten::Seitenzahl(m_doc.m_arrErgebnis.size(), 59);
    Drucken(printer);
}

void CKorvelinView::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    m_nSeitenzahl = Berichtsseiten::Seitenzahl(m_doc.m_arrErgebnis.size(), 59);
    QPrintPreviewDialog dlg(&printer, this);
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { Drucken(*p); });
    dlg.exec();
}
