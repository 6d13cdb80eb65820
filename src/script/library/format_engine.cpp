/*
 * Expands a printf-style format into a FormatSink, taking each argument from FormatArguments as
 * the conversions ask for it. formatText copies literal runs and hands each `%` to parseSpec for
 * flags, width, precision and size. A per-conversion routine then builds an optional sign or base
 * prefix and a body. FormatWriter::field places the prefix, inner zeros and body within the width.
 * Every character passes through FormatWriter, so its count includes text the sink dropped.
 * Floating values are rendered by the host snprintf without a width, then padded here like the
 * others.
 */
#include "script/library/format_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tessary {

namespace {

// Widths and precisions beyond these only make padding: they are clamped so a script cannot make the
// formatter allocate or loop without end.
constexpr int32_t kMaxField = 1 << 24;
// hostFloatText allocates a buffer as long as the digits the precision asks for, so float
// precision stops at 65536 while other precisions may reach 1 << 24.
constexpr int32_t kMaxFloatPrecision = 1 << 16;

// One parsed conversion. centre (`|`) and centrePoint (`!`) go beyond C, and parseSpec lets `-`
// cancel centre, so field never sees both.
struct ConversionSpec {
    bool left = false, plus = false, space = false, zero = false, alternate = false;
    bool centre = false, centrePoint = false;
    int32_t width = 0;
    int32_t precision = -1;  // -1: not given
    int sizeBytes = 4;       // 1 for hh, 2 for h
    char conversion = 0;
};

// Forwards text and padding to the sink and counts every character whether or not the sink kept
// it; that count is what formatText returns and what `%n` stores.
class FormatWriter {
public:
    explicit FormatWriter(FormatSink &sink) : sink_(sink) {}

    void text(const char *s, size_t n) {
        if (n == 0) return;
        sink_.write(s, n);
        count_ += int64_t(n);
    }
    void text(std::string_view s) { text(s.data(), s.size()); }
    void pad(char c, int64_t n) {
        if (n <= 0) return;
        sink_.fill(c, size_t(n));
        count_ += n;
    }
    int64_t count() const { return count_; }

    // Writes prefix and body into the field; `zeroFill` says whether the `0` flag may pad between them.
    void field(const ConversionSpec &convSpec, std::string_view prefix, std::string_view body, bool zeroFill,
               int64_t innerZeros = 0) {
        // innerZeros are the precision zeros between prefix and digits; they count toward the
        // width like the other characters.
        int64_t length = int64_t(prefix.size() + body.size()) + innerZeros;
        int64_t padding = std::max<int64_t>(0, convSpec.width - length);
        if (convSpec.left) {
            emit(prefix, body, innerZeros);
            pad(' ', padding);
        } else if (convSpec.centre) {
            // Centring puts the smaller half before the text: width 7 around 2 characters gives 2
            // spaces before and 3 after.
            pad(' ', padding / 2);
            emit(prefix, body, innerZeros);
            pad(' ', padding - padding / 2);
        } else if (convSpec.zero && zeroFill) {
            emit(prefix, {}, 0);
            pad('0', padding + innerZeros);
            text(body);
        } else {
            pad(' ', padding);
            emit(prefix, body, innerZeros);
        }
    }

private:
    void emit(std::string_view prefix, std::string_view body, int64_t innerZeros) {
        text(prefix);
        pad('0', innerZeros);
        text(body);
    }

    FormatSink &sink_;
    int64_t count_ = 0;
};

// Saturates at kMaxField; both callers pass values already known to be non-negative.
int32_t clampField(int64_t v) { return int32_t(std::min<int64_t>(v, kMaxField)); }

// Reads flags, width, precision and size; leaves `i` on the conversion character.
void parseSpec(std::string_view f, size_t &i, ConversionSpec &convSpec, FormatArguments &args) {
    for (; i < f.size(); ++i) {
        char c = f[i];
        if (c == '-')
            convSpec.left = true;
        else if (c == '+')
            convSpec.plus = true;
        else if (c == ' ')
            convSpec.space = true;
        else if (c == '0')
            convSpec.zero = true;
        else if (c == '#')
            convSpec.alternate = true;
        else if (c == '|')
            convSpec.centre = true;
        else if (c == '!')
            convSpec.centrePoint = true;
        else
            break;
    }
    // A `*` width takes the next int argument, and a negative one means left-justified with its
    // magnitude, so -8 acts like `-8`.
    if (i < f.size() && f[i] == '*') {
        int64_t w = args.nextInt();
        if (w < 0) {
            convSpec.left = true;
            w = -w;
        }
        convSpec.width = clampField(w);
        ++i;
    } else {
        int64_t w = 0;
        // Decimal digits saturate at kMaxField at each step, so a long digit run cannot overflow.
        for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) w = std::min<int64_t>(w * 10 + (f[i] - '0'), kMaxField);
        convSpec.width = int32_t(w);
    }
    if (i < f.size() && f[i] == '.') {
        ++i;
        // A negative `*` precision counts as not given (-1), while a `.` with no digits is
        // precision 0.
        if (i < f.size() && f[i] == '*') {
            int32_t p = args.nextInt();
            convSpec.precision = p < 0 ? -1 : clampField(p);
            ++i;
        } else {
            int64_t p = 0;
            for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i)
                p = std::min<int64_t>(p * 10 + (f[i] - '0'), kMaxField);
            convSpec.precision = int32_t(p);
        }
    }
    // Each `h` toggles between 2 and 1 bytes: `h` gives 2, `hh` gives 1.
    for (; i < f.size() && (f[i] == 'h' || f[i] == 'l' || f[i] == 'L'); ++i)
        if (f[i] == 'h') convSpec.sizeBytes = convSpec.sizeBytes == 2 ? 1 : 2;
    // `l` and `L` select the long forms, which are the 32-bit and double forms already.
    if (convSpec.left) convSpec.centre = false;
}

// Digits of v in the base, written backwards into the end of `buffer`; returns them as a view.
std::string_view digitsOf(uint32_t v, unsigned base, bool upper, char (&buffer)[40]) {
    // Always emits at least one digit, so 0 gives "0"; 40 bytes hold the 32 binary digits of the
    // longest case.
    const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char *end = buffer + sizeof(buffer), *p = end;
    do {
        *--p = set[v % base];
        v /= base;
    } while (v != 0);
    return std::string_view(p, size_t(end - p));
}

void formatInteger(FormatWriter &out, const ConversionSpec &convSpec, int32_t raw) {
    char conv = convSpec.conversion;
    bool isSigned = conv == 'd' || conv == 'i';
    // h and hh first narrow to 16 or 8 bits, sign-extended for %d and %i and masked otherwise. For
    // example, 300 under %hhd or %hhu is 44, and 200 under %hhd is -56.
    uint32_t bits = uint32_t(raw);
    if (convSpec.sizeBytes == 2)
        bits = isSigned ? uint32_t(int32_t(int16_t(bits))) : (bits & 0xFFFFu);
    else if (convSpec.sizeBytes == 1)
        bits = isSigned ? uint32_t(int32_t(int8_t(bits))) : (bits & 0xFFu);

    std::string_view prefix;
    uint32_t magnitude = bits;
    if (isSigned) {
        int32_t v = int32_t(bits);
        if (v < 0) {
            prefix = "-";
            // Unsigned negation gives the magnitude even for INT32_MIN: 0x80000000 stays
            // 0x80000000 and prints as 2147483648.
            magnitude = 0u - bits;
        } else if (convSpec.plus) {
            prefix = "+";
        } else if (convSpec.space) {
            prefix = " ";
        }
    }
    unsigned base = 10;
    if (conv == 'o')
        base = 8;
    else if (conv == 'x' || conv == 'X')
        base = 16;
    else if (conv == 'b')
        base = 2;

    char buffer[40];
    std::string_view digits;
    // A precision of 0 with value 0 prints no digits, as in C.
    if (convSpec.precision != 0 || magnitude != 0) digits = digitsOf(magnitude, base, conv == 'X', buffer);
    // Precision is a minimum digit count: 42 under %.5d gets 3 inner zeros, giving 00042.
    int64_t zeros = convSpec.precision > int32_t(digits.size()) ? convSpec.precision - int64_t(digits.size()) : 0;
    // The octal leading zero is added only when neither precision zeros nor the digits already
    // start with 0, so %#.0o of 0 still prints "0".
    if (convSpec.alternate && conv == 'o' && zeros == 0 && (digits.empty() || digits[0] != '0'))
        zeros = 1;  // the alternate form's leading zero
    if (convSpec.alternate && magnitude != 0 && (conv == 'x' || conv == 'X'))
        prefix = conv == 'x' ? "0x" : "0X";  // unsigned conversions have no sign
    // The `0` flag pads only when no precision was given.
    out.field(convSpec, prefix, digits, convSpec.precision < 0, zeros);
}

// Builds a host format such as "%+.*f" from the sign and `#` flags, leaving out width, `-` and `0`
// so the host adds no padding. The first snprintf measures, and the second fills a buffer of that
// size plus the terminator.
std::string hostFloatText(const ConversionSpec &convSpec, double v) {
    std::string fmt = "%";
    if (convSpec.plus) fmt += '+';
    if (convSpec.space) fmt += ' ';
    if (convSpec.alternate) fmt += '#';
    fmt += ".*";
    fmt += convSpec.conversion;
    // Precision defaults to 6, as in C.
    int precision = convSpec.precision < 0 ? 6 : std::min(convSpec.precision, kMaxFloatPrecision);
    int needed = std::snprintf(nullptr, 0, fmt.c_str(), precision, v);
    if (needed <= 0) return {};
    std::vector<char> buf(size_t(needed) + 1);
    std::snprintf(buf.data(), buf.size(), fmt.c_str(), precision, v);
    return std::string(buf.data(), size_t(needed));
}

// Centres the text on its decimal point: as many characters before the point as after it, the odd one after.
void centreOnPoint(FormatWriter &out, const ConversionSpec &convSpec, const std::string &body) {
    size_t point = body.find('.');
    // Text without a point, such as %.0f output, falls back to ordinary centring in field, since
    // centre is set on this path.
    if (point == std::string::npos) {
        out.field(convSpec, {}, body, false);
        return;
    }
    int64_t before = int64_t(point), after = int64_t(body.size() - point - 1);
    // side is the column count left of the point. Width 9 gives side 4, so "12.345" gets 2 spaces
    // before and 9-1-4-3 = 1 after, putting the point in the fifth column.
    int64_t side = (int64_t(convSpec.width) - 1) / 2;
    int64_t leftPad = std::max<int64_t>(0, side - before);
    int64_t rightPad = std::max<int64_t>(0, int64_t(convSpec.width) - 1 - side - after);
    out.pad(' ', leftPad);
    out.text(body);
    out.pad(' ', rightPad);
}

void formatFloat(FormatWriter &out, const ConversionSpec &convSpec, double v) {
    std::string body = hostFloatText(convSpec, v);
    // `!` has effect only together with `|`.
    if (convSpec.centre && convSpec.centrePoint) {
        centreOnPoint(out, convSpec, body);
        return;
    }
    std::string_view prefix;
    std::string_view rest = body;
    // The host's sign character is split off as the prefix so `0` padding goes after it.
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+' || rest[0] == ' ')) {
        prefix = rest.substr(0, 1);
        rest.remove_prefix(1);
    }
    // Zero padding is allowed only for finite values; inf and nan are padded with spaces.
    out.field(convSpec, prefix, rest, std::isfinite(v));
}

void formatPointer(FormatWriter &out, const ConversionSpec &convSpec, uint32_t address) {
    char buffer[40];
    std::string_view digits = digitsOf(address, 16, true, buffer);
    // The address is always shown as 8 uppercase hex digits, 0x1A2B as 00001A2B, and the `0` flag
    // has no effect here.
    out.field(convSpec, {}, digits, false, 8 - int64_t(digits.size()));
}

}  // namespace

// Writes in chunks of 256 so a large width needs no large buffer.
void FormatSink::fill(char c, size_t count) {
    char chunk[256];
    std::memset(chunk, c, sizeof(chunk));
    while (count > 0) {
        size_t n = std::min(count, sizeof(chunk));
        write(chunk, n);
        count -= n;
    }
}

void StringSink::write(const char *text, size_t length) {
    // room is what is left below limit_. The excess is dropped and truncated_ set, while
    // FormatWriter still counts it.
    size_t room = limit_ - text_.size();
    if (length > room) {
        truncated_ = true;
        length = room;
    }
    text_.append(text, length);
}

void StringSink::fill(char c, size_t count) {
    size_t room = limit_ - text_.size();
    if (count > room) {
        truncated_ = true;
        count = room;
    }
    text_.append(count, c);
}

void BufferSink::write(const char *text, size_t length) {
    // Copies only what fits in capacity_ bytes and sets overflowed_ for the rest; no terminator is
    // written here.
    size_t room = capacity_ - stored_;
    if (length > room) {
        overflowed_ = true;
        length = room;
    }
    std::memcpy(buffer_ + stored_, text, length);
    stored_ += length;
}

void BufferSink::fill(char c, size_t count) {
    size_t room = capacity_ - stored_;
    if (count > room) {
        overflowed_ = true;
        count = room;
    }
    std::memset(buffer_ + stored_, c, count);
    stored_ += count;
}

int64_t formatText(std::string_view f, FormatArguments &args, FormatSink &sink) {
    FormatWriter out(sink);
    size_t i = 0;
    while (i < f.size()) {
        // Literal text up to the next `%` goes out in one write.
        size_t run = f.find('%', i);
        if (run == std::string_view::npos) run = f.size();
        out.text(f.data() + i, run - i);
        i = run;
        if (i >= f.size()) break;
        ++i;  // the '%'
        ConversionSpec convSpec;
        parseSpec(f, i, convSpec, args);
        // A format ending inside a spec, such as a trailing "%" or "%5", prints nothing for it.
        if (i >= f.size()) break;
        convSpec.conversion = f[i++];
        switch (convSpec.conversion) {
        case '%': out.text("%", 1); break;
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'b': formatInteger(out, convSpec, args.nextInt()); break;
        case 'c': {
            char c = char(args.nextInt());
            // %c prints the low byte of the next int argument.
            out.field(convSpec, {}, std::string_view(&c, 1), false);
            break;
        }
        case 's': {
            SafePointer p = args.nextPointer();
            // A null string pointer consumes its argument and produces no output, not even width
            // padding.
            if (p.address == 0) break;
            // Precision bounds the bytes read from script memory; without one the read stops at
            // kMaxField.
            size_t limit = convSpec.precision < 0 ? size_t(kMaxField) : size_t(convSpec.precision);
            out.field(convSpec, {}, args.textAt(p, limit), false);
            break;
        }
        case 'p': formatPointer(out, convSpec, args.nextPointer().address); break;
        case 'n':
            // %n stores the count so far, clamped to INT32_MAX, at the size that h or hh selected.
            args.storeCount(args.nextPointer(), int32_t(std::min<int64_t>(out.count(), INT32_MAX)), convSpec.sizeBytes);
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G': formatFloat(out, convSpec, args.nextDouble()); break;
        default:
            // An unknown conversion is printed and the rest of the format copied as it stands.
            out.text(&convSpec.conversion, 1);
            out.text(f.data() + i, f.size() - i);
            return out.count();
        }
    }
    return out.count();
}

}  // namespace tessary
