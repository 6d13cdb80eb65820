/*
 * Tests the scanf-style engine and the script's integer division. scanText reads characters from a
 * StringScanInput and asks a ScanTargets for a destination whenever a conversion stores a value.
 * MemoryTargets answers with consecutive 32-byte slots of one byte buffer filled with 0xEE, and
 * bounds each slot by the size given for it, so the rest of the slot serves as guard bytes. The
 * scan helper checks those guards after every run, and each test then reads the slots back as
 * ints, halves, floats, doubles or text. The last test checks scriptDivide's quotient and
 * remainder pairs directly.
 */
#include "script/library/scan_engine.h"

#include "script/library/c_library_division.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace tessary {
namespace {

// Destinations in a small byte memory: each pointer argument is a slot of 16 bytes with the given size
// as its bounds, and guard bytes after it that no store may touch.
class MemoryTargets : public ScanTargets {
public:
    // Every slot starts 32 bytes after the previous one; bytes from the slot's size up to 32 stay
    // 0xEE unless a store escapes its bounds.
    static constexpr uint32_t kSlot = 32;
    explicit MemoryTargets(std::vector<uint32_t> sizes)
        : sizes_(std::move(sizes)), memory_(sizes_.size() * kSlot, 0xEE) {}

    // Slot i gets address and lower bound i * 32 and upper bound i * 32 + size. Once the sizes run
    // out, a default SafePointer is returned, but next_ still counts the request.
    SafePointer nextPointer() override {
        uint32_t i = uint32_t(next_++);
        if (i >= sizes_.size()) return {};
        return {i * kSlot, i * kSlot, i * kSlot + sizes_[i]};
    }
    // Copies the first `bytes` bytes of the uint32_t, so a short conversion writes only two bytes
    // of its slot.
    bool storeInteger(const SafePointer &p, uint32_t value, int bytes) override {
        return put(p, &value, size_t(bytes));
    }
    // asDouble selects an 8-byte double store; otherwise the value is narrowed and stored as a
    // 4-byte float.
    bool storeFloating(const SafePointer &p, double value, bool asDouble) override {
        float f = float(value);
        return asDouble ? put(p, &value, 8) : put(p, &f, 4);
    }
    // The terminator counts against the bounds: "abcdef" with terminate needs 7 bytes.
    bool storeText(const SafePointer &p, std::string_view text, bool terminate) override {
        std::string bytes(text);
        if (terminate) bytes += '\0';
        return put(p, bytes.data(), bytes.size());
    }

    int32_t integer(size_t slot) const {
        int32_t v;
        std::memcpy(&v, &memory_[slot * kSlot], 4);
        return v;
    }
    uint16_t half(size_t slot) const {
        uint16_t v;
        std::memcpy(&v, &memory_[slot * kSlot], 2);
        return v;
    }
    float single(size_t slot) const {
        float v;
        std::memcpy(&v, &memory_[slot * kSlot], 4);
        return v;
    }
    double real(size_t slot) const {
        double v;
        std::memcpy(&v, &memory_[slot * kSlot], 8);
        return v;
    }
    std::string bytes(size_t slot, size_t n) const {
        return std::string(reinterpret_cast<const char *>(&memory_[slot * kSlot]), n);
    }
    std::string text(size_t slot) const { return std::string(reinterpret_cast<const char *>(&memory_[slot * kSlot])); }
    // Only the guard bytes are checked, so bytes inside a slot's size that nothing wrote also stay
    // 0xEE and can be tested for.
    bool guardsIntact() const {
        for (size_t i = 0; i < sizes_.size(); ++i)
            for (size_t b = sizes_[i]; b < kSlot; ++b)
                if (memory_[i * kSlot + b] != 0xEE) return false;
        return true;
    }
    // Counts nextPointer calls, which shows whether a suppressed conversion asked for a
    // destination.
    size_t pointersTaken() const { return next_; }

private:
    // The sum is widened to 64 bits so that it cannot wrap; a refused store writes nothing. For
    // example, slot 0 of size 3 with a 7-byte text gives 0 + 7 > 3, so the store is refused.
    bool put(const SafePointer &p, const void *data, size_t n) {
        if (p.address < p.lower || uint64_t(p.address) + n > p.upper) return false;
        std::memcpy(&memory_[p.address], data, n);
        return true;
    }

    std::vector<uint32_t> sizes_;
    std::vector<unsigned char> memory_;
    size_t next_ = 0;
};

// Runs one scan and checks after every call that no store reached a guard byte.
int scan(const char *input, const char *format, MemoryTargets &targets) {
    StringScanInput in(input);
    int n = scanText(format, in, targets);
    EXPECT_TRUE(targets.guardsIntact()) << format;
    return n;
}

TEST(ScanEngine, IntegerConversions) {
    struct Case {
        const char *input, *format;
        int32_t expected;
    };
    // Widths cut the digits: "12345" with %3d gives 123, "-123" with %2d gives -1. "0x" with %x
    // still counts one item, worth 0. 4294967295 read by %u reads back as -1 through the int32
    // view.
    const std::vector<Case> cases = {
        {"42", "%d", 42},      {"  -17", "%d", -17}, {"+8", "%i", 8},          {"0x1F", "%i", 31},
        {"017", "%i", 15},     {"-0x10", "%i", -16}, {"ff", "%x", 255},        {"0XfF", "%X", 255},
        {"17", "%o", 15},      {"101", "%b", 5},     {"4294967295", "%u", -1}, {"1A2B", "%p", 0x1A2B},
        {"12345", "%3d", 123}, {"-123", "%2d", -1},  {"0x", "%x", 0},          {"7", "%ld", 7},
    };
    for (const Case &c : cases) {
        MemoryTargets t({4});
        EXPECT_EQ(scan(c.input, c.format, t), 1) << c.format << " on " << c.input;
        EXPECT_EQ(t.integer(0), c.expected) << c.format << " on " << c.input;
    }
}

TEST(ScanEngine, SeveralItemsWidthsAndLiterals) {
    MemoryTargets t({4, 4, 4});
    // %3d takes 123 and %d the remaining 45. The blank in the format skips the space, "x=" matches
    // literally, and the last %d reads 9.
    EXPECT_EQ(scan("12345 x=9", "%3d%d x=%d", t), 3);
    EXPECT_EQ(t.integer(0), 123);
    EXPECT_EQ(t.integer(1), 45);
    EXPECT_EQ(t.integer(2), 9);

    MemoryTargets percent({4});
    // The expected count of 1 requires the blank before '%' to be skipped when %% is matched.
    EXPECT_EQ(scan(" % 7", "%%%d", percent), 1);
    EXPECT_EQ(percent.integer(0), 7);
}

TEST(ScanEngine, ShortStoresTouchTwoBytes) {
    MemoryTargets t({2});
    // 70000 & 0xFFFF is 4464. With only 2 bytes of bounds, any wider store would be refused or
    // reach the guards.
    EXPECT_EQ(scan("70000", "%hd", t), 1);
    EXPECT_EQ(t.half(0), uint16_t(70000 & 0xFFFF));
}

TEST(ScanEngine, FloatingConversionsStoreFloatOrDouble) {
    // The slot sizes follow the length modifiers: 4 bytes for %f and %g, 8 bytes for %lf and %Le.
    MemoryTargets t({4, 8, 8, 4});
    EXPECT_EQ(scan("3.5 2.25e2 -1.5E-3 .5", "%f %lf %Le %g", t), 4);
    EXPECT_FLOAT_EQ(t.single(0), 3.5f);
    EXPECT_DOUBLE_EQ(t.real(1), 225.0);
    EXPECT_DOUBLE_EQ(t.real(2), -0.0015);
    EXPECT_FLOAT_EQ(t.single(3), 0.5f);

    MemoryTargets bad({4});
    // With no digits before the exponent, %f matches nothing and no item is counted.
    EXPECT_EQ(scan("e5", "%f", bad), 0);
}

TEST(ScanEngine, TextConversionsAndScanSets) {
    MemoryTargets words({8, 8});
    EXPECT_EQ(scan("  hello world", "%s%s", words), 2);
    EXPECT_EQ(words.text(0), "hello");
    EXPECT_EQ(words.text(1), "world");

    MemoryTargets limited({8, 8});
    EXPECT_EQ(scan("abcdefgh", "%5s%s", limited), 2);
    EXPECT_EQ(limited.text(0), "abcde");
    EXPECT_EQ(limited.text(1), "fgh");

    MemoryTargets chars({4, 4});
    // %c does not skip whitespace and %3c writes exactly three bytes. Neither adds a terminator,
    // so the next byte in each slot stays 0xEE.
    EXPECT_EQ(scan(" xyzw", "%c%3c", chars), 2);
    EXPECT_EQ(chars.bytes(0, 2), std::string(" \xEE"));
    EXPECT_EQ(chars.bytes(1, 4), std::string("xyz\xEE"));

    MemoryTargets set({8, 8, 4});
    EXPECT_EQ(scan("name,5", "%[^,],%d", set), 2);
    EXPECT_EQ(set.text(0), "name");
    EXPECT_EQ(set.integer(1), 5);

    MemoryTargets ranges({8, 8});
    EXPECT_EQ(scan("abc123", "%[a-z]%[0-9]", ranges), 2);
    EXPECT_EQ(ranges.text(0), "abc");
    EXPECT_EQ(ranges.text(1), "123");

    MemoryTargets bracket({8});
    // A ']' right after '[' and a '-' at the end are both literal set members, so the scan stops
    // at the space.
    EXPECT_EQ(scan("]]-x a", "%[]x-]", bracket), 1);
    EXPECT_EQ(bracket.text(0), "]]-x");

    MemoryTargets empty({8});
    // A set that matches no character, or a set with no closing ']', stores nothing and gives 0.
    EXPECT_EQ(scan("123", "%[a-z]", empty), 0);
    MemoryTargets unclosed({8});
    EXPECT_EQ(scan("abc", "%[abc", unclosed), 0);
}

TEST(ScanEngine, SuppressionAndCount) {
    MemoryTargets t({4, 4});
    // %*d reads 1 without taking a pointer, so 2 lands in slot 0 and only one pointer is
    // requested.
    EXPECT_EQ(scan("1 2", "%*d %d", t), 1);
    EXPECT_EQ(t.integer(0), 2);
    EXPECT_EQ(t.pointersTaken(), 1u);

    MemoryTargets counted({4, 4});
    // %n stores the characters consumed so far, two spaces plus "123" = 5, and does not add to the
    // returned count.
    EXPECT_EQ(scan("  123abc", "%d%n", counted), 1);
    EXPECT_EQ(counted.integer(1), 5);
}

TEST(ScanEngine, FailuresGiveEofOrTheItemsSoFar) {
    struct Case {
        const char *input, *format;
        int expected;
    };
    // -1 comes back when the input ends before any item, even when a literal such as x is still
    // pending. A mismatch gives the count so far, as do a %c that meets the end, the unknown %y,
    // and %n on empty input.
    const std::vector<Case> cases = {
        {"", "%d", -1},     {"   ", "%d", -1}, {"abc", "%d", 0},     {"5", "%d %d", 1},
        {"a5b", "a%db", 1}, {"y5", "x%d", 0},  {"", "x%d", -1},      {"5 ", "%d %c", 1},
        {"", "%c", -1},     {"-", "%d", 0},    {"1", "%d %y %d", 1}, {"", "%n", 0},
    };
    for (const Case &c : cases) {
        MemoryTargets t({4, 4});
        EXPECT_EQ(scan(c.input, c.format, t), c.expected) << c.format << " on '" << c.input << "'";
    }
}

TEST(ScanEngine, RefusedStoreStopsWithoutWritingOutside) {
    MemoryTargets t({3, 4});
    // %s needs 7 bytes for "abcdef" and its terminator, but slot 0 allows only 3. The refused
    // store ends the scan with 0 before %d runs.
    EXPECT_EQ(scan("abcdef 9", "%s %d", t), 0);
    EXPECT_EQ(t.bytes(0, 3), std::string("\xEE\xEE\xEE"));
}

TEST(ScriptDivision, TruncatesThenMovesNegativeQuotientsUp) {
    struct Case {
        int32_t a, b, quotient, remainder;
    };
    // Take 7 / -2: truncation would give -3, but the expected quotient is -2 with remainder 3,
    // since -2 * -2 + 3 = 7. By contrast, -7 / 2 keeps -3 with remainder -1. Dividing by 0 gives
    // quotient 0 with a as the remainder, and INT_MIN / -1 gives INT_MIN.
    const std::vector<Case> cases = {
        {7, -2, -2, 3},
        {7, 2, 3, 1},
        {-7, 2, -3, -1},
        {-7, -2, 3, -1},
        {6, -3, -2, 0},
        {1, -5, 0, 1},
        {5, 0, 0, 5},
        {INT_MIN, -1, INT_MIN, 0},
        {INT_MAX, INT_MIN, 0, INT_MAX},
    };
    for (const Case &c : cases) {
        DivisionResult r = scriptDivide(c.a, c.b);
        EXPECT_EQ(r.quotient, c.quotient) << c.a << " / " << c.b;
        EXPECT_EQ(r.remainder, c.remainder) << c.a << " % " << c.b;
    }
}

}  // namespace
}  // namespace tessary
