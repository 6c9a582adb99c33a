#include "views/qt/Export.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QString>
#include <QSvgGenerator>
#include <cmath>

#include "core/CKorvelinDoc.h"
#include "platform/Format.h"
#include "platform/qt/DisplayListPainter.h"
#include "views/GrafikSeite.h"
#include "views/qt/Druckausgabe.h"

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

std::string NichtSchreibbar(const std::string& pfad, const QString& grund)
{
    return Format(
        "Die Datei \"%s\" kann nicht geschrieben werden: %s", pfad.c_str(), grund.toStdString().c_str());
}

bool Abschliessen(QSaveFile& datei, const std::string& pfad, std::string& fehler)
{
    if (!datei.commit()) {
        fehler = NichtSchreibbar(pfad, datei.errorString());
        return false;
    }
    return true;
}

bool Oeffnen(QSaveFile& datei, const std::string& pfad, std::string& fehler)
{
    if (!datei.open(QIODevice::WriteOnly)) {
        fehler = NichtSchreibbar(pfad, datei.errorString());
        return false;
    }
    return true;
}

} // namespace

bool GrafikExportieren(const CKorvelinDoc& doc, const std::string& pfad, std::string& fehler)
{
    const QString datei = QString::fromStdString(pfad);
    const QString endung = QFileInfo(datei).suffix().toLower();
    if (endung != "png" && endung != "svg" && endung != "pdf") {
        fehler = Format("Unbekanntes Format der Datei \"%s\" (.png, .svg oder .pdf)", pfad.c_str());
        return false;
    }

    GrafikSeite seite;
    QSaveFile aus(datei);
    if (!Oeffnen(aus, pfad, fehler))
        return false;

    if (endung == "png") {
        seite.OnGraf(doc);
        const GrafikBildErgebnis bild = GrafikBild(seite, doc, doc.GetPathName());
        if (!bild.bild.save(&aus, "PNG")) {
            aus.cancelWriting();
            fehler = NichtSchreibbar(pfad, QStringLiteral("PNG"));
            return false;
        }
        return Abschliessen(aus, pfad, fehler);
    }

    if (endung == "svg") {
        seite.OnGraf(doc);
        constexpr double dpi = 96;
        const double s = dpi / 254.0;
        const dl::Size flaeche = GrafikFlaeche(seite);
        const QSize px(
            static_cast<int>(std::ceil(flaeche.cx * s)), static_cast<int>(std::ceil(flaeche.cy * s)));
        QSvgGenerator svg;
        svg.setOutputDevice(&aus);
        svg.setResolution(static_cast<int>(dpi));
        svg.setSize(px);
        svg.setViewBox(QRect(QPoint(0, 0), px));
        svg.setTitle(QString::fromStdString(doc.m_strTitel));
        QPainter p;
        if (!p.begin(&svg)) {
            aus.cancelWriting();
            fehler = NichtSchreibbar(pfad, QStringLiteral("SVG"));
            return false;
        }
        p.fillRect(QRect(QPoint(0, 0), px), Qt::white);
        const QtTextMeasure mass(&svg, s, s);
        DisplayListPainter::Paint(p, seite.draw(doc, doc.GetPathName(), mass, flaeche), s, s, {});
        p.end();
        return Abschliessen(aus, pfad, fehler);
    }

    // PDF: the printed page, in the page's orientation.
    QPdfWriter pdf(&aus);
    SeiteEinrichten(pdf, doc.m_strTitel);
    const QRect bereich = Druckbereich(pdf);
    seite.m_bPrint = 1;
    seite.m_bHochformat = bereich.height() > bereich.width() ? 1 : 0;
    seite.OnGraf(doc);
    QPainter p;
    if (!p.begin(&pdf)) {
        aus.cancelWriting();
        fehler = NichtSchreibbar(pfad, QStringLiteral("PDF"));
        return false;
    }
    const QtTextMeasure mass(&pdf);
    DisplayListPainter::Paint(
        p, seite.draw(doc, doc.GetPathName(), mass, { bereich.width(), bereich.height() }));
    p.end();
    return Abschliessen(aus, pfad, fehler);
}

bool BerichtPdfExportieren(const CKorvelinDoc& doc, const std::string& pfad, std::string& fehler)
{
    QSaveFile aus(QString::fromStdString(pfad));
    if (!Oeffnen(aus, pfad, fehler))
        return false;
    {
        QPdfWriter pdf(&aus);
        SeiteEinrichten(pdf, doc.GetTitle());
        if (BerichtDrucken(pdf, doc.m_arrErgebnis, doc.GetPathName()) < 1) {
            aus.cancelWriting();
            fehler = NichtSchreibbar(pfad, QStringLiteral("PDF"));
            return false;
        }
    }
    return Abschliessen(aus, pfad, fehler);
}
