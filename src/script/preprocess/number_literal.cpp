/*
 * Scans one numeric literal and classifies it. Hex, octal or decimal digits accumulate into a
 * value kept to 32 bits with an overflow flag, and a fraction or exponent makes the literal
 * floating. The suffixes f, u and l are read in that order. Any word characters or dots left after
 * that are consumed into the literal and mark it malformed. Integers take their kind from the
 * suffixes, the value and the base.
 */
#include "script/preprocess/number_literal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tessary {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isWordChar(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}
int digitValue(char c) {
    if (isDigit(c)) return c - '0';
    // Valid only for hex letters: '| 0x20' lowers 'A'-'F', so both cases map to 10-15.
    return (c | 0x20) - 'a' + 10;
}

constexpr double kFloatMax = 3.4028235e38;

// Receives the literal without suffixes. From_chars does not give a usable value on out-of-range
// input, so strtod runs on a null-terminated copy instead.
double toDouble(std::string_view digits) {
    double value = 0.0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: strtod gives infinity or zero.
        std::string copy(digits);
        value = std::strtod(copy.c_str(), nullptr);
    }
    return value;
}

// Integer digits in the given base; the value wraps past 32 bits and `overflow` remembers it.
std::size_t scanDigits(std::string_view text, std::size_t pos, int base, std::uint64_t &value, bool &overflow,
                       bool &badDigit) {
    while (pos < text.size()) {
        const char c = text[pos];
        const bool ok = base == 16 ? isHexDigit(c) : isDigit(c);
        if (!ok) break;
        const int d = digitValue(c);
        // In octal, 8 and 9 are still consumed but flagged, so 09 is one malformed literal rather
        // than 0 followed by 9.
        if (d >= base) badDigit = true;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        // Masking keeps value below 2^32, so the next multiply cannot overflow 64 bits; for
        // example, 0x100000000 ends as 0 with overflow set.
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            value &= 0xFFFFFFFFull;
        }
        ++pos;
    }
    return pos;
}

}  // namespace

NumberLiteral scanNumberLiteral(std::string_view text, std::size_t start) {
    NumberLiteral lit;
    std::size_t pos = start;
    std::uint64_t value = 0;
    bool overflow = false;
    bool badDigit = false;
    bool floating = false;
    bool hex = false;
    bool octal = false;

    if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        hex = true;
        const std::size_t digitsStart = pos + 2;
        pos = scanDigits(text, digitsStart, 16, value, overflow, badDigit);
        // 0x with no digits after it is malformed.
        if (pos == digitsStart) badDigit = true;
    } else {
        // A lone 0 is decimal; only 0 followed by a digit is octal.
        octal = text[pos] == '0' && pos + 1 < text.size() && isDigit(text[pos + 1]);
        pos = scanDigits(text, pos, octal ? 8 : 10, value, overflow, badDigit);
        if (pos < text.size() && text[pos] == '.') {
            floating = true;
            ++pos;
            while (pos < text.size() && isDigit(text[pos])) ++pos;
        }
        if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
            std::size_t e = pos + 1;
            if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
            // An 'e' without digits, as in 1e+, is not an exponent; the tail check then takes the
            // 'e' into a malformed literal.
            if (e < text.size() && isDigit(text[e])) {
                floating = true;
                pos = e;
                while (pos < text.size() && isDigit(text[pos])) ++pos;
            }
        }
        if (floating) {
            octal = false;
            badDigit = false;  // 09.5 is a valid floating literal
        }
    }
    const std::size_t numberEnd = pos;

    bool fSuffix = false;
    bool lSuffix = false;
    // Hex literals take no f suffix, because scanDigits already consumed 'f' as a hex digit.
    if (!hex && pos < text.size() && (text[pos] == 'f' || text[pos] == 'F')) {
        fSuffix = true;
        ++pos;
    }
    if (pos < text.size() && (text[pos] == 'u' || text[pos] == 'U')) {
        lit.unsignedSuffix = true;
        ++pos;
    }
    if (pos < text.size() && (text[pos] == 'l' || text[pos] == 'L')) {
        lSuffix = true;
        ++pos;
    }
    // Whatever word characters follow belong to the malformed literal, not to a new token.
    if (pos < text.size() && (isWordChar(text[pos]) || text[pos] == '.')) {
        lit.malformed = true;
        while (pos < text.size() && (isWordChar(text[pos]) || text[pos] == '.')) ++pos;
    }
    // An f suffix on an octal integer, or u on a floating literal, makes it malformed.
    if (badDigit || (fSuffix && octal) || (lit.unsignedSuffix && (floating || fSuffix))) {
        lit.malformed = true;
    }
    lit.length = pos - start;

    if (floating || fSuffix) {
        lit.floatValue = toDouble(text.substr(start, numberEnd - start));
        // 1e39f exceeds the float range and becomes Double.
        const bool isFloat = fSuffix && !lSuffix && std::fabs(lit.floatValue) <= kFloatMax;
        lit.kind = isFloat ? NumberKind::Float : NumberKind::Double;
        return lit;
    }

    lit.intValue = static_cast<std::uint32_t>(value);
    if (lit.unsignedSuffix) {
        lit.kind = lSuffix ? NumberKind::UnsignedLong : NumberKind::UnsignedInt;
    } else if (lSuffix) {
        // With l alone, 0xFFFFFFFF reached without overflow becomes UnsignedLong; any other value
        // becomes Long.
        lit.kind = (!overflow && value == 0xFFFFFFFFull) ? NumberKind::UnsignedLong : NumberKind::Long;
    } else if (!overflow && value <= 0x7FFFFFFFull) {
        lit.kind = NumberKind::Int;
    } else {
        // Without suffixes, a value above 0x7FFFFFFF or one that overflowed is UnsignedInt in hex
        // or octal and UnsignedLong in decimal: 0x80000000 is UnsignedInt, 3000000000
        // UnsignedLong.
        lit.kind = (hex || octal) ? NumberKind::UnsignedInt : NumberKind::UnsignedLong;
    }
    return lit;
}

}  // namespace tessary
