#include "messdaten/qt/CDiagnose.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/CKorvelinDoc.h"
#include "messdaten/DiagnoseSeite.h"
#include "platform/Fehlertext.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"
#include "platform/qt/DisplayListPainter.h"

namespace {

bool SeiteDrucken(const dl::DisplayList& seite, QPagedPaintDevice& geraet)
{
    QPainter p;
    if (!p.begin(&geraet))
        return false;
    const double sx = DisplayListPainter::PixelsPerUnitX(geraet);
    const double sy = DisplayListPainter::PixelsPerUnitY(geraet);
    const double s = std::min({ sx, sy, geraet.width() / double(diagnose::kSeitenBreite),
        geraet.height() / double(diagnose::kSeitenHoehe) });
    DisplayListPainter::Paint(p, seite, s, s, {});
    p.end();
    return true;
}

std::string Endung(const std::string& pfad)
{
    const auto punkt = pfad.find_last_of('.');
    const auto slash = pfad.find_last_of('/');
    if (punkt == std::string::npos || (slash != std::string::npos && slash > punkt))
        return {};
    std::string e = pfad.substr(punkt + 1);
    for (char& c : e)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

} // namespace

CDiagnose::CDiagnose(CKorvelinDoc& doc, QWidget* parent)
    : MetrischeScrollAnsicht(parent)
    , m_doc(doc)
{
    m_doc.AddView(this);
    druckDialog = [this](QPrinter& printer) {
        QPrintDialog dlg(&printer, this);
        return dlg.exec() == QDialog::Accepted;
    };
}

CDiagnose::~CDiagnose()
{
    m_doc.RemoveView(this);
}

bool CDiagnose::HatLauf(const CKorvelinDoc& doc)
{
    return doc.m_MaxWerte > 0;
}

void CDiagnose::OnInitialUpdate()
{
    m_veraltet = true;
    SetScrollSizes({ diagnose::kSeitenBreite, diagnose::kSeitenHoehe }, { 50, 50 });
    viewport()->update();
}

void CDiagnose::OnUpdate()
{
    m_veraltet = true;
    viewport()->update();
}

void CDiagnose::Aktualisieren()
{
    if (!m_veraltet)
        return;
    m_veraltet = false;
    m_ergebnis.reset();
    if (HatLauf(m_doc))
        m_ergebnis = std::make_unique<Diagnose>(DiagnoseAusRecord(m_doc));
}

const Diagnose* CDiagnose::Ergebnis()
{
    Aktualisieren();
    return m_ergebnis.get();
}

void CDiagnose::OnDraw(QPainter& painter, QPointF topLeft, QRect)
{
    Aktualisieren();
    Diagnose leer;
    leer.grund = "Die Diagnose zeigt sich nach dem ersten Lauf.";
    DisplayListPainter::Paint(painter, diagnose::Seite(m_ergebnis ? *m_ergebnis : leer, m_doc.m_strTitel),
        PixelProEinheitX(), PixelProEinheitY(), topLeft);
}

bool CDiagnose::OnPreparePrinting(QPrinter& printer)
{
    return druckDialog ? druckDialog(printer) : true;
}

bool CDiagnose::Drucken(QPagedPaintDevice& geraet)
{
    Aktualisieren();
    if (!m_ergebnis)
        return false;
    return SeiteDrucken(diagnose::Seite(*m_ergebnis, m_doc.m_strTitel), geraet);
}

bool DiagnoseExportieren(
    const Diagnose& d, const std::string& titel, const std::string& pfad, std::string& fehler)
{
    const std::string endung = Endung(pfad);
    if (endung != "png" && endung != "svg" && endung != "pdf") {
        fehler = Format("Unbekanntes Format der Datei \"%s\" (.png, .svg oder .pdf)", pfad.c_str());
        return false;
    }
    const dl::DisplayList seite = diagnose::Seite(d, titel);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bool ok = false;
    if (endung == "pdf") {
        QPdfWriter pdf(&puffer);
        pdf.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("Korvelin"));
        pdf.setTitle(QString::fromStdString(titel));
        ok = SeiteDrucken(seite, pdf);
    } else {
        const double s = 96 / 254.0;
        const QSize px(static_cast<int>(std::ceil(diagnose::kSeitenBreite * s)),
            static_cast<int>(std::ceil(diagnose::kSeitenHoehe * s)));
        if (endung == "png") {
            QImage bild(px, QImage::Format_RGB32);
            bild.fill(Qt::white);
            QPainter p(&bild);
            DisplayListPainter::Paint(p, seite, s, s, {});
            p.end();
            ok = bild.save(&puffer, "PNG");
        } else {
            QSvgGenerator svg;
            svg.setOutputDevice(&puffer);
            svg.setResolution(96);
            svg.setSize(px);
            svg.setViewBox(QRect(QPoint(0, 0), px));
            svg.setTitle(QString::fromStdString(titel));
            QPainter p;
            if (p.begin(&svg)) {
                p.fillRect(QRect(QPoint(0, 0), px), Qt::white);
                DisplayListPainter::Paint(p, seite, s, s, {});
                p.end();
                ok = true;
            }
        }
    }
    if (!ok) {
        fehler = Format("Die Datei \"%s\" kann nicht geschrieben werden: das Bild kann nicht erzeugt werden",
            pfad.c_str());
        return false;
    }
    if (const int err
        = SafeWrite(pfad, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
        fehler = Format(
            "Die Datei \"%s\" kann nicht geschrieben werden: %s", pfad.c_str(), Fehlertext(err).c_str());
        return false;
    }
    return true;
}
