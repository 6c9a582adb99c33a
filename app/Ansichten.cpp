#include "app/Ansichten.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include "analysis/qt/CPulsanalyse.h"
#include "diagnose/qt/CDiagnose.h"
#include "views/qt/CGrafik.h"
#include "views/qt/CKorvelinView.h"
#include "views/qt/SeitenAnsicht.h"

namespace Ansichten {

QWidget* Erstellen(
    Art art, CKorvelinDoc& doc, QWidget* parent, const std::function<void(const QPoint&)>& kontextmenue)
{
    // Held by the common base, because the context-menu signal is connected through it for all
    // kinds.
    MetrischeScrollAnsicht* ansicht = nullptr;
    if (art == Art::Text)
        ansicht = new CKorvelinView(doc, parent);
    else if (art == Art::Pulsanalyse)
        ansicht = new CPulsanalyse(doc, parent);
    else if (art == Art::Diagnose)
        ansicht = new CDiagnose(doc, parent);
    else
        ansicht = new CGrafik(doc, parent);
    // An empty function would throw when called, so it is not connected. The lambda keeps its own
    // copy, since the parameter is only a reference, and the connection ends with the view.
    if (kontextmenue)
        QObject::connect(ansicht, &MetrischeScrollAnsicht::KontextmenuVerlangt, ansicht,
            [kontextmenue](QPoint global) { kontextmenue(global); });
    return ansicht;
}

bool IstText(const QWidget* ansicht)
{
    return qobject_cast<const CKorvelinView*>(ansicht) != nullptr;
}

bool IstGrafik(const QWidget* ansicht)
{
    return qobject_cast<const CGrafik*>(ansicht) != nullptr;
}

bool IstPulsanalyse(const QWidget* ansicht)
{
    return qobject_cast<const CPulsanalyse*>(ansicht) != nullptr;
}

bool PulsanalyseMoeglich(const CKorvelinDoc& doc)
{
    return CPulsanalyse::HatLauf(doc);
}

bool IstDiagnose(const QWidget* ansicht)
{
    return qobject_cast<const CDiagnose*>(ansicht) != nullptr;
}

bool DiagnoseMoeglich(const CKorvelinDoc& doc)
{
    return CDiagnose::HatLauf(doc);
}

void InitialUpdate(QWidget* ansicht)
{
    if (auto* text = qobject_cast<CKorvelinView*>(ansicht))
        text->OnInitialUpdate();
    else if (auto* grafik = qobject_cast<CGrafik*>(ansicht))
        grafik->OnInitialUpdate();
    else if (auto* seiten = qobject_cast<SeitenAnsicht*>(ansicht))
        seiten->OnInitialUpdate();
}

void Drucken(QWidget* ansicht, QPrinter& drucker, bool mitDialog)
{
    // A range chosen for an earlier job does not carry over.
    drucker.setPrintRange(QPrinter::AllPages);
    if (auto* text = qobject_cast<CKorvelinView*>(ansicht)) {
        // Without the dialog no page numbers are passed. With it, pages 2 to 3 arrive as 2 and 3,
        // and a job without a page range as 0 and 0.
        if (!mitDialog) {
            text->Drucken(drucker);
        } else if (text->OnPreparePrinting(drucker)) {
            const bool bereich = drucker.printRange() == QPrinter::PageRange;
            text->Drucken(drucker, bereich ? drucker.fromPage() : 0, bereich ? drucker.toPage() : 0);
        }
    } else if (auto* grafik = qobject_cast<CGrafik*>(ansicht)) {
        // The dialog comes up only if mitDialog is set; when OnPreparePrinting returns false,
        // nothing is printed.
        if (!mitDialog || grafik->OnPreparePrinting(drucker))
            grafik->Drucken(drucker);
    } else if (auto* seiten = qobject_cast<SeitenAnsicht*>(ansicht)) {
        if (!mitDialog || seiten->OnPreparePrinting(drucker))
            seiten->Drucken(drucker);
    }
}

void Seitenansicht(QWidget* ansicht, QPrinter& drucker)
{
    drucker.setPrintRange(QPrinter::AllPages);
    auto* text = qobject_cast<CKorvelinView*>(ansicht);
    auto* grafik = qobject_cast<CGrafik*>(ansicht);
    auto* seiten = qobject_cast<SeitenAnsicht*>(ansicht);
    // From here on one of the three pointers is set, which the last branch of the lambda relies
    // on.
    if (!text && !grafik && !seiten)
        return;
    QPrintPreviewDialog vorschau(&drucker, ansicht);
    vorschau.setWindowTitle(QStringLiteral("Seitenansicht"));
    QObject::connect(
        &vorschau, &QPrintPreviewDialog::paintRequested, ansicht, [text, grafik, seiten](QPrinter* p) {
            if (text)
                text->Drucken(*p);
            else if (grafik)
                grafik->Drucken(*p);
            else
                seiten->Drucken(*p);
        });
    vorschau.exec();
}

void LupeUmschalten(QWidget* ansicht)
{
    if (auto* grafik = qobject_cast<CGrafik*>(ansicht))
        grafik->OnGrafiklupe();
}

bool LupeAn(QWidget* ansicht)
{
    auto* grafik = qobject_cast<CGrafik*>(ansicht);
    return grafik && grafik->OnUpdateGrafiklupe();
}

} // namespace Ansichten
