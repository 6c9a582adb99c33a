#include "cli/AuswertenPdf.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "analysis/AnalyseSeite.h"
#include "analysis/Pulsanalyse.h"
#include "core/CKorvelinDoc.h"
#include "diagnose/Diagnose.h"
#include "diagnose/DiagnoseSeite.h"
#include "fit/ResteBild.h"
#include "platform/Fehlertext.h"
#include "platform/SafeWrite.h"
#include "platform/qt/DisplayListPainter.h"
#include "schnittstelle/AuswertenSeite.h"
#include "schnittstelle/CliBefehle.h"
#include "schnittstelle/Dokumentzugang.h"
#include "views/GrafikSeite.h"
#include "views/qt/Druckausgabe.h"

namespace {

std::vector<double> Spalte(const nlohmann::ordered_json& fit, const char* name)
{
    std::vector<double> v;
    if (fit.is_object() && fit.contains("reste"))
        for (const auto& r : fit["reste"])
            v.push_back(r.value(name, 0.0));
    return v;
}

// The graph page as the printed graph: the fitted curve and the readings.
void GrafikMalen(QPainter& p, QPdfWriter& pdf, const CKorvelinDoc& doc, const std::string& name)
{
    GrafikSeite seite;
    const QRect bereich = Druckbereich(pdf);
    seite.m_bPrint = 1;
    seite.m_bHochformat = 1;
    seite.OnGraf(doc);
    const QtTextMeasure mass(&pdf);
    DisplayListPainter::Paint(p, seite.draw(doc, name, mass, { bereich.width(), bereich.height() }));
}

// The residuals' picture into its area of the match page, drawn at a
// size the screen would show it and scaled up.
void ResteMalen(QPainter& p, const nlohmann::ordered_json& fit, double s)
{
    const auto& b = auswerten::kResteBereich;
    const double breite = b.breite * s, hoehe = b.hoehe * s;
    const double k = breite / 800;
    p.save();
    p.translate(b.links * s, b.oben * s);
    p.scale(k, k);
    DisplayListPainter::Paint(
        p, ResteBild(Spalte(fit, "zeit"), Spalte(fit, "rest"), 800, static_cast<int>(hoehe / k)));
    p.restore();
}

bool Schreiben(const CKorvelinDoc& doc, const AuswertenDateien& d, const std::string& pfad, Messages& m)
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&puffer);
    pdf.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("Korvelin"));
    pdf.setTitle(QString::fromStdString(doc.m_strTitel));
    QPainter p;
    if (!p.begin(&pdf)) {
        m.Notice(SchreibFehler(pfad, EIO));
        return false;
    }
    GrafikMalen(p, pdf, doc, d.name);
    const double s
        = std::min({ DisplayListPainter::PixelsPerUnitX(pdf), DisplayListPainter::PixelsPerUnitY(pdf),
            pdf.width() / double(diagnose::kSeitenBreite), pdf.height() / double(diagnose::kSeitenHoehe) });
    std::vector<dl::DisplayList> seiten;
    if (d.fit.is_object())
        seiten.push_back(auswerten::AnpassungsSeite(
            Spalte(d.fit, "gemessen"), Spalte(d.fit, "simuliert"), doc.m_strTitel));
    seiten.push_back(diagnose::Seite(DiagnoseAusRecord(doc), doc.m_strTitel));
    analyse::AnalyseOptionen o;
    o.aufloesung = d.aufloesung;
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(doc, o);
    if (e.ok) {
        const QtTextMeasure mass(&pdf, s, s);
        for (dl::DisplayList& l : analyse::AnalyseSeiten(e, doc.m_strTitel, mass))
            seiten.push_back(std::move(l));
    }
    for (size_t i = 0; i < seiten.size(); ++i) {
        pdf.newPage();
        DisplayListPainter::Paint(p, seiten[i], s, s, {});
        if (i == 0 && d.fit.is_object())
            ResteMalen(p, d.fit, s);
    }
    p.end();
    if (const int err
        = SafeWrite(pfad, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
        m.Notice(SchreibFehler(pfad, err));
        return false;
    }
    return true;
}

} // namespace

bool AuswertenPdfSchreiben(const AuswertenDateien& d, const std::string& pdf, Messages& messages)
{
    LaufOptionen lauf;
    lauf.datei = d.dokument;
    lauf.messwerte = d.messwerte;
    lauf.danach = [&](const CKorvelinDoc& doc, Messages& m) {
        return Schreiben(doc, d, pdf, m) ? static_cast<int>(kAusgangOk) : static_cast<int>(kAusgangAbgelehnt);
    };
    return LaufBefehl(lauf, messages, nullptr) == kAusgangOk;
}
