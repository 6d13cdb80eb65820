#pragma once

#include <cstdint>
#include <string>

namespace tessary {

struct Symbol;  // owned by the parser's symbol table; the lexer only carries the pointer

// Token kinds. A single-character punctuator (and any other lone character the lexer meets, such
// as '@' or '#') is its own character code; everything else uses the codes above 255. The kind is a
// plain 16-bit number, so a switch may mix character cases with the named codes.
using TokenKind = std::uint16_t;

enum : TokenKind {
    TokEnd = 256,  // end of input: the end marker of a unit, a zero byte, or no input left

    TokIdentifier,
    TokTypedefName,  // an identifier whose symbol is a typedef (decided by the IdentifierClassifier)

    // Literals. Integer and character literals carry Token::intValue, floating ones
    // Token::floatValue, string literals Token::stringValue.
    TokIntLiteral,
    TokUnsignedIntLiteral,
    TokLongLiteral,
    TokUnsignedLongLiteral,
    TokFloatLiteral,
    TokDoubleLiteral,
    TokCharLiteral,
    TokStringLiteral,

    // Operators of more than one character.
    TokIncrement,     // ++
    TokDecrement,     // --
    TokArrow,         // ->
    TokShiftLeft,     // <<
    TokShiftRight,    // >>
    TokLessEqual,     // <=
    TokGreaterEqual,  // >=
    TokEqual,         // ==
    TokNotEqual,      // !=
    TokLogicalAnd,    // &&
    TokLogicalOr,     // ||
    TokAddAssign,     // +=
    TokSubAssign,     // -=
    TokMulAssign,     // *=
    TokDivAssign,     // /=
    TokModAssign,     // %=
    TokShlAssign,     // <<=
    TokShrAssign,     // >>=
    TokAndAssign,     // &=
    TokOrAssign,      // |=
    TokXorAssign,     // ^=
    TokEllipsis,      // ...

    // Keywords, in the byte order of their spelling (the order of the lexer's search table).
    TokKwLongjmp,  // __longjmp
    TokKwSetjmp,   // __setjmp
    TokKwAuto,
    TokKwBreak,
    TokKwCase,
    TokKwChar,
    TokKwConst,
    TokKwContinue,
    TokKwDefault,
    TokKwDo,
    TokKwDouble,
    TokKwElse,
    TokKwEnum,
    TokKwExtern,
    TokKwFloat,
    TokKwFor,
    TokKwGoto,
    TokKwIf,
    TokKwInt,
    TokKwLong,
    TokKwRegister,
    TokKwReturn,
    TokKwSafe,
    TokKwShort,
    TokKwSigned,
    TokKwSizeof,
    TokKwStatic,
    TokKwStruct,
    TokKwSwitch,
    TokKwTypedef,
    TokKwUnion,
    TokKwUnsafe,
    TokKwUnsigned,
    TokKwVoid,
    TokKwVolatile,
    TokKwWhile,
};

constexpr bool isKeyword(int kind) { return kind >= TokKwLongjmp && kind <= TokKwWhile; }

// One record of the TokenRing.
struct Token {
    TokenKind kind = TokEnd;
    int line = 0;            // the line number the preprocessor gave the line the token starts on
    bool lineStart = false;  // the token starts its line, at its first character (a ':' here opens a host command)

    // The characters as written: identifier and keyword spelling, the text of a numeric literal,
    // the operator; for a character or string literal the source text including the quotes.
    std::string text;

    // Integer and character literals: the 32-bit value (its bit pattern for unsigned kinds).
    // A character literal's value is the character code, 0 to 255.
    std::uint32_t intValue = 0;
    // Floating literals: the text converted to double. A float literal is not yet rounded to float.
    double floatValue = 0.0;
    // String literals: the bytes after escape processing, adjacent literals joined, without the
    // terminating zero (so sizeof is stringValue.size() + 1). The parser places them in script memory.
    std::string stringValue;

    // Identifiers and typedef names: what the IdentifierClassifier attached (null without one).
    Symbol *symbol = nullptr;
};

// The spelling of a kind for messages: "int", "->", ";", "identifier", "end of input".
const char *tokenKindSpelling(int kind);

}  // namespace tessary
