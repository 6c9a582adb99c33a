/*
 * Pins the byte layout of the archive: values are written, the raw bytes are compared with literal
 * ones, and the same bytes are read back. Tables cover both sides of each limit where a length or
 * count prefix changes its form. Damaged input must end in an ArchiveError whose text gives the
 * byte position. The conversion between UTF-8 and Windows-1252, which stored texts go through, is
 * checked on its own at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/Archive.h"
#include "platform/Cp1252.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Clamped to the size of b, so output that is too short makes the comparison fail instead of
// reading past the end.
Bytes Head(const Bytes& b, size_t n)
{
    return Bytes(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size())));
}

Archive Loading(const Bytes& b)
{
    return Archive(b.data(), b.size());
}

// The ArchiveError text of a read, or "" when the read succeeded.
template <class F> std::string Fehler(const Bytes& b, F read)
{
    Archive ar = Loading(b);
    // Other exceptions pass through and fail the test: a huge length that ended in bad_alloc would
    // not count as a proper refusal.
    try {
        read(ar);
    } catch (const ArchiveError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(Archive, NumbersAreFourBytesLittleEndian)
{
    Archive ar;
    ar << 0.2f << int32_t { 1 } << int32_t { -2 } << -0.0f;
    EXPECT_EQ(
        ar.Bytes(), (Bytes { 0xcd, 0xcc, 0x4c, 0x3e, 1, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff, 0, 0, 0, 0x80 }));

    Archive in = Loading(ar.Bytes());
    float f, z;
    int32_t a, b;
    in >> f >> a >> b >> z;
    EXPECT_EQ(f, 0.2f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -2);
    // -0.0f == 0.0f holds, so the sign needs its own check. In the bytes above it is the 0x80 at
    // the very end.
    EXPECT_TRUE(std::signbit(z));
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(Archive, NaNKeepsItsBits)
{
    // A quiet NaN with extra payload bits. NaN is unequal to itself, so the bits are compared, and
    // memcpy moves them without a numeric conversion.
    const uint32_t bits = 0x7fc01234;
    float nan;
    std::memcpy(&nan, &bits, 4);
    Archive ar;
    ar << nan;
    Archive in = Loading(ar.Bytes());
    const float back = in.ReadFloat();
    uint32_t got;
    std::memcpy(&got, &back, 4);
    EXPECT_EQ(got, bits);
}

TEST(Archive, TextLengthPrefixForms)
{
    struct Fall {
        size_t laenge;
        Bytes prefix;
    };
    // Up to 254 one byte is enough. From 255 on 0xff leads in two bytes, low one first: 300 is
    // 0x012c, hence 2c 01. The form with four bytes starts at 0xfffe already, because ff fe ff at
    // the start of a text is refused as an unknown marker.
    const Fall faelle[] = {
        { 0, { 0x00 } },
        { 4, { 0x04 } },
        { 254, { 0xfe } },
        { 255, { 0xff, 0xff, 0x00 } },
        { 300, { 0xff, 0x2c, 0x01 } },
        { 0xfffd, { 0xff, 0xfd, 0xff } },
        { 0xfffe, { 0xff, 0xff, 0xff, 0xfe, 0xff, 0x00, 0x00 } },
        { 70000, { 0xff, 0xff, 0xff, 0x70, 0x11, 0x01, 0x00 } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.laenge);
        const std::string text(f.laenge, 'x');
        Archive ar;
        ar << text;
        ASSERT_EQ(ar.Bytes().size(), f.prefix.size() + f.laenge);
        EXPECT_EQ(Head(ar.Bytes(), f.prefix.size()), f.prefix);
        Archive in = Loading(ar.Bytes());
        EXPECT_EQ(in.ReadString(), text);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(Archive, TextIsStoredAsWindows1252)
{
    Archive ar;
    // The prefix counts stored bytes, not UTF-8 bytes: "Störung €" has 12 in UTF-8 but 9 in
    // Windows-1252, hence 0x09. The Japanese text is lost for good and reads back as question
    // marks.
    ar << std::string("Test") << std::string("Störung €") << std::string("日本");
    EXPECT_EQ(ar.Bytes(),
        (Bytes {
            0x04, 'T', 'e', 's', 't', 0x09, 'S', 't', 0xf6, 'r', 'u', 'n', 'g', ' ', 0x80, 0x02, '?', '?' }));
    Archive in = Loading(ar.Bytes());
    EXPECT_EQ(in.ReadString(), "Test");
    EXPECT_EQ(in.ReadString(), "Störung €");
    EXPECT_EQ(in.ReadString(), "??");
}

TEST(Archive, ListCountForms)
{
    struct Fall {
        size_t zeilen;
        Bytes prefix;
    };
    // Counts differ from text lengths: the short form has two bytes from the start, and 0xffff as
    // the count announces four more. So 0xfffe is the last short count.
    const Fall faelle[] = {
        { 0, { 0x00, 0x00 } },
        { 2, { 0x02, 0x00 } },
        { 0xfffe, { 0xfe, 0xff } },
        { 0xffff, { 0xff, 0xff, 0xff, 0xff, 0x00, 0x00 } },
        { 70000, { 0xff, 0xff, 0x70, 0x11, 0x01, 0x00 } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeilen);
        // Empty lines keep the big lists small, while the text in the last one shows whether the
        // reader is still in step at the end.
        std::vector<std::string> lines(f.zeilen);
        if (!lines.empty())
            lines.back() = "    1       100          10";
        Archive ar;
        ar << lines;
        EXPECT_EQ(Head(ar.Bytes(), f.prefix.size()), f.prefix);
        Archive in = Loading(ar.Bytes());
        EXPECT_EQ(in.ReadStringList(), lines);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(Archive, ReadsAreRefusedBeforeAnythingIsAllocated)
{
    struct Fall {
        const char* was;
        Bytes bytes;
        bool liste;
        const char* erwartet;
    };
    // A line takes at least its length byte, so a count above the bytes left cannot be true and is
    // refused at once: 5 lines against 2 bytes. In the last row the count fills bytes 0 and 1 and
    // the line "a" bytes 2 and 3, so the cut text starts at byte 4.
    const Fall faelle[] = {
        { "no byte for a text", {}, false, "Die Datei endet vorzeitig: an Byte 0 fehlen 1 Bytes" },
        { "2-byte length cut", { 0xff, 0x10 }, false, "an Byte 1 fehlen 1 Bytes" },
        { "text longer than the rest", { 0x0a, 'a', 'b', 'c' }, false,
            "der Text an Byte 0 soll 10 Zeichen lang sein, es folgen aber nur noch 3 Bytes" },
        { "4-byte length near 4 GB", { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 'a' }, false,
            "soll 4294967295 Zeichen lang sein, es folgen aber nur noch 1 Bytes" },
        { "unknown length marker", { 0xff, 0xfe, 0xff, 0x01, 0x00 }, false, "unbekannte Längenangabe" },
        { "count cut", { 0x01 }, true, "an Byte 0 fehlen 1 Bytes für die Zeilenzahl" },
        { "count larger than the rest", { 0x05, 0x00, 0x00, 0x00 }, true,
            "die Liste an Byte 0 soll 5 Zeilen haben, es folgen aber nur noch 2 Bytes" },
        { "4-byte count of a billion", { 0xff, 0xff, 0x00, 0xca, 0x9a, 0x3b, 0x00 }, true,
            "soll 1000000000 Zeilen haben, es folgen aber nur noch 1 Bytes" },
        { "a line of the list cut", { 0x02, 0x00, 0x01, 'a', 0x05, 'b' }, true,
            "der Text an Byte 4 soll 5 Zeichen lang sein" },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        const std::string text = f.liste ? Fehler(f.bytes, [](Archive& a) { a.ReadStringList(); })
                                         : Fehler(f.bytes, [](Archive& a) { a.ReadString(); });
        // The expected text is a fragment of the message. A read that wrongly succeeds gives "",
        // in which no fragment is found.
        EXPECT_NE(text.find(f.erwartet), std::string::npos) << text;
    }
    EXPECT_NE(
        Fehler({ 1, 2, 3 }, [](Archive& a) { a.ReadInt(); }).find("an Byte 0 fehlen 1 Bytes für eine Zahl"),
        std::string::npos);
}

TEST(Cp1252, ConvertsBothWays)
{
    struct Fall {
        const char* utf8;
        const char* cp1252;
    };
    const Fall faelle[] = {
        { "abc 123 %s", "abc 123 %s" },
        { "Äöüß", "\xc4\xf6\xfc\xdf" },
        { "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ",
            "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8e\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b"
            "\x9c\x9e"
            "\x9f" },
        { "\u00a0\u00ff", "\xa0\xff" },
        // The bytes 1252 leaves undefined come back unchanged.
        { "\u0081\u008d\u008f\u0090\u009d", "\x81\x8d\x8f\x90\x9d" },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.utf8);
        EXPECT_EQ(ToCp1252(f.utf8), f.cp1252);
        EXPECT_EQ(FromCp1252(f.cp1252), f.utf8);
    }
}

TEST(Cp1252, WhatItCannotHoldBecomesAQuestionMark)
{
    struct Fall {
        const char* utf8;
        const char* cp1252;
    };
    const Fall faelle[] = {
        { "日本", "??" }, { "a\U0001F600b", "a?b" }, // beyond the basic plane
        { "\u0100", "?" }, // just above Latin-1
        { "\x80x", "?x" }, // stray continuation byte
        { "\xc3", "?" }, // cut short
        { "\xc0\xaf", "??" }, // overlong
        { "\xed\xa0\x80", "???" }, // surrogate
        { "\xf4\x90\x80\x80", "????" }, // beyond 10FFFF
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.cp1252);
        EXPECT_EQ(ToCp1252(f.utf8), f.cp1252);
    }
}
