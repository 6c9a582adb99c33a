#include <gtest/gtest.h>

#include "analysis/AnalyseBericht.h"
#include "analysis/AnalyseSeite.h"
#include "tests/analysis/Pulsbeispiel.h"
#include "tests/views/FesteSchrift.h"

namespace {

// Six cycles of an hour on, an hour off, to 16 h.
KorvelinRecord Sechs()
{
    return Beispiel(6, 1, 1, 16);
}

} // namespace

// Every pulse with a turning point gets its tangent (dashed green) and its
// t* (a vertical red stroke at t*'s place on the time axis).
TEST(AnalyseSeite, TangentAndTStarOfEveryPulse)
{
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(Sechs(), {});
    ASSERT_TRUE(e.ok);
    const dl::DisplayList l = analyse::GrafikSeite(e, "Probe");
    int tangenten = 0;
    std::vector<int> sterne;
    for (const dl::Item& it : l.items) {
        const dl::Pen* p = l.PenOf(it);
        if (it.kind != dl::Kind::Line || !p || it.pts[1].y > -300)
            continue; // legends lie below the frames' bottom
        if (p->style == dl::PenStyle::Dash && p->color == dl::Color { 0, 150, 0 })
            ++tangenten;
        if (p->color == dl::Color { 220, 0, 0 } && it.pts[0].x == it.pts[1].x && it.pts[0].y > -1300)
            sterne.push_back(it.pts[0].x);
    }
    int mitExtremum = 0;
    std::vector<int> erwartet;
    for (const analyse::PulsKennwerte& w : e.simuliert.pulse)
        if (w.extremum) {
            ++mitExtremum;
            erwartet.push_back(250 + static_cast<int>(std::lround(w.tangente.tStern / 16 * 1750)));
        }
    EXPECT_EQ(mitExtremum, 11); // the last pause only recovers
    EXPECT_EQ(tangenten - 1, mitExtremum); // and the legend's stroke
    EXPECT_EQ(sterne, erwartet);
}

// The report on text pages: every line there once, within the page's width.
TEST(AnalyseSeite, TextPagesHoldEveryLineWithinTheWidth)
{
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(Sechs(), {});
    const std::vector<std::string> zeilen = analyse::AnalyseBericht(e, "Probe");
    const FesteSchrift mass;
    const auto seiten = analyse::Textseiten(zeilen, mass);
    size_t n = 0;
    for (const dl::DisplayList& s : seiten)
        for (const dl::Item& it : s.items) {
            ASSERT_EQ(it.kind, dl::Kind::Text);
            EXPECT_EQ(it.text, zeilen[n]);
            EXPECT_LE(it.pts[0].x + mass.Extent(*s.FontOf(it), it.text).cx, analyse::kSeitenBreite - 150);
            EXPECT_LT(it.pts[0].y, 0);
            EXPECT_GT(it.pts[0].y, -analyse::kSeitenHoehe);
            ++n;
        }
    EXPECT_EQ(n, zeilen.size());
}
