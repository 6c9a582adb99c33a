#include "views/qt/SeitenAnsicht.h"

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
#include "platform/Fehlertext.h"
#include "platform/Format.h"
#include "platform/SafeWrite.h"
#include "platform/qt/DisplayListPainter.h"

namespace {

constexpr int kAbstand = 50; // between the pages on the screen, 0.1 mm

// Paints the pages on a paged device, each scaled to fit its page.
bool SeitenDrucken(const std::vector<dl::DisplayList>& seiten, QPagedPaintDevice& geraet)
{
    QPainter p;
    if (!p.begin(&geraet))
        return false;
    const double sx = DisplayListPainter::PixelsPerUnitX(geraet);
    const double sy = DisplayListPainter::PixelsPerUnitY(geraet);
    const double s
        = std::min({ sx, sy, geraet.width() / double(kA4Seite.cx), geraet.height() / double(kA4Seite.cy) });
    for (size_t i = 0; i < seiten.size(); ++i) {
        if (i > 0)
            geraet.newPage();
        DisplayListPainter::Paint(p, seiten[i], s, s, {});
    }
    p.end();
    return true;
}

// The file's extension in lower case.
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

// The picture of one page at 96 dpi into puffer.
bool BildMalen(const dl::DisplayList& seite, Bildformat format, const std::string& titel, QBuffer& puffer)
{
    const double s = 96 / 254.0;
    const QSize px(
        static_cast<int>(std::ceil(kA4Seite.cx * s)), static_cast<int>(std::ceil(kA4Seite.cy * s)));
    if (format == Bildformat::Png) {
        QImage bild(px, QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter p(&bild);
        DisplayListPainter::Paint(p, seite, s, s, {});
        p.end();
        return bild.save(&puffer, "PNG");
    }
    QSvgGenerator svg;
    svg.setOutputDevice(&puffer);
    svg.setResolution(96);
    svg.setSize(px);
    svg.setViewBox(QRect(QPoint(0, 0), px));
    svg.setTitle(QString::fromStdString(titel));
    QPainter p;
    if (!p.begin(&svg))
        return false;
    p.fillRect(QRect(QPoint(0, 0), px), Qt::white);
    DisplayListPainter::Paint(p, seite, s, s, {});
    p.end();
    return true;
}

} // namespace

SeitenAnsicht::SeitenAnsicht(CKorvelinDoc& doc, QWidget* parent)
    : MetrischeScrollAnsicht(parent)
    , m_doc(doc)
{
    m_doc.AddView(this);
    druckDialog = [this](QPrinter& printer) {
        QPrintDialog dlg(&printer, this);
        return dlg.exec() == QDialog::Accepted;
    };
}

SeitenAnsicht::~SeitenAnsicht()
{
    m_doc.RemoveView(this);
}

bool SeitenAnsicht::HatLauf(const CKorvelinDoc& doc)
{
    return doc.m_MaxWerte > 0;
}

void SeitenAnsicht::OnInitialUpdate()
{
    m_veraltet = true;
    SetScrollSizes(kA4Seite, { 50, 50 });
    viewport()->update();
}

void SeitenAnsicht::OnUpdate()
{
    m_veraltet = true;
    viewport()->update();
}

void SeitenAnsicht::Neu()
{
    m_veraltet = true;
    viewport()->update();
}

void SeitenAnsicht::SetLeiste(QWidget* leiste)
{
    m_leiste = leiste;
    leiste->setParent(this);
    setViewportMargins(0, leiste->sizeHint().height(), 0, 0);
    LeisteLegen();
    leiste->show();
}

void SeitenAnsicht::LeisteLegen()
{
    if (!m_leiste)
        return;
    const QRect innen = contentsRect();
    m_leiste->setGeometry(innen.left(), innen.top(), innen.width(), m_leiste->sizeHint().height());
}

void SeitenAnsicht::resizeEvent(QResizeEvent* event)
{
    MetrischeScrollAnsicht::resizeEvent(event);
    LeisteLegen();
}

void SeitenAnsicht::Aktualisieren()
{
    if (!m_veraltet)
        return;
    m_veraltet = false;
    m_seiten.clear();
    Vergessen();
    if (HatLauf(m_doc)) {
        Berechnen();
        const QtTextMeasure mass(viewport());
        m_seiten = Seiten(mass);
    }
    if (m_seiten.empty())
        m_seiten = Leerseiten();
    const int n = std::max<int>(1, static_cast<int>(m_seiten.size()));
    SetScrollSizes({ kA4Seite.cx, n * kA4Seite.cy + (n - 1) * kAbstand }, { 50, 50 });
}

void SeitenAnsicht::OnDraw(QPainter& painter, QPointF topLeft, QRect)
{
    Aktualisieren();
    const double sx = PixelProEinheitX(), sy = PixelProEinheitY();
    for (size_t i = 0; i < m_seiten.size(); ++i) {
        const QPointF oben = topLeft + QPointF(0, double(i) * (kA4Seite.cy + kAbstand) * sy);
        if (i > 0) {
            painter.setPen(Qt::gray);
            painter.drawLine(
                oben - QPointF(0, kAbstand * sy / 2), oben + QPointF(kA4Seite.cx * sx, -kAbstand * sy / 2));
        }
        DisplayListPainter::Paint(painter, m_seiten[i], sx, sy, oben);
    }
}

bool SeitenAnsicht::OnPreparePrinting(QPrinter& printer)
{
    return druckDialog ? druckDialog(printer) : true;
}

bool SeitenAnsicht::Drucken(QPagedPaintDevice& geraet)
{
    Aktualisieren();
    // The pages were measured for the screen; the printer measures its own.
    const QtTextMeasure mass(&geraet);
    const std::vector<dl::DisplayList> seiten = Seiten(mass);
    return !seiten.empty() && SeitenDrucken(seiten, geraet);
}

Bildformat BildformatVon(const std::string& pfad, std::string& fehler)
{
    const std::string endung = Endung(pfad);
    if (endung == "png")
        return Bildformat::Png;
    if (endung == "svg")
        return Bildformat::Svg;
    if (endung == "pdf")
        return Bildformat::Pdf;
    fehler = Format("Unbekanntes Format der Datei \"%s\" (.png, .svg oder .pdf)", pfad.c_str());
    return Bildformat::Keins;
}

bool SeitenSchreiben(const std::string& pfad, Bildformat format, const std::string& titel,
    const std::function<dl::DisplayList()>& bild,
    const std::function<std::vector<dl::DisplayList>(const dl::TextMeasure&)>& seiten, std::string& fehler)
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bool ok = false;
    if (format == Bildformat::Pdf) {
        QPdfWriter pdf(&puffer);
        pdf.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("Korvelin"));
        pdf.setTitle(QString::fromStdString(titel));
        const QtTextMeasure mass(&pdf);
        ok = SeitenDrucken(seiten(mass), pdf);
    } else if (format != Bildformat::Keins) {
        ok = BildMalen(bild(), format, titel, puffer);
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
