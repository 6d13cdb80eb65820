/*
 * Reads values from a ScanInput as a scanf-style format directs, storing each through the next
 * pointer ScanTargets hands out. scanText walks the format, matching whitespace and literal
 * characters itself. It parses each `%` spec and dispatches to readInteger, readFloating or
 * readText. These read through a Field, which caps the characters taken at the spec's width, on
 * top of a Scanner that counts consumed characters for `%n`. At most one character is pushed back
 * at a time. A Step result tells scanText whether to stop with a matching or an input failure.
 */
#include "script/library/scan_engine.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace tessary {

namespace {

// A conversion without a width reads at most this much: input is bounded, but a file may be large.
constexpr int64_t kUnlimited = 1 << 24;

// MatchFailure: the input does not fit, and scanning stops with the count so far. InputFailure:
// the input ran out first.
enum class Step { Ok, MatchFailure, InputFailure };

class Scanner {
public:
    explicit Scanner(ScanInput &input) : input_(input) {}

    // consumed_ follows get and unget so `%n` sees only characters kept; -1 at the end is neither
    // counted nor pushed back.
    int get() {
        int c = input_.get();
        if (c >= 0) ++consumed_;
        return c;
    }
    void unget(int c) {
        if (c >= 0) {
            input_.unget(c);
            --consumed_;
        }
    }
    // Reads and pushes back, so it uses up the input's single push-back.
    int peek() {
        int c = get();
        unget(c);
        return c;
    }
    void skipSpace() {
        int c;
        while ((c = get()) >= 0 && std::isspace(c))
            ;
        unget(c);
    }
    int64_t consumed() const { return consumed_; }

private:
    ScanInput &input_;
    int64_t consumed_ = 0;
};

// Reads at most `width` characters of one field.
class Field {
public:
    // A width of 0 (not given) becomes kUnlimited.
    Field(Scanner &s, int64_t width) : s_(s), remaining_(width > 0 ? width : kUnlimited) {}
    int next() {
        // Once the width is used up, next reports the end of the field as -1 without reading.
        if (remaining_ <= 0) return -1;
        int c = s_.get();
        if (c >= 0) --remaining_;
        return c;
    }
    void back(int c) {
        if (c >= 0) {
            s_.unget(c);
            ++remaining_;
        }
    }

private:
    Scanner &s_;
    int64_t remaining_;
};

// Letters map to 10 and up and anything else to 99, so `digitValue(c) < base` rejects non-digits
// and -1 for the bases used here.
int digitValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Integer in the given base (0: decided by a 0x or 0 prefix), wrapping to 32 bits like the C library's
// conversions on a 32-bit machine.
Step readInteger(Scanner &s, int64_t width, int base, uint32_t &value) {
    Field in(s, width);
    bool negative = false;
    int c = in.next();
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = in.next();
    }
    // A leading 0 followed by x selects hex for %x and %i. For %i, a 0 without x selects octal,
    // and that 0 is then read as a digit.
    if ((base == 16 || base == 0) && c == '0') {
        int after = in.next();
        if (after == 'x' || after == 'X') {
            base = 16;
            c = in.next();
            // "0x" with no hex digit after it reads as 0 with the x consumed: "0xg" gives 0 and
            // leaves g.
            if (digitValue(c) >= 16) {
                in.back(c);
                value = 0;
                return Step::Ok;
            }
        } else {
            in.back(after);
            if (base == 0) base = 8;
        }
    }
    if (base == 0) base = 10;
    // A sign with no digits is a matching failure, and the sign stays consumed.
    if (digitValue(c) >= base) {
        in.back(c);
        return Step::MatchFailure;
    }
    uint32_t v = 0;
    // Accumulation wraps modulo 2^32, so 4294967297 reads as 1.
    for (; digitValue(c) < base; c = in.next()) v = v * uint32_t(base) + uint32_t(digitValue(c));
    in.back(c);
    // Negation also wraps: "-1" stores 0xFFFFFFFF.
    value = negative ? 0u - v : v;
    return Step::Ok;
}

Step readFloating(Scanner &s, int64_t width, double &value) {
    Field in(s, width);
    std::string text;
    int c = in.next();
    if (c == '+' || c == '-') {
        // A `+` is left out of the text because std::from_chars does not accept one.
        if (c == '-') text += '-';
        c = in.next();
    }
    int digits = 0;
    for (; c >= '0' && c <= '9'; c = in.next(), ++digits) text += char(c);
    if (c == '.') {
        text += '.';
        for (c = in.next(); c >= '0' && c <= '9'; c = in.next(), ++digits) text += char(c);
    }
    // digits counts both sides of the point, so "." alone fails while ".5" and "5." parse.
    if (digits == 0) {
        in.back(c);
        return Step::MatchFailure;
    }
    if (c == 'e' || c == 'E') {
        std::string exponent = "e";
        c = in.next();
        if (c == '+' || c == '-') {
            exponent += char(c);
            c = in.next();
        }
        bool any = false;
        for (; c >= '0' && c <= '9'; c = in.next(), any = true) exponent += char(c);
        // A dangling exponent marker is consumed but not part of the number.
        if (any) text += exponent;
    }
    in.back(c);
    // When from_chars reports an error, strtod parses the same text.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        value = std::strtod(text.c_str(), nullptr);
    return Step::Ok;
}

struct ScanSet {
    std::bitset<256> members;
    bool negated = false;
    // Comparing with negated inverts membership for `[^...]`.
    bool contains(int c) const { return members.test(size_t(c)) != negated; }
};

// Parses the set after '['; leaves `i` after the closing ']'. False when the set is not closed.
bool parseScanSet(std::string_view f, size_t &i, ScanSet &set) {
    if (i < f.size() && f[i] == '^') {
        set.negated = true;
        ++i;
    }
    bool first = true;
    // A `]` right after `[` or `[^` is a member, not the end.
    while (i < f.size() && (f[i] != ']' || first)) {
        unsigned char lo = (unsigned char)f[i];
        // A range adds its members in either order, so z-a equals a-z. A `-` first, last or before
        // `]` is literal.
        if (i + 2 < f.size() && f[i + 1] == '-' && f[i + 2] != ']') {
            unsigned char hi = (unsigned char)f[i + 2];
            for (unsigned c = std::min(lo, hi); c <= std::max(lo, hi); ++c) set.members.set(c);
            i += 3;
        } else {
            set.members.set(lo);
            ++i;
        }
        first = false;
    }
    if (i >= f.size()) return false;
    ++i;
    return true;
}

Step readText(Scanner &s, int64_t width, char conversion, const ScanSet *set, std::string &text) {
    // %c without a width reads exactly one character, and whitespace is taken like anything else.
    if (conversion == 'c' && width <= 0) width = 1;
    Field in(s, width);
    int c;
    while ((c = in.next()) >= 0) {
        bool take = conversion == 'c' || (conversion == 's' ? !std::isspace(c) : set->contains(c));
        if (!take) {
            in.back(c);
            break;
        }
        text += char(c);
    }
    if (!text.empty()) return Step::Ok;
    // An empty field is an input failure only when the input is exhausted; otherwise it is a
    // matching failure.
    return c < 0 && s.peek() < 0 ? Step::InputFailure : Step::MatchFailure;
}

// %i returns 0 so readInteger decides from the prefix; %x, %X and %p fall to 16.
int baseOf(char conversion) {
    switch (conversion) {
    case 'd':
    case 'u': return 10;
    case 'i': return 0;
    case 'o': return 8;
    case 'b': return 2;
    default: return 16;
    }
}

}  // namespace

int scanText(std::string_view f, ScanInput &input, ScanTargets &targets) {
    Scanner s(input);
    int assigned = 0;
    bool converted = false;
    // Gives -1 only when no conversion, assigned or suppressed, succeeded before the input ran
    // out.
    auto inputFailure = [&] { return converted ? assigned : -1; };
    size_t i = 0;
    while (i < f.size()) {
        unsigned char fc = (unsigned char)f[i];
        // Whitespace in the format skips any amount of input whitespace, including none.
        if (std::isspace(fc)) {
            s.skipSpace();
            ++i;
            continue;
        }
        // %% matches a literal percent after skipping whitespace; the two increments consume both
        // format characters.
        if (fc != '%' || (i + 1 < f.size() && f[i + 1] == '%')) {
            if (fc == '%') {
                ++i;
                s.skipSpace();
            }
            int c = s.get();
            if (c < 0) return inputFailure();
            if (c != fc) {
                s.unget(c);
                return assigned;
            }
            ++i;
            continue;
        }
        ++i;
        bool suppress = i < f.size() && f[i] == '*';
        if (suppress) ++i;
        int64_t width = 0;
        for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i)
            width = std::min<int64_t>(width * 10 + (f[i] - '0'), kUnlimited);
        int bytes = 4;
        bool longForm = false;
        for (; i < f.size() && (f[i] == 'h' || f[i] == 'l' || f[i] == 'L'); ++i) {
            if (f[i] == 'h')
                bytes = bytes == 2 ? 1 : 2;
            else
                longForm = true;
        }
        if (i >= f.size()) return assigned;
        char conv = f[i++];
        // %n stores the characters consumed so far, skips no whitespace and is not counted in the
        // result.
        if (conv == 'n') {
            if (!suppress && !targets.storeInteger(targets.nextPointer(), uint32_t(s.consumed()), bytes))
                return assigned;
            continue;
        }
        // Only %c and %[ keep leading whitespace.
        if (conv != 'c' && conv != '[') {
            s.skipSpace();
        }
        // Input already at its end before a conversion is an input failure.
        if (s.peek() < 0) return inputFailure();

        Step step = Step::MatchFailure;
        bool stored = true;
        switch (conv) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'b':
        case 'p': {
            uint32_t v = 0;
            step = readInteger(s, width, baseOf(conv), v);
            if (step == Step::Ok && !suppress)
                stored = targets.storeInteger(targets.nextPointer(), v, conv == 'p' ? 4 : bytes);
            break;
        }
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G': {
            double v = 0;
            step = readFloating(s, width, v);
            // l or L sets asDouble.
            if (step == Step::Ok && !suppress) stored = targets.storeFloating(targets.nextPointer(), v, longForm);
            break;
        }
        case 's':
        case 'c':
        case '[': {
            ScanSet set;
            if (conv == '[' && !parseScanSet(f, i, set)) return assigned;
            std::string text;
            step = readText(s, width, conv, &set, text);
            // Only %c is stored without a terminator.
            if (step == Step::Ok && !suppress) stored = targets.storeText(targets.nextPointer(), text, conv != 'c');
            break;
        }
        default: return assigned;
        }
        if (step == Step::InputFailure) return inputFailure();
        // A store the target refused ends the scan just as a matching failure does.
        if (step == Step::MatchFailure || !stored) return assigned;
        converted = true;
        // Suppressed conversions set converted but add nothing to the count.
        if (!suppress) ++assigned;
    }
    return assigned;
}

}  // namespace tessary
