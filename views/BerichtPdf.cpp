#include "views/BerichtPdf.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#include <zlib.h>

#include "core/kernel/KernelArbeiter.h"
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

// "%.2f": to_chars rounds the exact binary value as printf does.
void Zahl(std::string& s, double v)
{
    char b[64];
    const std::to_chars_result r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 2);
    if (r.ec == std::errc())
        s.append(b, static_cast<size_t>(r.ptr - b));
    else
        s += Format("%.2f", v);
}

// A literal PDF string in Windows-1252 bytes.
void PdfText(std::string& s, std::string_view utf8)
{
    // Most report lines are plain printable ASCII: no conversion then.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) {
            const unsigned char u = static_cast<unsigned char>(c);
            return u >= 0x20 && u < 0x7f && c != '(' && c != ')' && c != '\\';
        })) {
        s += '(';
        s.append(utf8.data(), utf8.size());
        s += ')';
        return;
    }
    const std::string bytes = ToCp1252(utf8);
    s += '(';
    for (const char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            s += '\\';
            s += c;
        } else if (u < 0x20 || u == 0x7f) {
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

// A deflate state kept for all the streams one thread packs, reset for
// each: the same bytes as compress2 at level 1 (a fresh state per stream)
// without setting up and freeing zlib's window and tables for every page.
class Packer {
public:
    Packer() = default;
    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;
    ~Packer()
    {
        if (m_bereit)
            deflateEnd(&m_z);
    }
    // daten deflated into gepackt; false when zlib fails (no memory).
    bool Packen(const std::string& daten, std::string& gepackt)
    {
        if (!m_bereit) {
            if (deflateInit(&m_z, 1) != Z_OK)
                return false;
            m_bereit = true;
        } else if (deflateReset(&m_z) != Z_OK) {
            return false;
        }
        gepackt.resize(deflateBound(&m_z, static_cast<uLong>(daten.size())));
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(daten.data()));
        m_z.avail_in = static_cast<uInt>(daten.size());
        m_z.next_out = reinterpret_cast<Bytef*>(gepackt.data());
        m_z.avail_out = static_cast<uInt>(gepackt.size());
        if (deflate(&m_z, Z_FINISH) != Z_STREAM_END)
            return false;
        gepackt.resize(m_z.total_out);
        return true;
    }

private:
    z_stream m_z {};
    bool m_bereit = false;
};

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
    // A content stream: packed when gepackt says so, else as it is.
    void Strom(uint32_t n, const std::string& daten, bool gepackt)
    {
        if (!gepackt) {
            Objekt(n, Format("<< /Length %zu >>\nstream\n", daten.size()) + daten + "\nendstream");
            return;
        }
        if (m_versatz.size() <= n)
            m_versatz.resize(n + 1, 0);
        m_versatz[n] = m_position;
        Roh(Format("%u 0 obj\n<< /Length %zu /Filter /FlateDecode >>\nstream\n", n, daten.size()));
        Roh(daten);
        Roh("\nendstream\nendobj\n");
    }
    void Ende(uint32_t wurzel, uint32_t info)
    {
        const size_t xref = m_position;
        std::string t = Format("xref\n0 %zu\n0000000000 65535 f \n", m_versatz.size());
        Roh(t);
        std::string zeilen;
        for (size_t i = 1; i < m_versatz.size(); ++i) {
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

namespace {

// The content stream of page s (1-based), packed when zlib can.
struct Seiteninhalt {
    std::string daten;
    bool gepackt = false;
};

void SeiteSetzen(
    const TextLines& zeilen, const std::string& pfad, int s, int zeilenProSeite, std::string& inhalt)
{
    const FestbreitenMass mass;
    const double randPt = kRandMm * kPtJeMm;
    const double ptJeEinheit = 0.1 * kPtJeMm;
    const dl::DisplayList liste = Berichtsseiten::Druckseite(
        zeilen, pfad, s, zeilenProSeite, { kBereichBreite, kBereichHoehe }, mass);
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
}

void SeiteVorbereiten(
    const TextLines& zeilen, const std::string& pfad, int s, int zeilenProSeite, Seiteninhalt& seite)
{
    thread_local Packer packer;
    thread_local std::string roh;
    SeiteSetzen(zeilen, pfad, s, zeilenProSeite, roh);
    seite.gepackt = packer.Packen(roh, seite.daten);
    if (!seite.gepackt)
        seite.daten = roh;
}

// A batch of pages set and packed on the kernel's threads (each page on its
// own, so the bytes do not depend on the threads), while the caller writes
// the batch before. A page the caller needs that a thread has taken but not
// finished (the thread may have been preempted) the caller sets itself.
class Stapel {
public:
    Stapel(const TextLines& zeilen, const std::string& pfad, int zeilenProSeite)
        : m_zeilen(zeilen)
        , m_pfad(pfad)
        , m_zeilenProSeite(zeilenProSeite)
    {
    }
    Stapel(const Stapel&) = delete;
    Stapel& operator=(const Stapel&) = delete;
    ~Stapel()
    {
        try {
            Warten();
        } catch (...) {
        }
    }

    // Pages ab .. ab + n - 1; the batch before must have been waited for.
    void Starten(int ab, int n)
    {
        m_erste = ab;
        m_seiten.assign(static_cast<size_t>(n), Seiteninhalt());
        m_fertig = std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(n));
        KernelArbeiter::Gemeinsam().Starten(m_auftrag, n, [this](int i) {
            SeiteVorbereiten(
                m_zeilen, m_pfad, m_erste + i, m_zeilenProSeite, m_seiten[static_cast<size_t>(i)]);
            m_fertig[static_cast<size_t>(i)].store(true, std::memory_order_release);
        });
        m_gestartet = true;
    }
    int Erste() const { return m_erste; }
    size_t Anzahl() const { return m_seiten.size(); }
    // Page Erste() + i, once set.
    const Seiteninhalt& Seite(size_t i)
    {
        while (!m_fertig[i].load(std::memory_order_acquire)) {
            if (!KernelArbeiter::Gemeinsam().Helfen()) {
                SeiteVorbereiten(m_zeilen, m_pfad, m_erste + static_cast<int>(i), m_zeilenProSeite, m_eigen);
                return m_eigen;
            }
        }
        return m_seiten[i];
    }
    void Warten()
    {
        if (m_gestartet) {
            m_gestartet = false;
            KernelArbeiter::Gemeinsam().Warten(m_auftrag);
        }
    }

private:
    const TextLines& m_zeilen;
    const std::string& m_pfad;
    const int m_zeilenProSeite;
    int m_erste = 1;
    std::vector<Seiteninhalt> m_seiten;
    std::unique_ptr<std::atomic<bool>[]> m_fertig;
    Seiteninhalt m_eigen;
    KernelArbeiter::Auftrag m_auftrag;
    bool m_gestartet = false;
};

} // namespace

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

    // Two batches of pages: one is written while the threads prepare the
    // next. Few enough pages to hold, and to stop soon after a failed write.
    constexpr int kStapel = 64;
    const auto anzahl = [&](int ab) { return std::min(kStapel, umfang.seiten - ab + 1); };
    const std::string seitenende = Format(
        " /MediaBox [0 0 %.3f %.3f] /Resources << /Font << /F1 3 0 R >> >> /Contents ", kBreitePt, kHoehePt);
    Stapel stapel[2] = { { zeilen, pfad, umfang.zeilenProSeite }, { zeilen, pfad, umfang.zeilenProSeite } };
    if (umfang.seiten > 0)
        stapel[0].Starten(1, anzahl(1));
    std::string kinder;
    for (int k = 0, erste = 1; erste <= umfang.seiten && pdf.Fehler() == 0; erste += kStapel, k = 1 - k) {
        Stapel& jetzt = stapel[k];
        Stapel& naechster = stapel[1 - k];
        naechster.Warten();
        if (erste + kStapel <= umfang.seiten)
            naechster.Starten(erste + kStapel, anzahl(erste + kStapel));
        for (size_t i = 0; i < jetzt.Anzahl() && pdf.Fehler() == 0; ++i) {
            const int s = erste + static_cast<int>(i);
            const uint32_t strom = 5 + 2 * static_cast<uint32_t>(s - 1);
            const Seiteninhalt& seite = jetzt.Seite(i);
            pdf.Strom(strom, seite.daten, seite.gepackt);
            pdf.Objekt(strom + 1, "<< /Type /Page /Parent 2 0 R" + seitenende + Format("%u 0 R >>", strom));
            kinder += Format("%u 0 R ", strom + 1);
            if (melden)
                melden(s, umfang.seiten);
        }
    }
    for (Stapel& st : stapel)
        st.Warten();
    if (pdf.Fehler() != 0)
        return pdf.Fehler();
    pdf.Objekt(2, Format("<< /Type /Pages /Count %d /Kids [ ", umfang.seiten) + kinder + "] >>");
    pdf.Ende(1, 4);
    return pdf.Fehler();
}
