/*
 * Decodes one backslash escape of a character or string literal into a byte value, and turns the
 * resulting error code into a message. decodeEscape starts at pos, which the caller has placed
 * just past the backslash, and leaves pos after the last character it consumed, even on error. The
 * caller can therefore go on scanning from there. The character that followed the backslash is
 * what the unknown-escape message quotes.
 */
#include "script/preprocess/escape_sequence.h"

namespace tessary {
namespace {

// Value of one hex digit of either case, or -1 so a digit run can stop without a separate test.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

EscapeError decodeEscape(std::string_view text, std::size_t &pos, int &value) {
    value = 0;
    if (pos >= text.size()) return EscapeError::UnknownEscape;
    const char c = text[pos++];
    switch (c) {
    case '"':
    case '\'':
    case '?':
    case '\\': value = static_cast<unsigned char>(c); return EscapeError::None;
    case 'a': value = 7; return EscapeError::None;
    case 'b': value = '\b'; return EscapeError::None;
    case 'f': value = '\f'; return EscapeError::None;
    case 'n': value = '\n'; return EscapeError::None;
    case 'r': value = '\r'; return EscapeError::None;
    case 't': value = '\t'; return EscapeError::None;
    case 'v': value = '\v'; return EscapeError::None;
    default: break;
    }
    // Octal escapes take at most three digits: the first one read above and up to two more. Three
    // digits can reach 0777 = 511, so \777 is refused while \377 gives 255.
    if (c >= '0' && c <= '7') {
        int v = c - '0';
        for (int i = 1; i < 3 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7'; ++i) {
            v = v * 8 + (text[pos++] - '0');
        }
        if (v > 255) return EscapeError::OctalValue;
        value = v;
        return EscapeError::None;
    }
    if (c == 'x') {
        // Any number of digits; the value saturates so a long run cannot overflow.
        int v = 0;
        bool any = false;
        while (pos < text.size() && hexDigit(text[pos]) >= 0) {
            // Once v passes 255 it is pinned at 256 and further digits cannot grow it. For
            // example, x1234 gives 1, 18, 291, then 256, and is refused.
            v = v > 255 ? 256 : v * 16 + hexDigit(text[pos]);
            ++pos;
            any = true;
        }
        // A bare \x with no digit is refused, as is any value above 255.
        if (!any || v > 255) return EscapeError::HexValue;
        value = v;
        return EscapeError::None;
    }
    return EscapeError::UnknownEscape;
}

std::string escapeErrorMessage(EscapeError error, char escaped) {
    switch (error) {
    case EscapeError::OctalValue: return "Illegal character octal value";
    case EscapeError::HexValue: return "Illegal character hex value";
    case EscapeError::UnknownEscape: {
        std::string message = "Illegal character escape sequence `\\";
        message += escaped;
        message += '\'';
        return message;
    }
    case EscapeError::None: break;
    }
    // None has no message and yields an empty string.
    return {};
}

}  // namespace tessary
