#pragma once
// The graph page: world-to-page mapping of the series (worldtrans) and the
// page itself (draw) as a display list in 0.1 mm units, y upward, with the
// plot frame's top left corner at (0, 0) and the page's top left corner at
// (-400, 300). The same page serves the screen, the magnified screen and the
// printed page; only the frame size differs.
#include <string>
#include <vector>

#include "platform/DisplayList.h"
#include "views/GrafikSkala.h"

struct KorvelinRecord;

class GrafikSeite {
public:
    GrafikSeite();

    // Flags of the graph view that decide the frame size.
    int m_bPrint = 0; // a print or print preview is running
    int m_bHochformat = 1; // screen, or a printed page taller than wide
    int m_bGrafiklupe = 0; // magnifier on
    // Set by draw: the title was shortened to fit (the view then shows it
    // whole as its tool tip).
    int m_bTitelGekuerzt = 0;

    int breite = 1300;
    int hoehe = 750;
    GrafikSkala skala;

    std::vector<dl::Point> m_ptDruck, m_ptRate1, m_ptRate2, m_ptMess; // 500 each

    // extreme, scale, worldtrans.
    void OnGraf(const KorvelinRecord& doc);
    // Sets the frame size from the flags and maps the series onto the page.
    void worldtrans(const KorvelinRecord& doc);
    // The whole page. pfad is the document's full path (empty when never
    // saved); flaeche the size of the surface in list units.
    dl::DisplayList draw(
        const KorvelinRecord& doc, const std::string& pfad, const dl::TextMeasure& mass, dl::Size flaeche);
    // The title as it fits into platz: the font made smaller, down to the
    // labels' size, then the text shortened with "…" (m_bTitelGekuerzt).
    std::string TitelEinpassen(
        const std::string& titel, const dl::TextMeasure& mass, int platz, dl::Font& schrift);

    static constexpr dl::Point kSeitenursprung { -400, 300 };

    // Drawing objects of the page.
    static dl::Font TitelSchrift();
    static dl::Font AchsenSchrift();
    static dl::Font BeschriftungsSchrift();
    static dl::Pen RahmenStift();
    static dl::Pen GitterStift();
    static dl::Pen DruckStift();
    static dl::Pen MarkenStift();
    static dl::Pen MesswertLegendenStift();
    static dl::Pen Rate1Stift();
    static dl::Pen Rate2Stift();

    // Tick labels; the format follows the axis range.
    std::string ZeitText(double t) const;
    std::string DruckText(double t) const;
    std::string RateText(double t) const;

private:
    void xaxis(dl::DisplayList& l) const;
    void yaxis(dl::DisplayList& l) const;
    void y1axis(dl::DisplayList& l) const;
    void grid(dl::DisplayList& l) const;
    void markers(dl::DisplayList& l, const std::vector<dl::Point>& pts, int n, int max3Werte) const;
};
