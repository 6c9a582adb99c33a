#include <gtest/gtest.h>

#include "platform/Format.h"
#include "platform/TextLines.h"

#include <cstring>
#include <memory>

TEST(TextLines, KeepsLinesInOrderIncludingEmptyOnes)
{
    TextLines t { "TESTSIMULATION", "", " " };
    // Two blanks, 6 places, a blank and 9 places make 18 characters, the line width that the tests
    // below count on.
    t.push_back(Format("  %6.1f %9.3f", 1.0, 98.5));
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], "TESTSIMULATION");
    EXPECT_EQ(t[1], "");
    EXPECT_EQ(t[2], " ");
    EXPECT_EQ(t[3], "     1.0    98.500");
    t.clear();
    EXPECT_TRUE(t.empty());
}

TEST(Format, LongTextsAreNotCut)
{
    const std::string s(1000, 'x');
    EXPECT_EQ(Format("%s!", s.c_str()).size(), 1001u);
}

#include <string>
#include <vector>

namespace {

// Lines of every length from 0 to well beyond a chunk, in a mix.
std::vector<std::string> Mischung()
{
    std::vector<std::string> z;
    // 37 and 211 have no common factor, so the lengths run 0, 37, 74 and so on through each value
    // from 0 to 210 before they repeat. The changing letter exposes text taken from a neighbouring
    // line.
    for (int i = 0; i < 20000; ++i)
        z.push_back(std::string(static_cast<size_t>((i * 37) % 211), static_cast<char>('a' + i % 26)));
    // 3 << 20 is 3145728 characters. The two lines after it show that appending goes on normally
    // behind such a line.
    z.push_back(std::string(3 << 20, 'x')); // longer than the largest chunk
    z.push_back("");
    z.push_back("nach dem langen");
    return z;
}

} // namespace

TEST(TextLines, LinesAcrossChunksReadBackExactly)
{
    const auto zeilen = Mischung();
    TextLines t;
    for (const auto& z : zeilen)
        t.push_back(z);
    ASSERT_EQ(t.size(), zeilen.size());
    for (size_t i = 0; i < zeilen.size(); ++i)
        ASSERT_EQ(t[i], zeilen[i]) << i;
    EXPECT_EQ(t.ToVector(), zeilen);
    size_t text = 0;
    for (const auto& z : zeilen)
        text += z.size();
    EXPECT_EQ(t.TextBytes(), text);
}

TEST(TextLines, CopyMoveAndCompare)
{
    TextLines a;
    for (const auto& z : Mischung())
        a.push_back(z);
    TextLines b = a;
    EXPECT_EQ(a, b);
    // The copy has its own text: appending to b must leave a as it was, which the size check on c
    // relies on.
    b.push_back("mehr");
    EXPECT_NE(a, b);
    TextLines c = std::move(b);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(c.size(), a.size() + 1);
    EXPECT_EQ(c[c.size() - 1], "mehr");
    b.push_back("wieder"); // a moved-from list is usable
    EXPECT_EQ(b.size(), 1u);
    c = a;
    EXPECT_EQ(c, a);
    TextLines leer;
    EXPECT_NE(leer, a);
    a.clear();
    EXPECT_EQ(leer, a);
}

TEST(TextLines, LongReportCostsLessThanTwiceItsText)
{
    TextLines t;
    // Both the number of lines and the total of their characters, 18 each. The values stay below
    // the widths, as 0.01 * i reaches just 4000.0, so the text comes to exactly 7200000 bytes.
    t.reserve(400000, 400000 * 18); // a hint, as the kernel gives it
    for (int i = 0; i < 400000; ++i)
        t.push_back(Format("  %6.1f %9.3f", 0.01 * i, 200.0 - 1e-5 * i));
    EXPECT_LE(t.MemoryBytes(), 2 * t.TextBytes());
    // Also without a hint, and after giving back the spare room.
    TextLines ohne;
    for (size_t i = 0; i < t.size(); ++i)
        ohne.push_back(t[i]);
    EXPECT_LE(ohne.MemoryBytes(), 2 * ohne.TextBytes());
    ohne.shrink_to_fit();
    EXPECT_LE(ohne.MemoryBytes(), 2 * ohne.TextBytes());
    EXPECT_EQ(ohne, t);
}

namespace {

// The first n of the lines text[ende[i-1] .. ende[i]) handed over as a block
// of the run does: the text, then (4-aligned) the ends, in one buffer.
void Uebergeben(TextLines& t, const std::string& text, const uint32_t* ende, size_t n)
{
    const size_t ab = (text.size() + 3) / 4 * 4;
    std::shared_ptr<char> puffer(new char[ab + 4 * n], std::default_delete<char[]>());
    std::memcpy(puffer.get(), text.data(), text.size());
    std::memcpy(puffer.get() + ab, ende, 4 * n);
    char* daten = puffer.get();
    t.UebernehmenMitEnden(std::move(puffer), daten, ab + 4 * n, ab, n);
}

} // namespace

TEST(TextLines, BlocksAppendedOrTakenOverReadAsSingleLines)
{
    // Three lines as one block of text with their ends.
    const std::string block = "     1.0    98.572    10.0    96.536";
    const uint32_t ende[] = { 18, 18, 36 };
    TextLines t { "Kopf" };
    t.Anhaengen(block.data(), ende, 3);
    Uebergeben(t, block, ende, 2); // only the first two lines
    t.push_back("Schluss");
    const std::vector<std::string> erwartet
        = { "Kopf", "     1.0    98.572", "", "    10.0    96.536", "     1.0    98.572", "", "Schluss" };
    EXPECT_EQ(t.ToVector(), erwartet);
    TextLines kopie = t;
    EXPECT_EQ(kopie, t);
    t.Anhaengen(block.data(), ende, 0); // nothing
    EXPECT_EQ(t.size(), erwartet.size());
}

TEST(TextLines, BlocksWithTheirEndsInTheBufferAreTakenOverWhole)
{
    // The text of three lines, then (from byte 40) their ends, as a block of
    // the run hands them over.
    const std::string block = "     1.0    98.572    10.0    96.536";
    const uint32_t ende[] = { 18, 18, 36 };
    std::shared_ptr<char> puffer(new char[100 + 40 + sizeof ende], std::default_delete<char[]>());
    char* block0 = puffer.get() + 100; // a piece of a larger region
    std::memcpy(block0, block.data(), block.size());
    std::memcpy(block0 + 40, ende, sizeof ende);
    TextLines t { "Kopf" };
    t.UebernehmenMitEnden(std::move(puffer), block0, 40 + sizeof ende, 40, 3);
    t.push_back("Schluss"); // goes to a chunk of its own
    const std::vector<std::string> erwartet
        = { "Kopf", "     1.0    98.572", "", "    10.0    96.536", "Schluss" };
    EXPECT_EQ(t.ToVector(), erwartet);
    EXPECT_EQ(t.TextBytes(), 4 + block.size() + 7);
}

TEST(TextLines, LinesReadInAnyOrderAndFromTwoListsAtOnce)
{
    // Many small chunks (blocks of 3 lines), read backwards, by strides and
    // alternating between two lists: the chunk a thread read last is only a
    // hint.
    TextLines a, b;
    std::vector<std::string> za, zb;
    for (int k = 0; k < 500; ++k) {
        std::string text;
        uint32_t ende[3];
        for (int j = 0; j < 3; ++j) {
            za.push_back(Format("%d.%d", k, j));
            text += za.back();
            ende[j] = static_cast<uint32_t>(text.size());
        }
        Uebergeben(a, text, ende, 3);
        zb.push_back(Format("b%d", k));
        b.push_back(zb.back());
    }
    for (size_t i = za.size(); i-- > 0;)
        ASSERT_EQ(a[i], za[i]) << i;
    for (size_t s = 1; s < 50; s += 7)
        for (size_t i = 0; i < za.size(); i += s)
            ASSERT_EQ(a[i], za[i]) << i;
    for (size_t i = 0; i < zb.size(); ++i) {
        ASSERT_EQ(a[3 * i + 1], za[3 * i + 1]);
        ASSERT_EQ(b[i], zb[i]);
    }
    std::vector<std::string> teil;
    a.FuerZeilen(700, 710, [&](std::string_view z) { teil.emplace_back(z); });
    EXPECT_EQ(teil, std::vector<std::string>(za.begin() + 700, za.begin() + 710));
}
