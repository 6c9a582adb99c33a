/*
 * Draws the tool bar images from vector shapes and renders the program's icons from SVG resources.
 * SymbolFuerBefehl turns a command into a Symbol, and SymbolIcon wraps that in a SymbolEngine,
 * which draws only when Qt asks for a pixmap. The engine maps the grid onto the requested size and
 * calls SymbolZeichnen, which hands over to the drawing function of the symbol. Those functions
 * set their own pens and brushes and count on antialiasing being off at the start. The SVG icons
 * are instead rasterized in advance at fixed sizes.
 */
#include "app/Symbole.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include "app/Befehlsliste.h"

// Resources of a static library must be registered by hand.
static void RessourcenAnmelden()
{
    // The static's initializer runs on the first call only. The function stands outside the
    // anonymous namespace because Q_INIT_RESOURCE declares an external function and must not be
    // used inside a namespace.
    static const bool angemeldet = [] {
        Q_INIT_RESOURCE(korvelin);
        return true;
    }();
    (void)angemeldet;
}

namespace {

// Coordinates lie on pixel centres (x.5) where a one-pixel line must hit a
// whole pixel at 1x.
const QColor kUmriss(40, 40, 40);
const QColor kPapier(255, 255, 255);
const QColor kOrdner(232, 184, 56);
const QColor kOrdnerVorn(250, 214, 100);
const QColor kDiskette(36, 70, 140);
const QColor kMetall(170, 176, 186);
const QColor kDruck(200, 30, 30);
const QColor kRate(30, 90, 200);
const QColor kBleistift(240, 190, 40);
const QColor kGlas(200, 228, 255);
const QColor kGriff(110, 70, 30);
const QColor kGehaeuse(150, 150, 150);
const QColor kInfo(30, 100, 200);

QPen Stift(const QColor& c, qreal breite = 1.0)
{
    QPen pen(c, breite);
    // Mitred joins keep corners square, and square caps extend a line by half its width, so that
    // the pixels at its end points are filled too.
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

void Seite(QPainter& p, qreal links, qreal rechts)
{
    // A sheet with a folded top right corner.
    const QPointF umriss[]
        = { { links, 0.5 }, { rechts - 3, 0.5 }, { rechts, 3.5 }, { rechts, 14.5 }, { links, 14.5 } };
    p.setPen(Stift(kUmriss));
    p.setBrush(kPapier);
    p.drawPolygon(umriss, 5);
    p.setBrush(Qt::NoBrush);
    // The two inner edges of the fold; with the slanted edge of the outline they close a triangle
    // of 3 units.
    const QPointF ecke[] = { { rechts - 3, 0.5 }, { rechts - 3, 3.5 }, { rechts, 3.5 } };
    p.drawPolyline(ecke, 3);
}

void Neu(QPainter& p)
{
    Seite(p, 2.5, 13.5);
}

void Oeffnen(QPainter& p)
{
    p.setPen(Stift(kUmriss));
    p.setBrush(kOrdner);
    const QPointF hinten[]
        = { { 0.5, 2.5 }, { 5.5, 2.5 }, { 6.5, 3.5 }, { 12.5, 3.5 }, { 12.5, 13.5 }, { 0.5, 13.5 } };
    p.drawPolygon(hinten, 6);
    p.setBrush(kOrdnerVorn);
    // The front shares both lower corners with the back and is drawn over it, which makes the
    // folder look open.
    const QPointF vorn[] = { { 0.5, 13.5 }, { 3.5, 7.5 }, { 15.5, 7.5 }, { 12.5, 13.5 } };
    p.drawPolygon(vorn, 4);
}

void Speichern(QPainter& p)
{
    p.setPen(Stift(kUmriss));
    p.setBrush(kDiskette);
    const QPointF huelle[] = { { 0.5, 0.5 }, { 13.5, 0.5 }, { 15.5, 2.5 }, { 15.5, 14.5 }, { 0.5, 14.5 } };
    p.drawPolygon(huelle, 5);
    p.setBrush(kPapier);
    p.drawRect(QRectF(3.5, 0.5, 9, 6));
    p.setBrush(kMetall);
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    // Filled areas lie on whole coordinates, unlike stroked lines: x from 9 to 11 covers exactly
    // two pixel columns at 1x.
    p.fillRect(QRectF(9, 10, 2, 4), kDiskette);
}

void Text(QPainter& p)
{
    Seite(p, 1.5, 14.5);
    p.setPen(Stift(kUmriss));
    // Gives lines at 5.5, 7.5, 9.5, 11.5 and 13.5, the last one just above the sheet's lower edge
    // at 14.5.
    for (qreal y = 5.5; y < 14; y += 2)
        p.drawLine(QPointF(3.5, y), QPointF(12.5, y));
    // The top line ends early, at 9.5, to stay clear of the fold, which begins at x = 11.5.
    p.drawLine(QPointF(3.5, 3.5), QPointF(9.5, 3.5));
}

void Achsen(QPainter& p)
{
    p.setPen(Stift(kUmriss));
    const QPointF achse[] = { { 1.5, 0.5 }, { 1.5, 13.5 }, { 15.5, 13.5 } };
    p.drawPolyline(achse, 3);
}

// The ground of the graph symbols: paper, the axes, smooth lines after them.
void Diagrammgrund(QPainter& p)
{
    // The paper starts at x = 2 and ends at y = 13, leaving column 1 and row 13 to the axes.
    // Antialiasing is switched on only after the axes, so they stay sharp while the caller's
    // curves are smooth.
    p.fillRect(QRectF(2, 0, 14, 13), kPapier);
    Achsen(p);
    p.setRenderHint(QPainter::Antialiasing, true);
}

// The pen of a symbol's pressure curve.
QPen Druckstift()
{
    QPen druck = Stift(kDruck, 1.5);
    druck.setCapStyle(Qt::RoundCap);
    return druck;
}

void Grafik(QPainter& p)
{
    Diagrammgrund(p);
    p.setPen(Stift(kRate));
    // The steps run through pixel centres and so stay sharp at 1x even with antialiasing on.
    const QPointF rate[]
        = { { 2.5, 10.5 }, { 6.5, 10.5 }, { 6.5, 6.5 }, { 10.5, 6.5 }, { 10.5, 10.5 }, { 14.5, 10.5 } };
    p.drawPolyline(rate, 6);
    QPen druck = Druckstift();
    druck.setJoinStyle(Qt::RoundJoin);
    p.setPen(druck);
    QPainterPath kurve(QPointF(2.5, 3));
    kurve.cubicTo(QPointF(6, 3), QPointF(7, 9), QPointF(9.5, 8.5));
    // The control points next to (9.5, 8.5) lie (2.5, -0.5) apart from it on either side, in one
    // direction, so the two pieces meet without a kink. Moving one of them means moving the other.
    kurve.cubicTo(QPointF(12, 8), QPointF(13, 5), QPointF(14.5, 5));
    p.drawPath(kurve);
}

void Pulsanalyse(QPainter& p)
{
    // A swinging pressure with the tangent over two of its crests and the
    // stroke down to the trough between them.
    Diagrammgrund(p);
    p.setPen(Druckstift());
    QPainterPath kurve(QPointF(2.5, 3));
    // Horizontal control points on both sides put the trough at (6.5, 10) and the next crest at
    // (10, 4). The tangent and the stroke below are placed by these two points.
    kurve.cubicTo(QPointF(4, 3), QPointF(5, 10), QPointF(6.5, 10));
    kurve.cubicTo(QPointF(8, 10), QPointF(8.5, 4), QPointF(10, 4));
    kurve.cubicTo(QPointF(11.5, 4), QPointF(12.5, 11), QPointF(14.5, 11));
    p.drawPath(kurve);
    p.setPen(Stift(kRate));
    p.drawLine(QPointF(2.5, 2.5), QPointF(12, 4.5));
    // The stroke starts on the tangent: at x = 6.5 that line has reached 2.5 + 4 * 2 / 9.5, about
    // 3.3. At the crest, x = 10, it is at about 4.1 and touches the curve.
    p.drawLine(QPointF(6.5, 3.3), QPointF(6.5, 9.5));
}

void Diagnose(QPainter& p)
{
    // Log-log: the pressure change rising and bending over, its derivative
    // flattening below it.
    Diagrammgrund(p);
    p.setPen(Druckstift());
    QPainterPath kurve(QPointF(3, 11));
    kurve.cubicTo(QPointF(6, 5), QPointF(9, 3.5), QPointF(14.5, 2.5));
    p.drawPath(kurve);
    p.setPen(Stift(kRate, 1.5));
    QPainterPath ableitung(QPointF(3.5, 11.5));
    // The last control point has the same height as the end point, 6, so the curve runs out level.
    ableitung.cubicTo(QPointF(6, 6.5), QPointF(8, 6), QPointF(14.5, 6));
    p.drawPath(ableitung);
}

void DatenAendern(QPainter& p)
{
    // A form with fields and a pencil over it.
    p.setPen(Stift(kUmriss));
    p.setBrush(kPapier);
    p.drawRect(QRectF(0.5, 0.5, 11, 14));
    // Four rows at 3.5, 6.5, 9.5 and 12.5, each a short label and a longer field.
    for (qreal y = 3.5; y < 14; y += 3) {
        p.drawLine(QPointF(2.5, y), QPointF(4.5, y));
        p.drawLine(QPointF(6.5, y), QPointF(9.5, y));
    }
    // Only the slanted pencil needs smoothing; the form's straight lines are already drawn and
    // stay sharp.
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath stift;
    stift.moveTo(15.5, 3.5);
    stift.lineTo(13, 1);
    stift.lineTo(6, 8);
    stift.lineTo(5, 11.5);
    stift.lineTo(8.5, 10.5);
    stift.closeSubpath();
    p.setPen(Stift(kUmriss, 0.9));
    p.setBrush(kBleistift);
    p.drawPath(stift);
    p.setBrush(kUmriss);
    // The dark tip shares the point (5, 11.5) with the pencil, and its other two corners lie close
    // to the pencil's edges.
    const QPointF spitze[] = { { 5, 11.5 }, { 5.6, 9.6 }, { 6.9, 10.9 } };
    p.drawPolygon(spitze, 3);
}

void GrafikLupe(QPainter& p)
{
    Achsen(p);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen griff(kGriff, 2.5);
    griff.setCapStyle(Qt::RoundCap);
    p.setPen(griff);
    // The handle starts about 4.6 units from the lens's centre, just outside the radius of 4.5.
    // Its round cap reaches into the lens, so the lens must be drawn afterwards to cover it.
    p.drawLine(QPointF(10.5, 9.5), QPointF(14, 13));
    p.setPen(Stift(kUmriss, 1.2));
    p.setBrush(kGlas);
    p.drawEllipse(QPointF(7.5, 6), 4.5, 4.5);
    p.setPen(Stift(kDruck, 1.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath kurve(QPointF(4.5, 5));
    kurve.cubicTo(QPointF(6.5, 5), QPointF(7, 8), QPointF(10.5, 7));
    p.drawPath(kurve);
}

void Drucken(QPainter& p)
{
    p.setPen(Stift(kUmriss));
    p.setBrush(kPapier);
    p.drawRect(QRectF(3.5, 0.5, 9, 6));
    // The order makes the depth: the housing hides the lower edge of the sheet behind it, and the
    // sheet drawn next covers the housing's front.
    p.setBrush(kGehaeuse);
    p.drawRect(QRectF(0.5, 5.5, 15, 6));
    p.setBrush(kPapier);
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
    p.drawLine(QPointF(5.5, 11.5), QPointF(10.5, 11.5));
    p.fillRect(QRectF(12, 7, 2, 1), QColor(40, 190, 60));
}

void Info(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Stift(kInfo.darker(140)));
    p.setBrush(kInfo);
    p.drawEllipse(QPointF(8, 7.5), 6.75, 6.75);
    p.setPen(Qt::NoPen);
    p.setBrush(kPapier);
    p.drawEllipse(QPointF(8, 4), 1.25, 1.25);
    // Without a pen and without antialiasing, the rectangles fill exactly their whole pixels at
    // 1x. The stem from x = 7 to 9 is centred under the dot at x = 8.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(QRectF(7, 6, 2, 6));
    p.drawRect(QRectF(6, 6, 1, 1));
    p.drawRect(QRectF(6, 11, 4, 1));
}

// Draws a symbol afresh for each request, so no size is ever enlarged from another. paint and
// pixmap both go through scaledPixmap. The symbol is the only state, which is why clone needs
// nothing else.
class SymbolEngine : public QIconEngine {
public:
    explicit SymbolEngine(Symbol s)
        : m_symbol(s)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap is made in device pixels and drawn into the logical rectangle: 16 x 16 at a
        // ratio of 2 gives 32 x 32 pixels. Without a device the ratio is taken as 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, state, scale));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // QIcon hands over the size in device pixels (the logical size times
    // scale).
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // A painter cannot be opened on an empty image.
        if (size.isEmpty())
            return {};
        QImage bild(size, QImage::Format_ARGB32_Premultiplied);
        bild.fill(Qt::transparent);
        {
            // The enclosing block ends the painter before the image is converted.
            QPainter p(&bild);
            // Whole multiples of the grid keep one-pixel lines on pixels.
            const qreal s
                = std::min(bild.width() / qreal(kSymbolBreite), bild.height() / qreal(kSymbolHoehe));
            // The smaller ratio keeps the proportions, and the spare room is split evenly. For 32
            // x 32, s is min(2, 2.13) = 2; the drawing takes 32 x 30 and moves down by 1.
            p.translate((bild.width() - s * kSymbolBreite) / 2, (bild.height() - s * kSymbolHoehe) / 2);
            p.scale(s, s);
            SymbolZeichnen(p, m_symbol);
        }
        QPixmap pm = QPixmap::fromImage(bild);
        // The remaining modes, disabled and selected, get their look from the style, which needs a
        // running application; without one the plain drawing is returned.
        if (mode != QIcon::Normal && mode != QIcon::Active && qApp) {
            QStyleOption opt;
            pm = QApplication::style()->generatedIconPixmap(mode, pm, &opt);
        }
        // Set last so that it also applies to a pixmap the style has made. It changes the logical
        // size, not the number of pixels.
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new SymbolEngine(m_symbol); }
    QString key() const override { return QStringLiteral("KorvelinSymbol"); }

private:
    Symbol m_symbol;
};

QIcon AusSvg(const QString& resource)
{
    QSvgRenderer svg(resource);
    QIcon icon;
    // A resource that is absent or unreadable gives a null icon.
    if (!svg.isValid())
        return icon;
    for (int groesse : { 16, 24, 32, 48, 64, 128, 256 }) {
        QImage bild(groesse, groesse, QImage::Format_ARGB32_Premultiplied);
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        svg.render(&p);
        // The painter must be finished before the image is read, and before the loop goes on to
        // the next one.
        p.end();
        icon.addPixmap(QPixmap::fromImage(bild));
    }
    return icon;
}

} // namespace

void SymbolZeichnen(QPainter& p, Symbol s)
{
    // The drawing functions change pen, brush and render hints freely; save and restore keep that
    // from the caller. Each case therefore leaves by break, since a return would skip the restore.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (s) {
    case Symbol::Neu:
        Neu(p);
        break;
    case Symbol::Oeffnen:
        Oeffnen(p);
        break;
    case Symbol::Speichern:
        Speichern(p);
        break;
    case Symbol::Text:
        Text(p);
        break;
    case Symbol::Grafik:
        Grafik(p);
        break;
    case Symbol::DatenAendern:
        DatenAendern(p);
        break;
    case Symbol::GrafikLupe:
        GrafikLupe(p);
        break;
    case Symbol::Drucken:
        Drucken(p);
        break;
    case Symbol::Info:
        Info(p);
        break;
    case Symbol::Pulsanalyse:
        Pulsanalyse(p);
        break;
    case Symbol::Diagnose:
        Diagnose(p);
        break;
    }
    p.restore();
}

QIcon SymbolIcon(Symbol s)
{
    // The icon takes ownership of the engine.
    return QIcon(new SymbolEngine(s));
}

QIcon SymbolFuerBefehl(int id)
{
    using namespace Befehl;
    // A further command image needs its enumerator in Symbol, a case in SymbolZeichnen and a case
    // here.
    switch (id) {
    case ID_FILE_NEW:
        return SymbolIcon(Symbol::Neu);
    case ID_FILE_OPEN:
        return SymbolIcon(Symbol::Oeffnen);
    case ID_FILE_SAVE:
        return SymbolIcon(Symbol::Speichern);
    case ID_ANSICHT_TEXT:
        return SymbolIcon(Symbol::Text);
    case ID_ANSICHT_GRAFIK:
        return SymbolIcon(Symbol::Grafik);
    case ID_ANSICHT_PULSANALYSE:
        return SymbolIcon(Symbol::Pulsanalyse);
    case ID_ANSICHT_DIAGNOSE:
        return SymbolIcon(Symbol::Diagnose);
    case ID_DATEN_AENDERN:
        return SymbolIcon(Symbol::DatenAendern);
    case ID_GRAFIK_LUPE:
        return SymbolIcon(Symbol::GrafikLupe);
    case ID_FILE_PRINT:
        return SymbolIcon(Symbol::Drucken);
    case ID_APP_ABOUT:
        return SymbolIcon(Symbol::Info);
    default:
        return {};
    }
}

QIcon ProgrammIcon()
{
    // Must come before the loading, as the ":/" path can only be found once the resources are
    // registered.
    RessourcenAnmelden();
    return AusSvg(QStringLiteral(":/korvelin/korvelin.svg"));
}

QIcon DokumentIcon()
{
    RessourcenAnmelden();
    return AusSvg(QStringLiteral(":/korvelin/korvelin-dokument.svg"));
}
