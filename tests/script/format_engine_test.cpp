/*
 * Exercises formatText, a printf-style formatter that pulls each argument through a
 * FormatArguments interface and writes its output to a sink. TableArguments hands out a fixed list
 * of cells in order, resolves text pointers through a small address map, and records `%n` stores
 * instead of writing memory. The cases check the produced text, how many arguments a format
 * consumes, what the count stores receive, and that a BufferSink truncates at its capacity while
 * the returned count still gives the full length.
 */
#include "script/library/format_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tessary {
namespace {

// Arguments from a list of cells, texts from a small map of addresses, %n stores recorded.
class TableArguments : public FormatArguments {
public:
    // Cells are consumed strictly in order, one per argument request.
    explicit TableArguments(std::vector<Value> cells) : cells_(std::move(cells)) {}

    // Each request takes the next cell whatever its kind and reads the member for the requested
    // kind, so `%.*f` takes an int cell and then a double cell.
    int32_t nextInt() override { return next().i; }
    double nextDouble() override { return next().d; }
    SafePointer nextPointer() override {
        Value v = next();
        return {v.p.address, v.p.lower, v.p.upper};
    }
    // An address missing from the map gives empty text; otherwise the stored text is cut at its
    // first NUL, then to maxLength and to the pointer's upper bound minus its address.
    std::string textAt(const SafePointer &p, size_t maxLength) override {
        auto it = texts.find(p.address);
        if (it == texts.end()) return {};
        std::string s = it->second.c_str();
        return s.substr(0, std::min<size_t>(maxLength, p.upper - p.address));
    }
    // Only records the address, count and width in bytes; no memory is written.
    void storeCount(const SafePointer &p, int32_t count, int bytes) override {
        stores.push_back({p.address, count, bytes});
    }

    struct Store {
        uint32_t address;
        int32_t count;
        int bytes;
    };
    std::map<uint32_t, std::string> texts;
    std::vector<Store> stores;
    // Counts only cells actually taken; reads past the end do not advance it.
    size_t used() const { return next_; }

private:
    // Past the end it returns a default Value without advancing, which MissingArgumentsReadAsZero
    // expects to print as 0, empty text and 0.000000.
    Value next() { return next_ < cells_.size() ? cells_[next_++] : Value{}; }
    std::vector<Value> cells_;
    size_t next_ = 0;
};

// The upper bound leaves room for the terminator: text(0x2000, 3) spans 0x2000 up to 0x2004.
Value text(uint32_t address, size_t length) { return pointerValue(address, address, uint32_t(address + length + 1)); }

TableArguments withTexts(std::vector<Value> cells) {
    TableArguments args(std::move(cells));
    args.texts[0x1000] = "hello";
    args.texts[0x2000] = "abc";
    return args;
}

// The count formatText returns must equal the characters the sink received.
std::string run(const char *f, TableArguments &args) {
    StringSink sink;
    int64_t n = formatText(f, args, sink);
    EXPECT_EQ(n, int64_t(sink.text().size())) << f;
    return sink.text();
}

std::string format(const char *f, std::vector<Value> cells) {
    TableArguments args = withTexts(std::move(cells));
    return run(f, args);
}

struct Case {
    const char *format;
    std::vector<Value> args;
    const char *expected;
};

TEST(FormatEngine, ConversionsFlagsAndWidths) {
    // '|' centres within the width, with the odd space going to the right ("%|7d" of 42 gives two
    // spaces, 42, three spaces); with '!' as well, a floating value centres on its decimal point;
    // '-' together with '|' left-aligns.
    const std::vector<Case> cases = {
        {"%|7d", {intValue(42)}, "  42   "},
        {"%|5d", {intValue(42)}, " 42  "},
        {"%b", {intValue(5)}, "101"},
        {"%8b", {intValue(10)}, "    1010"},
        {"%d", {intValue(-2147483647 - 1)}, "-2147483648"},
        {"%i|%-5d|%5d", {intValue(1), intValue(42), intValue(-42)}, "1|42   |  -42"},
        {"%05d", {intValue(-42)}, "-0042"},
        {"%-05d|", {intValue(7)}, "7    |"},
        {"%+d % d %+d", {intValue(5), intValue(5), intValue(-5)}, "+5  5 -5"},
        {"%.3d|%.0d|%5.3d", {intValue(7), intValue(0), intValue(-7)}, "007|| -007"},
        {"%08.3d", {intValue(7)}, "     007"},
        {"%u %x %X %o", {intValue(-1), intValue(-1), intValue(0xABC), intValue(8)}, "4294967295 ffffffff ABC 10"},
        {"%#o %#x %#X %#x", {intValue(8), intValue(255), intValue(255), intValue(0)}, "010 0xff 0XFF 0"},
        {"%#08x", {intValue(255)}, "0x0000ff"},
        {"%hd %hu %ld %lu", {intValue(65535), intValue(65537), intValue(7), intValue(-1)}, "-1 1 7 4294967295"},
        {"%*d|%*d|%-*d|",
         {intValue(5), intValue(42), intValue(-5), intValue(42), intValue(3), intValue(1)},
         "   42|42   |1  |"},
        {"%.*f|%.*d", {intValue(2), doubleValue(3.14159), intValue(-1), intValue(9)}, "3.14|9"},
        {"%c%3c%-3c|", {intValue('A'), intValue('B'), intValue('C')}, "A  BC  |"},
        {"%s|%.2s|%-7s|%7s",
         {text(0x1000, 5), text(0x1000, 5), text(0x2000, 3), text(0x2000, 3)},
         "hello|he|abc    |    abc"},
        {"%|7s|", {text(0x2000, 3)}, "  abc  |"},
        {"[%s][%5s]", {pointerValue(0, 0, 0), pointerValue(0, 0, 0)}, "[][]"},
        {"%p %p", {pointerValue(0x1234, 0, 0), pointerValue(0xDEADBEEF, 0, 0)}, "00001234 DEADBEEF"},
        {"100%% %5%", {}, "100% %"},
        {"%f %.2f %.0f", {doubleValue(3.14159), doubleValue(2.675), doubleValue(2.5)}, "3.141590 2.67 2"},
        {"%e %E %.2e",
         {doubleValue(314.159), doubleValue(0.5), doubleValue(-1234.5)},
         "3.141590e+02 5.000000E-01 -1.23e+03"},
        {"%g %g %g %G %g",
         {doubleValue(0.0001), doubleValue(0.00001), doubleValue(1234567), doubleValue(1e-10), doubleValue(100)},
         "0.0001 1e-05 1.23457e+06 1E-10 100"},
        {"%#.0f %#g", {doubleValue(3), doubleValue(1)}, "3. 1.00000"},
        {"%08.2f|%-8.1f|%+.1f|% .1f",
         {doubleValue(-3.5), doubleValue(2), doubleValue(2), doubleValue(2)},
         "-0003.50|2.0     |+2.0| 2.0"},
        {"%010f", {doubleValue(1.0 / 0.0)}, "       inf"},
        {"%Lf %lf", {doubleValue(1.5), doubleValue(2.5)}, "1.500000 2.500000"},
        // Centring a floating value on its point, against plain centring of the same text.
        {"[%|!9.1f][%|9.1f]", {doubleValue(123.5), doubleValue(123.5)}, "[ 123.5   ][  123.5  ]"},
        {"[%|!9.3f]", {doubleValue(1.5)}, "[   1.500 ]"},
        {"[%!9.1f]", {doubleValue(1.5)}, "[      1.5]"},
        // An unknown conversion prints its character and copies the rest of the format untouched.
        {"a%kb %d %s", {intValue(1)}, "akb %d %s"},
        {"x%5.2qy%%", {}, "xqy%%"},
        {"trailing %", {}, "trailing "},
        {"%-|6d|", {intValue(1)}, "1     |"},
    };
    // Each case builds its own TableArguments, so no consumed cells carry over between cases.
    for (const Case &c : cases) EXPECT_EQ(format(c.format, c.args), c.expected) << "format " << c.format;
}

// After the unknown `%y` the rest of the format is copied verbatim, so only one of the two cells
// is taken.
TEST(FormatEngine, UnknownConversionTakesNoFurtherArguments) {
    TableArguments args({intValue(1), intValue(2)});
    EXPECT_EQ(run("%d %y %d", args), "1 y %d");
    EXPECT_EQ(args.used(), 1u);
}

// `%n` stores the 3 characters of "abc" as 4 bytes; `%5d` then adds 5, so `%hn` stores 8 as 2
// bytes.
TEST(FormatEngine, CountStoresTheCharactersSoFar) {
    Value p1 = pointerValue(0x300, 0x300, 0x304), p2 = pointerValue(0x310, 0x310, 0x312);
    TableArguments args({p1, intValue(7), p2});
    EXPECT_EQ(run("abc%n%5d%hn!", args), "abc    7!");
    ASSERT_EQ(args.stores.size(), 2u);
    EXPECT_EQ(args.stores[0].address, 0x300u);
    EXPECT_EQ(args.stores[0].count, 3);
    EXPECT_EQ(args.stores[0].bytes, 4);
    EXPECT_EQ(args.stores[1].count, 8);
    EXPECT_EQ(args.stores[1].bytes, 2);
}

TEST(FormatEngine, MissingArgumentsReadAsZero) { EXPECT_EQ(format("%d %s|%f", {}), "0 |0.000000"); }

// Capacity 5 keeps "ab123" and leaves the rest '#', while the count is the full 10. The second run
// shows that 4 spaces are stored and buffer[4] still holds the '3' from before.
TEST(FormatEngine, BufferSinkNeverWritesPastItsCapacity) {
    unsigned char buffer[8];
    std::memset(buffer, '#', sizeof(buffer));
    BufferSink sink(buffer, 5);
    TableArguments args({intValue(12345678)});
    EXPECT_EQ(formatText("ab%d", args, sink), 10);
    EXPECT_TRUE(sink.overflowed());
    EXPECT_EQ(sink.stored(), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), 8), "ab123###");

    BufferSink padded(buffer, 4);
    TableArguments none({intValue(1)});
    EXPECT_EQ(formatText("%100d", none, padded), 100);
    EXPECT_EQ(padded.stored(), 4u);
    EXPECT_EQ(buffer[4], '3');
}

// The count stays between 2^20 and 2^26, so the huge width and precision are clamped rather than
// honoured, and the sink still stores only 4 bytes.
TEST(FormatEngine, HugeWidthsAndPrecisionsAreClamped) {
    unsigned char buffer[4];
    BufferSink sink(buffer, sizeof(buffer));
    TableArguments args({intValue(1), doubleValue(1.0)});
    int64_t n = formatText("%99999999999999d%.99999999999f", args, sink);
    EXPECT_GT(n, int64_t(1) << 20);
    EXPECT_LT(n, int64_t(1) << 26);
    EXPECT_EQ(sink.stored(), 4u);
}

}  // namespace
}  // namespace tessary
