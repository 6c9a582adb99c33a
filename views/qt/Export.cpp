#include "views/qt/Export.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QSvgGenerator>
#include <cmath>

#include "core/CKorvelinDoc.h"
#include "platform/Fehlertext.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"
#include "platform/qt/DisplayListPainter.h"
#include "views/BerichtPdf.h"
#include "views/GrafikSeite.h"
#include "views/qt/Druckausgabe.h"
#include "views/qt/SeitenAnsicht.h"

namespace {

// A4, 5 mm all round: room for the printed graph's frame and labels.
void SeiteEinrichten(QPdfWriter& w, const std::string& titel)
{
    w.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
    w.setResolution(600);
    w.setCreator(QStringLiteral("Korvelin"));
    w.setTitle(QString::fromStdString(titel));
}

std::string NichtSchreibbar(const std::string& pfad, const std::string& grund)
{
    return Format("Die Datei \"%s\" kann nicht geschrieben werden: %s", pfad.c_str(), grund.c_str());
}

// The bytes of a page made in memory go to the file in one safe write: a
// failure is the system's, said in German, and the old file stays.
bool Schreiben(const std::string& pfad, const QByteArray& bytes, std::string& fehler)
{
    if (const int err
        = SafeWrite(pfad, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
        fehler = NichtSchreibbar(pfad, Fehlertext(err));
        return false;
    }
    return true;
}

} // namespace

bool GrafikExportieren(const CKorvelinDoc& doc, const std::string& pfad, std::string& fehler)
{
    const Bildformat format = BildformatVon(pfad, fehler);
    if (format == Bildformat::Keins)
        return false;

    // A page of the graph is small: it is made in memory and written at once.
    GrafikSeite seite;
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);

    if (format == Bildformat::Png) {
        seite.OnGraf(doc);
        const GrafikBildErgebnis bild = GrafikBild(seite, doc, doc.GetPathName());
        if (!bild.bild.save(&puffer, "PNG")) {
            fehler = NichtSchreibbar(pfad, "das PNG-Bild kann nicht erzeugt werden");
            return false;
        }
        return Schreiben(pfad, bytes, fehler);
    }

    if (format == Bildformat::Svg) {
        seite.OnGraf(doc);
        constexpr double dpi = 96;
        const double s = dpi / 254.0;
        const dl::Size flaeche = GrafikFlaeche(seite);
        const QSize px(
            static_cast<int>(std::ceil(flaeche.cx * s)), static_cast<int>(std::ceil(flaeche.cy * s)));
        QSvgGenerator svg;
        svg.setOutputDevice(&puffer);
        svg.setResolution(static_cast<int>(dpi));
        svg.setSize(px);
        svg.setViewBox(QRect(QPoint(0, 0), px));
        svg.setTitle(QString::fromStdString(doc.m_strTitel));
        QPainter p;
        if (!p.begin(&svg)) {
            fehler = NichtSchreibbar(pfad, "die SVG-Grafik kann nicht erzeugt werden");
            return false;
        }
        p.fillRect(QRect(QPoint(0, 0), px), Qt::white);
        const QtTextMeasure mass(&svg, s, s);
        DisplayListPainter::Paint(p, seite.draw(doc, doc.GetPathName(), mass, flaeche), s, s, {});
        p.end();
        return Schreiben(pfad, bytes, fehler);
    }

    // PDF: the printed page, in the page's orientation.
    {
        QPdfWriter pdf(&puffer);
        SeiteEinrichten(pdf, doc.m_strTitel);
        const QRect bereich = Druckbereich(pdf);
        seite.m_bPrint = 1;
        seite.m_bHochformat = bereich.height() > bereich.width() ? 1 : 0;
        seite.OnGraf(doc);
        QPainter p;
        if (!p.begin(&pdf)) {
            fehler = NichtSchreibbar(pfad, "das PDF-Dokument kann nicht erzeugt werden");
            return false;
        }
        const QtTextMeasure mass(&pdf);
        DisplayListPainter::Paint(
            p, seite.draw(doc, doc.GetPathName(), mass, { bereich.width(), bereich.height() }));
        p.end();
    }
    return Schreiben(pfad, bytes, fehler);
}

bool BerichtPdfExportieren(const CKorvelinDoc& doc, const std::string& pfad, std::string& fehler,
    const std::function<void(int, int)>& fortschritt)
{
    // The report may have hundreds of thousands of pages: they go to the
    // file as they are made, through the writer of its own, which needs no
    // text layout.
    SafeWriter aus;
    if (const int err = aus.Open(pfad)) {
        fehler = NichtSchreibbar(pfad, Fehlertext(err));
        return false;
    }
    const int err = BerichtPdfSchreiben(
        doc.m_arrErgebnis, doc.GetPathName(), doc.GetTitle(),
        [&aus](std::string_view teil) { return aus.Write(teil); }, fortschritt);
    if (const int fertig = err ? err : aus.Commit()) {
        aus.Cancel();
        fehler = NichtSchreibbar(pfad, Fehlertext(fertig));
        return false;
    }
    return true;
}
