/*
 * Evaluates the condition of an #if line in two stages. replaceDefinedOperators first rewrites
 * each defined operator to 1 or 0 from the macro table, copying literals and numbers untouched.
 * evaluateIfExpression then parses the rewritten text with a recursive descent parser that
 * computes as it parses. Every value is 32 bits with a flag saying whether it is unsigned; the
 * flag spreads through arithmetic, while comparisons and logical operators yield signed 0 or 1.
 * Only the first error is kept, and each level stops looping once one is set, so parsing unwinds
 * quietly.
 */
#include "script/preprocess/if_expression.h"

#include <cstdint>

#include "script/preprocess/escape_sequence.h"
#include "script/preprocess/number_literal.h"
#include "script/preprocess/text_scan.h"

namespace tessary {

using namespace text_scan;

bool replaceDefinedOperators(std::string_view text, const MacroTable &macros, std::string &out, std::string &error) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        // Literals and pp-numbers are copied whole, so nothing inside a string or character
        // literal is ever rewritten.
        if (c == '"' || c == '\'') {
            const std::size_t end = literalEnd(text, pos);
            out.append(text.substr(pos, end - pos));
            pos = end;
            continue;
        }
        if (isDigit(c)) {
            const std::size_t end = ppNumberEnd(text, pos);
            out.append(text.substr(pos, end - pos));
            pos = end;
            continue;
        }
        if (!isIdentifierStart(c)) {
            out += c;
            ++pos;
            continue;
        }
        std::size_t end = identifierEnd(text, pos);
        // Only the whole word counts: an identifier such as definedX is copied as it stands.
        if (text.substr(pos, end - pos) != "defined") {
            out.append(text.substr(pos, end - pos));
            pos = end;
            continue;
        }
        pos = skipBlanks(text, end);
        const bool parenthesised = pos < text.size() && text[pos] == '(';
        if (parenthesised) pos = skipBlanks(text, pos + 1);
        // The operand must be an identifier, so defined 3 and defined() both fail with Missing
        // identifier.
        if (pos >= text.size() || !isIdentifierStart(text[pos])) {
            error = "Missing identifier";
            return false;
        }
        end = identifierEnd(text, pos);
        const bool defined = macros.find(text.substr(pos, end - pos)) != nullptr;
        pos = end;
        if (parenthesised) {
            pos = skipBlanks(text, pos);
            if (pos >= text.size() || text[pos] != ')') {
                error = "Missing ')'";
                return false;
            }
            ++pos;
        }
        // The blanks around the digit keep it from merging with an adjacent word or number in the
        // output.
        out += defined ? " 1 " : " 0 ";
    }
    return true;
}

namespace {

// bits holds the two's-complement pattern. isUnsigned decides how comparison, right shift,
// division and remainder treat that pattern.
struct Value {
    std::uint32_t bits = 0;
    bool isUnsigned = false;

    std::int32_t asSigned() const { return static_cast<std::int32_t>(bits); }
};

Value signedValue(bool truth) { return {truth ? 1u : 0u, false}; }

// Recursive descent over the levels, loosest first. `live` is false inside the operand that && or
// || do not evaluate, where division by zero is not an error.
class IfExpressionParser {
public:
    explicit IfExpressionParser(std::string_view text) : text_(text) {}

    bool parse(bool &value, std::string &error) {
        Value v = logicalOr(true);
        // Trailing text is checked only when the expression itself parsed, so the first error
        // stays the reported one.
        if (error_.empty()) {
            skip();
            if (take("++")) {
                error_ = "++ not allowed in operand of #if";
            } else if (take("--")) {
                error_ = "-- not allowed in operand of #if";
            } else if (pos_ < text_.size()) {
                // A leftover ')' means too many closers: for 1) the parser reads 1, stops at ')'
                // and reports Unbalanced parenthesis.
                error_ = text_[pos_] == ')' ? "Unbalanced parenthesis" : "Illegal constant expression";
            }
        }
        if (!error_.empty()) {
            error = error_;
            return false;
        }
        value = v.bits != 0;
        return true;
    }

private:
    void skip() { pos_ = skipBlanks(text_, pos_); }
    bool failed() const { return !error_.empty(); }
    // Keeps only the first message, so an error raised while unwinding cannot hide the cause.
    void fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

    // Consumes `op` when it is next and not the start of a longer operator in `longer`.
    bool take(std::string_view op, std::string_view notFollowedBy = {}) {
        // notFollowedBy lists characters that, right after op, mean a longer operator. For
        // example, take("&", "&") refuses the first & of &&.
        skip();
        if (text_.substr(pos_, op.size()) != op) return false;
        const std::size_t after = pos_ + op.size();
        if (after < text_.size() && notFollowedBy.find(text_[after]) != std::string_view::npos) return false;
        pos_ = after;
        return true;
    }

    Value logicalOr(bool live) {
        Value left = logicalAnd(live);
        while (!failed() && take("||")) {
            // A true left side makes the right operand dead: it is still parsed, to move past it,
            // but with live false. So 1 || 1/0 is 1 without an error.
            const bool decided = left.bits != 0;
            const Value right = logicalAnd(live && !decided);
            left = signedValue(decided || right.bits != 0);
        }
        return left;
    }

    Value logicalAnd(bool live) {
        Value left = bitOr(live);
        while (!failed() && take("&&")) {
            // A false left side makes the right operand dead, so 0 && 1/0 is 0 without an error.
            const bool decided = left.bits == 0;
            const Value right = bitOr(live && !decided);
            left = signedValue(!decided && right.bits != 0);
        }
        return left;
    }

    Value bitOr(bool live) {
        Value left = bitXor(live);
        // The second argument keeps the first | of || for logicalOr.
        while (!failed() && take("|", "|"))
            left = combine(left, bitXor(live), [](std::uint32_t a, std::uint32_t b) { return a | b; });
        return left;
    }

    Value bitXor(bool live) {
        Value left = bitAnd(live);
        while (!failed() && take("^"))
            left = combine(left, bitAnd(live), [](std::uint32_t a, std::uint32_t b) { return a ^ b; });
        return left;
    }

    Value bitAnd(bool live) {
        Value left = equality(live);
        while (!failed() && take("&", "&"))
            left = combine(left, equality(live), [](std::uint32_t a, std::uint32_t b) { return a & b; });
        return left;
    }

    // The result is unsigned when either side is; the operation itself works on the raw bit
    // patterns.
    template <typename Op>
    static Value combine(Value a, Value b, Op op) {
        return {op(a.bits, b.bits), a.isUnsigned || b.isUnsigned};
    }

    Value equality(bool live) {
        Value left = relational(live);
        while (!failed()) {
            if (take("==")) {
                // Equality compares bit patterns, which gives the same answer signed or unsigned.
                // For example, -1 == 0xffffffffu is 1.
                left = signedValue(left.bits == relational(live).bits);
            } else if (take("!=")) {
                left = signedValue(left.bits != relational(live).bits);
            } else {
                break;
            }
        }
        return left;
    }

    static bool less(Value a, Value b) {
        // With either side unsigned the patterns compare as unsigned, so -1 < 0u is 0 because -1
        // becomes 4294967295.
        if (a.isUnsigned || b.isUnsigned) return a.bits < b.bits;
        return a.asSigned() < b.asSigned();
    }

    Value relational(bool live) {
        Value left = shift(live);
        while (!failed()) {
            if (take("<=")) {
                const Value r = shift(live);
                // <=, >= and > are all expressed through less: a <= b is !(b < a).
                left = signedValue(!less(r, left));
            } else if (take(">=")) {
                const Value r = shift(live);
                left = signedValue(!less(left, r));
            } else if (take("<", "<")) {
                left = signedValue(less(left, shift(live)));
            } else if (take(">", ">")) {
                const Value r = shift(live);
                left = signedValue(less(r, left));
            } else {
                break;
            }
        }
        return left;
    }

    Value shift(bool live) {
        Value left = additive(live);
        while (!failed()) {
            const bool leftShift = take("<<");
            if (!leftShift && !take(">>")) break;
            const Value r = additive(live);
            // Only the low five bits of the count are used, so 1 << 33 is 2, and a count of -1
            // shifts by 31.
            const unsigned count = r.bits % 32;
            const bool isUnsigned = left.isUnsigned || r.isUnsigned;
            if (leftShift) {
                // The left shift runs on the unsigned bits, so bits shifted out are lost instead
                // of overflowing a signed value.
                left = {left.bits << count, isUnsigned};
            } else if (isUnsigned) {
                left = {left.bits >> count, true};
            } else {
                // The signed case shifts the signed value, so -8 >> 1 gives -4.
                left = {static_cast<std::uint32_t>(left.asSigned() >> count), false};
            }
        }
        return left;
    }

    Value additive(bool live) {
        Value left = multiplicative(live);
        while (!failed()) {
            // A following + makes ++, which is left for unary or parse to report.
            if (take("+", "+")) {
                // Sums and differences wrap modulo 2^32 on the bits: 0u - 1u is 4294967295.
                left = combine(left, multiplicative(live), [](std::uint32_t a, std::uint32_t b) { return a + b; });
            } else if (take("-", "-")) {
                left = combine(left, multiplicative(live), [](std::uint32_t a, std::uint32_t b) { return a - b; });
            } else {
                break;
            }
        }
        return left;
    }

    Value multiplicative(bool live) {
        Value left = unary(live);
        while (!failed()) {
            char op = 0;
            if (take("*"))
                op = '*';
            else if (take("/"))
                op = '/';
            else if (take("%"))
                op = '%';
            else
                break;
            // The right operand inherits live, so a division by zero inside a dead branch stays
            // silent.
            left = arithmetic(op, left, unary(live), live);
        }
        return left;
    }

    Value arithmetic(char op, Value a, Value b, bool live) {
        const bool isUnsigned = a.isUnsigned || b.isUnsigned;
        // Products wrap modulo 2^32: 65536 * 65536 is 0.
        if (op == '*') return {a.bits * b.bits, isUnsigned};
        if (b.bits == 0) {
            // No sound quotient exists: refuse the expression, and give 0 where nothing is evaluated.
            if (live) fail("Division by zero in #if");
            return {0, isUnsigned};
        }
        if (isUnsigned) return {op == '/' ? a.bits / b.bits : a.bits % b.bits, true};
        // The signed division would be undefined for this pair, so it is handled first: the
        // quotient is INT32_MIN again and the remainder is 0.
        if (a.asSigned() == INT32_MIN && b.asSigned() == -1) {
            return {op == '/' ? a.bits : 0u, false};  // the one quotient that overflows wraps
        }
        // Signed division truncates toward zero: -7 / 2 is -3 and -7 % 2 is -1.
        const std::int32_t r = op == '/' ? a.asSigned() / b.asSigned() : a.asSigned() % b.asSigned();
        return {static_cast<std::uint32_t>(r), false};
    }

    Value unary(bool live) {
        skip();
        if (take("++")) {
            fail("++ not allowed in operand of #if");
            return {};
        }
        if (take("--")) {
            fail("-- not allowed in operand of #if");
            return {};
        }
        // ! followed by = is not taken as a negation; in operand position that text then falls
        // through to primary and fails.
        if (take("!", "=")) return signedValue(unary(live).bits == 0);
        if (take("~")) {
            const Value v = unary(live);
            return {~v.bits, v.isUnsigned};
        }
        if (take("-")) {
            const Value v = unary(live);
            // Negation is 0 minus the bits, keeping the operand's signedness, so -1u is the
            // unsigned value 4294967295.
            return {0u - v.bits, v.isUnsigned};
        }
        if (take("+")) return unary(live);
        return primary(live);
    }

    Value primary(bool live) {
        skip();
        if (pos_ >= text_.size()) {
            fail("Illegal constant expression");
            return {};
        }
        const char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            // A parenthesised expression restarts at the loosest level and inherits live.
            const Value v = logicalOr(live);
            if (failed()) return v;
            if (!take(")")) fail("Unbalanced parenthesis");
            return v;
        }
        if (isDigit(c)) return number();
        if (c == '\'') return character();
        // An identifier left after expansion is consumed and gives signed 0; only sizeof raises an
        // error.
        if (isIdentifierStart(c)) {
            const std::size_t end = identifierEnd(text_, pos_);
            if (text_.substr(pos_, end - pos_) == "sizeof") fail("Illegal sizeof operator");
            pos_ = end;
            return {};
        }
        fail("Illegal constant expression");
        return {};
    }

    Value number() {
        const NumberLiteral lit = scanNumberLiteral(text_, pos_);
        pos_ += lit.length;
        // Floating literals and malformed numbers are refused.
        if (lit.malformed || lit.floating()) {
            fail("Illegal constant expression");
            return {};
        }
        return {lit.intValue, lit.unsignedSuffix};
    }

    Value character() {
        std::size_t pos = pos_ + 1;
        int value = 0;
        if (pos < text_.size() && text_[pos] == '\\') {
            ++pos;
            // When the backslash ends the text, the message shows a blank after it.
            const char escaped = pos < text_.size() ? text_[pos] : ' ';
            const EscapeError e = decodeEscape(text_, pos, value);
            if (e != EscapeError::None) {
                fail(escapeErrorMessage(e, escaped));
                return {};
            }
        } else if (pos < text_.size() && text_[pos] != '\'') {
            // A plain character gives its unsigned byte value, so 'A' is 65.
            value = static_cast<unsigned char>(text_[pos++]);
        }
        // An empty '' and a missing closing quote both fail, as does 'ab', since only one
        // character is read before the closing quote is expected.
        if (pos >= text_.size() || text_[pos] != '\'' || pos == pos_ + 1) {
            fail("Missing closing single quote '");
            return {};
        }
        pos_ = pos + 1;
        return {static_cast<std::uint32_t>(value), false};
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

bool evaluateIfExpression(std::string_view text, bool &value, std::string &error) {
    IfExpressionParser parser(text);
    return parser.parse(value, error);
}

}  // namespace tessary
