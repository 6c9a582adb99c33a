#include "analysis/qt/CPulsanalyse.h"

#include <QBuffer>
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

#include "analysis/AnalyseSeite.h"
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
    const double s = std::min({ sx, sy, geraet.width() / double(analyse::kSeitenBreite),
        geraet.height() / double(analyse::kSeitenHoehe) });
    for (size_t i = 0; i < seiten.size(); ++i) {
        if (i > 0)
            geraet.newPage();
        DisplayListPainter::Paint(p, seiten[i], s, s, {});
    }
    p.end();
    return true;
}

analyse::PulsanalyseErgebnis Analysieren(const CKorvelinDoc& doc)
{
    return analyse::Pulsanalyse(doc, analyse::AnalyseOptionen());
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

CPulsanalyse::CPulsanalyse(CKorvelinDoc& doc, QWidget* parent)
    : MetrischeScrollAnsicht(parent)
    , m_doc(doc)
{
    m_doc.AddView(this);
    druckDialog = [this](QPrinter& printer) {
        QPrintDialog dlg(&printer, this);
        return dlg.exec() == QDialog::Accepted;
    };
}

CPulsanalyse::~CPulsanalyse()
{
    m_doc.RemoveView(this);
}

bool CPulsanalyse::HatLauf(const CKorvelinDoc& doc)
{
    return doc.m_MaxWerte > 0;
}

void CPulsanalyse::OnInitialUpdate()
{
    m_veraltet = true;
    SetScrollSizes({ analyse::kSeitenBreite, analyse::kSeitenHoehe }, { 50, 50 });
    viewport()->update();
}

void CPulsanalyse::OnUpdate()
{
    m_veraltet = true;
    viewport()->update();
}

void CPulsanalyse::Aktualisieren()
{
    if (!m_veraltet)
        return;
    m_veraltet = false;
    m_seiten.clear();
    m_ergebnis.reset();
    if (HatLauf(m_doc)) {
        m_ergebnis = std::make_unique<analyse::PulsanalyseErgebnis>(Analysieren(m_doc));
        const QtTextMeasure mass(viewport());
        m_seiten = analyse::AnalyseSeiten(*m_ergebnis, m_doc.m_strTitel, mass);
    }
    const int n = std::max<int>(1, static_cast<int>(m_seiten.size()));
    SetScrollSizes({ analyse::kSeitenBreite, n * (analyse::kSeitenHoehe + kAbstand) }, { 50, 50 });
}

const analyse::PulsanalyseErgebnis* CPulsanalyse::Ergebnis()
{
    Aktualisieren();
    return m_ergebnis.get();
}

void CPulsanalyse::OnDraw(QPainter& painter, QPointF topLeft, QRect)
{
    Aktualisieren();
    const double sx = PixelProEinheitX(), sy = PixelProEinheitY();
    for (size_t i = 0; i < m_seiten.size(); ++i) {
        const QPointF oben = topLeft + QPointF(0, double(i) * (analyse::kSeitenHoehe + kAbstand) * sy);
        if (i > 0) {
            painter.setPen(Qt::gray);
            painter.drawLine(oben - QPointF(0, kAbstand * sy / 2),
                oben + QPointF(analyse::kSeitenBreite * sx, -kAbstand * sy / 2));
        }
        DisplayListPainter::Paint(painter, m_seiten[i], sx, sy, oben);
    }
}

bool CPulsanalyse::OnPreparePrinting(QPrinter& printer)
{
    return druckDialog ? druckDialog(printer) : true;
}

bool CPulsanalyse::Drucken(QPagedPaintDevice& geraet)
{
    Aktualisieren();
    if (m_seiten.empty())
        return false;
    // The pages were measured for the screen; the printer measures its own.
    const QtTextMeasure mass(&geraet);
    return SeitenDrucken(analyse::AnalyseSeiten(*m_ergebnis, m_doc.m_strTitel, mass), geraet);
}

bool PulsanalyseExportieren(const CKorvelinDoc& doc, const std::string& pfad, std::string& fehler)
{
    const std::string endung = Endung(pfad);
    if (endung != "png" && endung != "svg" && endung != "pdf") {
        fehler = Format("Unbekanntes Format der Datei \"%s\" (.png, .svg oder .pdf)", pfad.c_str());
        return false;
    }
    if (!CPulsanalyse::HatLauf(doc)) {
        fehler = "Es gibt noch keine Ergebnisse für die Pulsanalyse.";
        return false;
    }
    const analyse::PulsanalyseErgebnis e = Analysieren(doc);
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
        pdf.setTitle(QString::fromStdString(doc.m_strTitel));
        const QtTextMeasure mass(&pdf);
        ok = SeitenDrucken(analyse::AnalyseSeiten(e, doc.m_strTitel, mass), pdf);
    } else {
        // The plot page at 96 dpi.
        const double s = 96 / 254.0;
        const QSize px(static_cast<int>(std::ceil(analyse::kSeitenBreite * s)),
            static_cast<int>(std::ceil(analyse::kSeitenHoehe * s)));
        const dl::DisplayList seite = analyse::GrafikSeite(e, doc.m_strTitel);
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
            svg.setTitle(QString::fromStdString(doc.m_strTitel));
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
