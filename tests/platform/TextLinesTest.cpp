#include <gtest/gtest.h>

#include "platform/Format.h"
#include "platform/TextLines.h"

TEST(TextLines, KeepsLinesInOrderIncludingEmptyOnes)
{
    TextLines t{"TESTSIMULATION", "", " "};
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
