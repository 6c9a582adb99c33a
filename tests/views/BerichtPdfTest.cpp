// The report's own PDF: a well-formed file (every object where the cross
// reference says, one page per 59 lines), the lines' text in its streams as
// a PDF reader extracts it, and a failed write that ends the writing.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <regex>
#include <unistd.h>
#include <zlib.h>

#include "platform/Format.h"
#include "platform/TextLines.h"
#include "views/BerichtPdf.h"

namespace {

std::string Pdf(const TextLines& zeilen, const std::string& titel)
{
    std::string pdf;
    EXPECT_EQ(BerichtPdfSchreiben(zeilen, "/daten/versuch.kor", titel,
                  [&](std::string_view t) {
                      pdf.append(t.data(), t.size());
                      return 0;
                  }),
        0);
    return pdf;
}

// The decoded content streams, in the order of the file.
std::vector<std::string> Stroeme(const std::string& pdf)
{
    std::vector<std::string> s;
    const std::regex kopf("/Length (\\d+) /Filter /FlateDecode >>\nstream\n");
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), kopf); it != std::sregex_iterator(); ++it) {
        const size_t laenge = std::stoul((*it)[1]);
        const size_t anfang = static_cast<size_t>(it->position() + it->length());
        std::string aus(1 << 20, '\0');
        uLongf n = aus.size();
        EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(aus.data()), &n,
                      reinterpret_cast<const Bytef*>(pdf.data() + anfang), laenge),
            Z_OK);
        aus.resize(n);
        s.push_back(aus);
    }
    return s;
}

} // namespace

TEST(BerichtPdf, WellFormedWithAPagePerFiftyNineLines)
{
    TextLines zeilen;
    for (int i = 0; i < 130; ++i)
        zeilen.push_back(Format("%10.1f   %10.3f", 0.5 * i, 100.0 - i));
    const std::string pdf = Pdf(zeilen, "Süd (Test)");
    ASSERT_EQ(pdf.substr(0, 9), "%PDF-1.4\n");
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    EXPECT_NE(pdf.find("/Type /Pages /Count 3 "), std::string::npos);
    // The title in UTF-16: S, ü, d.
    EXPECT_NE(pdf.find("/Title <FEFF005300FC0064"), std::string::npos);

    // Every object the cross reference lists begins at its offset.
    const size_t startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const size_t xref = std::stoul(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    size_t pos = pdf.find('\n', xref + 5);
    const size_t anzahl = std::stoul(pdf.substr(xref + 7, pos - xref - 7));
    EXPECT_EQ(anzahl, 5u + 2 * 3 - 0); // 0 free, catalog, pages, font, info, 3 x (stream, page)
    pos += 1 + 20; // the free entry
    for (size_t n = 1; n < anzahl; ++n, pos += 20) {
        const size_t versatz = std::stoul(pdf.substr(pos, 10));
        EXPECT_EQ(pdf.compare(versatz, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << n;
    }

    // The streams hold the header line and the lines of their page.
    const std::vector<std::string> s = Stroeme(pdf);
    ASSERT_EQ(s.size(), 3u);
    for (size_t seite = 0; seite < 3; ++seite) {
        SCOPED_TRACE(seite);
        EXPECT_NE(s[seite].find("(Dokument:/daten/versuch.kor) Tj"), std::string::npos);
        size_t tj = 0;
        for (size_t p = 0; (p = s[seite].find(" Tj\n", p)) != std::string::npos; ++p)
            ++tj;
        EXPECT_EQ(tj, 1 + (seite < 2 ? 59u : 130u - 118u));
    }
    EXPECT_NE(s[2].find("(" + std::string(zeilen[129]) + ") Tj"), std::string::npos);
}

TEST(BerichtPdf, TextIsEscapedAndInWindows1252)
{
    const TextLines zeilen { "a (b) \\ c", "m\xc2\xb3/Tag \xe2\x82\xac",
        std::string_view("x\x1b"
                         "y") };
    const std::vector<std::string> s = Stroeme(Pdf(zeilen, ""));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NE(s[0].find("(a \\(b\\) \\\\ c) Tj"), std::string::npos) << s[0];
    EXPECT_NE(s[0].find("(m\xb3/Tag \x80) Tj"), std::string::npos);
    EXPECT_NE(s[0].find("(x\\033y) Tj"), std::string::npos);
}

// A second reader: poppler's pdftotext gives back the report's lines.
TEST(BerichtPdf, APdfReaderExtractsTheLines)
{
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext is not installed";
    TextLines zeilen;
    for (int i = 0; i < 70; ++i)
        zeilen.push_back(Format("    %6.1f   %9.3f", 0.5 * i, 99.0 - 0.01 * i));
    char name[] = "/tmp/korvelin-pdf-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    const std::string pdf = Pdf(zeilen, "Versuch");
    ASSERT_EQ(write(fd, pdf.data(), pdf.size()), static_cast<ssize_t>(pdf.size()));
    close(fd);
    std::string text;
    if (std::FILE* p = popen(("pdftotext -layout '" + std::string(name) + "' -").c_str(), "r")) {
        char b[4096];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, p)) > 0)
            text.append(b, n);
        pclose(p);
    }
    unlink(name);
    for (size_t i = 0; i < zeilen.size(); ++i) {
        std::string z(zeilen[i]);
        z.erase(0, z.find_first_not_of(' '));
        EXPECT_NE(text.find(z), std::string::npos) << z;
    }
    EXPECT_NE(text.find("Dokument:/daten/versuch.kor"), std::string::npos);
}

// A control character or DEL in a line draws nothing: Windows-1252 has no
// glyph for them, and a viewer would show DEL as a bullet.
TEST(BerichtPdf, ControlCharactersAndDelDrawNothing)
{
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext is not installed";
    const TextLines zeilen { std::string_view("a\x7f"
                                              "b\x1b"
                                              "c\x01"
                                              "d") };
    char name[] = "/tmp/korvelin-pdf-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    const std::string pdf = Pdf(zeilen, "T\x7f");
    ASSERT_EQ(write(fd, pdf.data(), pdf.size()), static_cast<ssize_t>(pdf.size()));
    close(fd);
    std::string text;
    if (std::FILE* p = popen(("pdftotext -raw '" + std::string(name) + "' -").c_str(), "r")) {
        char b[4096];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, p)) > 0)
            text.append(b, n);
        pclose(p);
    }
    unlink(name);
    EXPECT_EQ(text.find("\xe2\x80\xa2"), std::string::npos) << text;
    EXPECT_NE(text.find('a'), std::string::npos) << text;
    EXPECT_NE(text.find('d'), std::string::npos) << text;
}

TEST(BerichtPdf, AFailedWriteEndsTheWriting)
{
    TextLines zeilen;
    for (int i = 0; i < 1000; ++i)
        zeilen.push_back("Zeile");
    int aufrufe = 0, seiten = 0;
    const int err = BerichtPdfSchreiben(
        zeilen, "p", "t", [&](std::string_view) { return ++aufrufe > 20 ? ENOSPC : 0; },
        [&](int s, int) { seiten = s; });
    EXPECT_EQ(err, ENOSPC);
    EXPECT_LT(seiten, 17);
}
