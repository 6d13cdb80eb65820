#include <gtest/gtest.h>

#include "data/rt_string.h"

namespace tessary {
namespace {

TEST(RtStringHash, CombinesWithOrAndSignExtendsBytes) {
    // 'a' = 0x61, 'b' = 0x62: ((0x61 << 1) | 0x62) = 0xC2 | 0x62 = 0xE2 (an addition would give 0x124).
    EXPECT_EQ(RtString("ab").hash(), 0xE2u);
    // A byte of 0x80 counts as 0xFF80.
    const char high[] = {char(0x80), 0};
    EXPECT_EQ(RtString(high).hash(), 0xFF80u);
    EXPECT_EQ(RtString::hashOf(high, 1), 0xFF80u);
    // Only the first 32 characters count, and a long string keeps no cached hash yet hashes the same.
    std::string longText(40, 'x');
    EXPECT_EQ(RtString(longText.c_str()).hash(), RtString(longText.substr(0, 32).c_str()).hash());
}

TEST(RtStringSearch, SubstringFindAndFindLast) {
    RtString abc("abc");
    EXPECT_TRUE(abc.substring(5, 0).empty());
    EXPECT_EQ(abc.substring(1, 0), RtString("bc"));
    EXPECT_EQ(abc.substring(1, 1), RtString("b"));
    EXPECT_EQ(abc.substring(0, 99), RtString("abc"));

    RtString path("ab\\cdefg\\h.txt");
    EXPECT_EQ(path.findLast('\\'), 8);
    EXPECT_EQ(path.findLast("\\"), 8);
    EXPECT_EQ(RtString("nothing").findLast('\\'), RtString::npos);
    EXPECT_EQ(path.fileName(), RtString("h.txt"));
    EXPECT_EQ(RtString("a/b/c.dat").fileName(), RtString("c.dat"));

    struct Case {
        const char *text;
        const char *needle;
        int32_t from;
        int32_t expected;
    };
    const Case cases[] = {
        {"hello world", "o", 0, 4},
        {"hello world", "o", 5, 7},
        {"hello world", "o", 11, RtString::npos},
        {"hello world", "", 0, RtString::npos},
        {"", "a", 0, RtString::npos},
        {"aaa", "aa", 1, 1},
        {"abc", "abcd", 0, RtString::npos},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RtString(c.text).find(c.needle, c.from), c.expected) << c.text << " / " << c.needle;
    EXPECT_EQ(RtString("abc").find('c'), 2);
}

TEST(RtStringKinds, WideNarrowsWhenAllUnitsFitAByte) {
    const uint16_t narrowable[] = {'n', 'a', 'm', 'e', 0};
    RtString fromWide(narrowable);
    EXPECT_FALSE(fromWide.isWide());
    EXPECT_TRUE(fromWide == "name");

    const uint16_t wideText[] = {'a', 0x263A, 0};
    RtString wide(wideText);
    ASSERT_TRUE(wide.isWide());
    EXPECT_EQ(wide.length(), 2);
    // c_str keeps the low byte of each unit.
    EXPECT_EQ(std::string(wide.c_str()), std::string("a\x3A"));
    // A narrow string searched for a wide needle never matches.
    EXPECT_EQ(RtString("a:").find(wide), RtString::npos);
}

TEST(RtStringKinds, AppendWidensWhenEitherSideIsWide) {
    const uint16_t smile[] = {0x263A, 0};
    const char high[] = {'x', char(0xE9), 0};
    RtString s(high);
    s.append(RtString(smile));
    ASSERT_TRUE(s.isWide());
    // The narrow byte 0xE9 is sign-extended when widened.
    EXPECT_EQ(s.unitAt(1), 0xFFE9);
    EXPECT_EQ(s.unitAt(2), 0x263A);

    RtString a("foo");
    RtString joined = a + "bar" + '!';
    EXPECT_EQ(joined, RtString("foobar!"));
    EXPECT_EQ(a, RtString("foo"));
}

TEST(RtStringEquality, ComparesTextsOfEveryLengthAndKind) {
    std::string longA(40, 'q'), longB(40, 'q');
    longB[39] = 'r';
    EXPECT_EQ(RtString(longA.c_str()), RtString(longA.c_str()));
    EXPECT_NE(RtString(longA.c_str()), RtString(longB.c_str()));
    EXPECT_NE(RtString("abc"), RtString("abd"));
    EXPECT_TRUE(RtString() == RtString(""));
    EXPECT_TRUE(RtString() == static_cast<const char *>(nullptr));
    EXPECT_FALSE(RtString("a") == static_cast<const char *>(nullptr));
    EXPECT_FALSE(RtString("ab") == "abc");
    EXPECT_FALSE(RtString("abc") == "ab");
    RtString self("same");
    self = self;
    EXPECT_EQ(self, RtString("same"));
}

}  // namespace
}  // namespace tessary
