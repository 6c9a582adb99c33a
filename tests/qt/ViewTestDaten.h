#pragma once
// Shared pieces of the view tests: a document with a small result, messages
// that are recorded instead of shown, and page counts of written PDFs.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <string>
#include <vector>

#include "core/CKorvelinDoc.h"
#include "dialogs/BatchEingabe.h"
#include "platform/Format.h"
#include "platform/Messages.h"

class AufgezeichneteMeldungen : public Messages {
public:
    void Notice(const std::string& text) override { texte.push_back(text); }
    bool Question(const std::string& text) override
    {
        texte.push_back(text);
        return false;
    }
    std::vector<std::string> texte;
};

// A result as a run leaves it: 51 points over 0..50 h, pressure falling from
// 104 to 100 bar, rate 1 at 50 m3/day, rate 2 at 20, new results flagged.
inline void ErgebnisEintragen(CKorvelinDoc& doc, int bohrungen = 1)
{
    doc.m_nBohrungen = bohrungen;
    for (int i = 0; i <= 50; ++i) {
        doc.m_fX[i] = doc.m_fX1[i] = doc.m_fX2[i] = static_cast<float>(i);
        doc.m_fY[i] = 104.0f - 0.08f * i;
        doc.m_fY1[i] = 50;
        doc.m_fY2[i] = bohrungen > 1 ? 20.0f : 0.0f;
    }
    doc.m_MaxWerte = doc.m_Max2Werte = 51;
    doc.m_strTitel = "Probe";
    doc.m_strAchseX = "Zeit in Stunden";
    doc.m_strAchseY = "Druck(Bar)";
    doc.m_strAchseY1 = "Rate(m3/Tag)";
    doc.m_strLegendeY = "Druck (Bar)";
    doc.m_strLegendeY1 = "Rate 1.Bohrung (m3/Tag)";
    doc.m_strLegendeY2 = "Rate 2.Bohrung (m3/Tag)";
    doc.m_bNeueWerte = 1;
}

inline void BerichtEintragen(CKorvelinDoc& doc, int zeilen)
{
    doc.m_arrErgebnis.clear();
    for (int i = 1; i <= zeilen; ++i)
        doc.m_arrErgebnis.push_back(Format("  %6.1f %9.3f", 1.0 * i, 100.0 - 0.001 * i));
}

// Pages of a PDF as Qt writes it: one page object each.
inline int PdfSeiten(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    static const QRegularExpression seite(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return static_cast<int>(text.count(seite));
}

// A bundled example opened and run as the batch program does; its path is
// the example's file in the build folder.
inline bool BeispielRechnen(CKorvelinDoc& doc, const std::string& name)
{
    BatchEingabe eingabe(doc.GetMessages());
    doc.SetInputDialog(&eingabe);
    const bool ok = doc.OnOpenDocument(KORVELIN_BINARY_DIR "/examples/" + name);
    doc.SetInputDialog(nullptr);
    return ok && eingabe.WurdeGezeigt() && !eingabe.Abgelehnt();
}

// Two pictures of one graph page, of a document saved under a path and of
// the same document never saved: where they differ is the path of the
// document line. Empty when the path is shown inside the page, clear of
// everything else drawn there, in a row that starts at the frame's left
// edge (pixel column `links`, within `toleranz` pixels); else what is wrong.
inline QString DokumentzeileFehler(const QImage& mitPfad, const QImage& ohnePfad, int links, int toleranz)
{
    if (mitPfad.size() != ohnePfad.size() || mitPfad.isNull())
        return QStringLiteral("pictures of different sizes");
    const QImage a = mitPfad.convertToFormat(QImage::Format_RGB32);
    const QImage b = ohnePfad.convertToFormat(QImage::Format_RGB32);
    const QRgb weiss = qRgb(255, 255, 255);
    QRect pfad;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                pfad |= QRect(x, y, 1, 1);
    auto wo = [](const QRect& r) {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (pfad.isEmpty())
        return QStringLiteral("the path is not shown");
    if (!a.rect().adjusted(1, 1, -1, -1).contains(pfad))
        return QStringLiteral("the path %1 leaves the page %2x%3")
            .arg(wo(pfad))
            .arg(a.width())
            .arg(a.height());
    const QRect umgebung = pfad.adjusted(-1, -1, 1, 1);
    for (int y = umgebung.top(); y <= umgebung.bottom(); ++y)
        for (int x = umgebung.left(); x <= umgebung.right(); ++x)
            if (b.pixel(x, y) != weiss)
                return QStringLiteral("the path %1 runs into other drawing at %2,%3")
                    .arg(wo(pfad))
                    .arg(x)
                    .arg(y);
    // The row's first ink, "Dokument ", at the frame's left edge.
    int erste = -1;
    for (int x = 0; x < a.width() && erste < 0; ++x)
        for (int y = pfad.top(); y <= pfad.bottom(); ++y)
            if (a.pixel(x, y) != weiss) {
                erste = x;
                break;
            }
    if (erste < links - toleranz || erste > links + toleranz)
        return QStringLiteral("the row starts at x = %1, the frame at %2").arg(erste).arg(links);
    return {};
}
