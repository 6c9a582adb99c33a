#pragma once
// Shared pieces of the view tests: a document with a small result, messages
// that are recorded instead of shown, and page counts of written PDFs.
#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <string>
#include <vector>

#include "core/CKorvelinDoc.h"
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
