#pragma once

#include <cstddef>
#include <string_view>

// Character classes and small scanners shared by the preprocessor's parts and the lexer.
namespace tessary::text_scan {

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Identifiers of the script language may also contain '$'.
inline bool isIdentifierStart(char c) { return isLetter(c) || c == '_' || c == '$'; }
inline bool isIdentifierChar(char c) { return isIdentifierStart(c) || isDigit(c); }
// Macro names (and #ifdef operands) start with a letter or '_'.
inline bool isMacroNameStart(char c) { return isLetter(c) || c == '_'; }

inline std::size_t skipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && (isBlank(text[pos]) || text[pos] == '\n')) ++pos;
    return pos;
}

inline std::size_t identifierEnd(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isIdentifierChar(text[pos])) ++pos;
    return pos;
}

// End of a preprocessing number starting at pos: digits, letters, '.', and a sign after an exponent.
inline std::size_t ppNumberEnd(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        const char c = text[pos];
        const bool exponentSign = (c == '+' || c == '-') && pos > 0 && (text[pos - 1] == 'e' || text[pos - 1] == 'E');
        if (!exponentSign && !isIdentifierChar(c) && c != '.') break;
        ++pos;
    }
    return pos;
}

// End of the character or string literal whose opening quote is at pos: just past the closing
// quote, or text.size() when the literal is not closed (then `closed` is set to false).
inline std::size_t literalEnd(std::string_view text, std::size_t pos, bool *closed = nullptr) {
    const char quote = text[pos++];
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == '\\') {
            if (pos < text.size()) ++pos;
        } else if (c == quote) {
            if (closed != nullptr) *closed = true;
            return pos;
        }
    }
    if (closed != nullptr) *closed = false;
    return text.size();
}

inline std::string_view trim(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && (isBlank(text[b]) || text[b] == '\n')) ++b;
    while (e > b && (isBlank(text[e - 1]) || text[e - 1] == '\n')) --e;
    return text.substr(b, e - b);
}

}  // namespace tessary::text_scan
