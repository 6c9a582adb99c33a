#include "views/BerichtPdf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include <zlib.h>

#include "platform/Cp1252.h"
#include "platform/Format.h"
#include "platform/TextLines.h"
#include "views/Berichtsseiten.h"

namespace {

// A4 in points, the margins of the printed page in mm.
constexpr double kBreitePt = 595.276;
constexpr double kHoehePt = 841.890;
constexpr double kRandMm = 5.0;
constexpr double kPtJeMm = 72.0 / 25.4;
// The printable area in list units (0.1 mm).
constexpr int kBereichBreite = static_cast<int>((210.0 - 2 * kRandMm) * 10);
constexpr int kBereichHoehe = static_cast<int>((297.0 - 2 * kRandMm) * 10);
constexpr double kEmJeZelle = 1 / 1.15;
constexpr double kGrundlinie = 0.8; // baseline below the cell's top, in cells

void Zahl(std::string& s, double v)
{
    char b[32];
    const int n = std::snprintf(b, sizeof b, "%.2f", v);
    s.append(b, static_cast<size_t>(n));
}

// A literal PDF string in Windows-1252 bytes.
void PdfText(std::string& s, std::string_view utf8)
{
    const std::string bytes = ToCp1252(utf8);
    s += '(';
    for (const char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        // A bare parenthesis or backslash would change where the string ends.
        if (c == '(' || c == ')' || c == '\\') {
            s += '\\';
            s += c;
        } else if (u < 0x20 || u == 0x7f) {
            // Three octal digits, so that a digit that follows is not taken into the escape: a tab
            // before a 1 gives \011 and then 1.
            char b[8];
            std::snprintf(b, sizeof b, "\\%03o", u);
            s += b;
        } else {
            s += c;
        }
    }
    s += ')';
}

// The title as a PDF text string: UTF-16BE with its byte order mark, in hex.
std::string Utf16Hex(std::string_view utf8)
{
    std::string s = "<FEFF";
    auto einheit = [&s](uint32_t u) { s += Format("%04X", u); };
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = c;
        size_t n = 1;
        // Each branch first checks that its last byte exists, so a sequence cut off at the end is
        // not read past it. The bytes C3 A4 give (3 << 6) | 24 hex = E4, written as 00E4.
        if (c >= 0xf0 && i + 3 < utf8.size() + 0) {
            cp = ((c & 0x07u) << 18) | ((utf8[i + 1] & 0x3fu) << 12) | ((utf8[i + 2] & 0x3fu) << 6)
                | (utf8[i + 3] & 0x3fu);
            n = 4;
        } else if (c >= 0xe0 && i + 2 < utf8.size()) {
            cp = ((c & 0x0fu) << 12) | ((utf8[i + 1] & 0x3fu) << 6) | (utf8[i + 2] & 0x3fu);
            n = 3;
        } else if (c >= 0xc0 && i + 1 < utf8.size()) {
            cp = ((c & 0x1fu) << 6) | (utf8[i + 1] & 0x3fu);
            n = 2;
        }
        i += n;
        // UTF-16 splits code points from 10000 hex up into two units: 1F600 leaves F600, whose
        // upper bits give D83D and whose lower ten bits give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            einheit(0xd800 + (cp >> 10));
            einheit(0xdc00 + (cp & 0x3ff));
        } else {
            einheit(cp);
        }
    }
    return s + ">";
}

// Objects may be written in any order, but each number from 1 to the highest needs its object
// before Ende, which would otherwise list it at offset 0.
class PdfSchreiber {
public:
    explicit PdfSchreiber(const std::function<int(std::string_view)>& schreiben)
        : m_schreiben(schreiben)
    {
    }
    int Fehler() const { return m_fehler; }

    void Roh(std::string_view s)
    {
        if (m_fehler == 0)
            m_fehler = m_schreiben(s);
        m_position += s.size();
    }
    // Object n begins here.
    void Objekt(uint32_t n, std::string_view inhalt)
    {
        if (m_versatz.size() <= n)
            m_versatz.resize(n + 1, 0);
        m_versatz[n] = m_position;
        Roh(Format("%u 0 obj\n", n));
        Roh(inhalt);
        Roh("\nendobj\n");
    }
    void Strom(uint32_t n, const std::string& daten)
    {
        // laenge goes in as the buffer's capacity and comes back as the packed size; level 1 is
        // zlib's fastest. The buffer m_gepackt is reused from page to page.
        uLongf laenge = compressBound(static_cast<uLong>(daten.size()));
        m_gepackt.resize(laenge);
        if (compress2(reinterpret_cast<Bytef*>(m_gepackt.data()), &laenge,
                reinterpret_cast<const Bytef*>(daten.data()), static_cast<uLong>(daten.size()), 1)
            != Z_OK) {
            Objekt(n, Format("<< /Length %zu >>\nstream\n", daten.size()) + daten + "\nendstream");
            return;
        }
        if (m_versatz.size() <= n)
            m_versatz.resize(n + 1, 0);
        m_versatz[n] = m_position;
        // Length counts the packed bytes alone, not the line break before endstream.
        Roh(Format("%u 0 obj\n<< /Length %lu /Filter /FlateDecode >>\nstream\n", n,
            static_cast<unsigned long>(laenge)));
        Roh(std::string_view(m_gepackt.data(), laenge));
        Roh("\nendstream\nendobj\n");
    }
    void Ende(uint32_t wurzel, uint32_t info)
    {
        // Taken before the table is written, since startxref must name the byte where the word
        // xref begins.
        const size_t xref = m_position;
        std::string t = Format("xref\n0 %zu\n0000000000 65535 f \n", m_versatz.size());
        Roh(t);
        std::string zeilen;
        for (size_t i = 1; i < m_versatz.size(); ++i) {
            // Each entry is exactly 20 bytes long, as readers work out its place from the object
            // number; the space before the line break is part of that.
            zeilen += Format("%010zu 00000 n \n", m_versatz[i]);
            if (zeilen.size() > 65536) {
                Roh(zeilen);
                zeilen.clear();
            }
        }
        Roh(zeilen);
        Roh(Format("trailer\n<< /Size %zu /Root %u 0 R /Info %u 0 R >>\nstartxref\n%zu\n%%%%EOF\n",
            m_versatz.size(), wurzel, info, xref));
    }

private:
    const std::function<int(std::string_view)>& m_schreiben;
    int m_fehler = 0;
    size_t m_position = 0;
    std::vector<size_t> m_versatz { 0 };
    std::vector<char> m_gepackt;
};

std::function<void(int, int)>& VorgegebenerFortschritt()
{
    static std::function<void(int, int)> f;
    return f;
}

} // namespace

void BerichtPdfFortschrittVorgeben(std::function<void(int, int)> fortschritt)
{
    VorgegebenerFortschritt() = std::move(fortschritt);
}

dl::Size FestbreitenMass::Extent(const dl::Font& font, std::string_view text) const
{
    size_t zeichen = 0;
    // Counts UTF-8 characters by leaving out continuation bytes (10xxxxxx). Height 44 gives an em
    // of 38.26, so one character is 22.96 wide, rounded to 23; ten together are rounded once, to
    // 230.
    for (const unsigned char c : text)
        zeichen += (c & 0xC0) != 0x80 ? 1 : 0;
    const double em = font.height * kEmJeZelle;
    return { static_cast<int>(std::lround(static_cast<double>(zeichen) * 0.6 * em)), font.height };
}

BerichtPdfSeiten BerichtPdfUmfang(const TextLines& zeilen)
{
    BerichtPdfSeiten u;
    u.zeilenProSeite = Berichtsseiten::ZeilenProSeite(kBereichBreite, kBereichHoehe);
    u.seiten = Berichtsseiten::Seitenzahl(zeilen.size(), u.zeilenProSeite);
    return u;
}

int BerichtPdfSchreiben(const TextLines& zeilen, const std::string& pfad, const std::string& titel,
    const std::function<int(std::string_view)>& schreiben, const std::function<void(int, int)>& fortschritt)
{
    const std::function<void(int, int)>& melden = fortschritt ? fortschritt : VorgegebenerFortschritt();
    // Objects: 1 catalog, 2 page tree, 3 font, 4 information, then a content
    // stream and a page for each page.
    const BerichtPdfSeiten umfang = BerichtPdfUmfang(zeilen);
    if (melden)
        melden(0, umfang.seiten);
    PdfSchreiber pdf(schreiben);
    pdf.Roh("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    pdf.Objekt(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // The codes Windows-1252 leaves free (0x7f among them) would be drawn as
    // bullets; like the control characters below 0x20 they draw nothing.
    pdf.Objekt(3,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold /Encoding << /Type /Encoding /BaseEncoding "
        "/WinAnsiEncoding /Differences [127 /.notdef 129 /.notdef 141 /.notdef 143 /.notdef 144 /.notdef 157 "
        "/.notdef] >> >>");
    pdf.Objekt(4, "<< /Title " + Utf16Hex(titel) + " /Creator (Korvelin) /Producer (Korvelin) >>");

    const FestbreitenMass mass;
    const double randPt = kRandMm * kPtJeMm;
    const double ptJeEinheit = 0.1 * kPtJeMm;
    std::string inhalt;
    std::string kinder;
    for (int s = 1; s <= umfang.seiten && pdf.Fehler() == 0; ++s) {
        const dl::DisplayList liste = Berichtsseiten::Druckseite(
            zeilen, pfad, s, umfang.zeilenProSeite, { kBereichBreite, kBereichHoehe }, mass);
        inhalt.clear();
        inhalt += "BT\n";
        int schrift = -2;
        double vorX = 0, vorY = 0;
        for (const dl::Item& it : liste.items) {
            if (it.kind != dl::Kind::Text || it.pts.empty() || it.text.empty())
                continue;
            const dl::Font* f = liste.FontOf(it);
            const int hoehe = f ? f->height : Berichtsseiten::DruckSchrift().height;
            if (it.font != schrift) {
                inhalt += "/F1 ";
                Zahl(inhalt, hoehe * kEmJeZelle * ptJeEinheit);
                inhalt += " Tf\n";
                schrift = it.font;
            }
            // List y grows upward from the area's top; the point is the top
            // of the text.
            const double x = randPt + it.pts[0].x * ptJeEinheit;
            const double y = kHoehePt - randPt + (it.pts[0].y - kGrundlinie * hoehe) * ptJeEinheit;
            Zahl(inhalt, x - vorX);
            inhalt += ' ';
            Zahl(inhalt, y - vorY);
            inhalt += " Td ";
            vorX = x;
            vorY = y;
            PdfText(inhalt, it.text);
            inhalt += " Tj\n";
        }
        inhalt += "ET\n";
        const uint32_t strom = 5 + 2 * static_cast<uint32_t>(s - 1);
        pdf.Strom(strom, inhalt);
        pdf.Objekt(strom + 1,
            Format(
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.3f %.3f] /Resources << /Font << /F1 3 0 R >> "
                ">> /Contents %u 0 R >>",
                kBreitePt, kHoehePt, strom));
        kinder += Format("%u 0 R ", strom + 1);
        if (melden)
            melden(s, umfang.seiten);
    }
    if (pdf.Fehler() != 0)
        return pdf.Fehler();
    pdf.Objekt(2, Format("<< /Type /Pages /Count %d /Kids [ ", umfang.seiten) + kinder + "] >>");
    pdf.Ende(1, 4);
    return pdf.Fehler();
}
