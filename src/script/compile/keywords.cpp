/*
 * Maps identifier spellings to keyword token kinds by binary search over a table that is sorted
 * and checked at compile time. It also gives a readable spelling for a token kind, for use in
 * messages. That spelling comes from the same table for keywords, from a switch for literal and
 * multi-character operator kinds, and from a per-character table for single-character kinds below
 * 256.
 */
#include "script/compile/keywords.h"

#include <algorithm>
#include <array>

namespace tessary {
namespace {

// One entry of the keyword table: the spelling and the token kind the lexer returns for it.
struct Keyword {
    std::string_view word;
    TokenKind kind;
};

// Sorted by byte order, so the two underscore words come first.
constexpr std::array<Keyword, 36> kKeywords{{
    {"__longjmp", TokKwLongjmp}, {"__setjmp", TokKwSetjmp}, {"auto", TokKwAuto},         {"break", TokKwBreak},
    {"case", TokKwCase},         {"char", TokKwChar},       {"const", TokKwConst},       {"continue", TokKwContinue},
    {"default", TokKwDefault},   {"do", TokKwDo},           {"double", TokKwDouble},     {"else", TokKwElse},
    {"enum", TokKwEnum},         {"extern", TokKwExtern},   {"float", TokKwFloat},       {"for", TokKwFor},
    {"goto", TokKwGoto},         {"if", TokKwIf},           {"int", TokKwInt},           {"long", TokKwLong},
    {"register", TokKwRegister}, {"return", TokKwReturn},   {"safe", TokKwSafe},         {"short", TokKwShort},
    {"signed", TokKwSigned},     {"sizeof", TokKwSizeof},   {"static", TokKwStatic},     {"struct", TokKwStruct},
    {"switch", TokKwSwitch},     {"typedef", TokKwTypedef}, {"union", TokKwUnion},       {"unsafe", TokKwUnsafe},
    {"unsigned", TokKwUnsigned}, {"void", TokKwVoid},       {"volatile", TokKwVolatile}, {"while", TokKwWhile},
}};

// Stops the build if an entry is added out of byte order, because findKeyword's binary search
// gives wrong answers on an unsorted table.
static_assert(std::is_sorted(kKeywords.begin(), kKeywords.end(),
                             [](const Keyword &a, const Keyword &b) { return a.word < b.word; }));

}  // namespace

TokenKind findKeyword(std::string_view word) {
    // lower_bound stops at the first entry not less than the word. For "dox" it passes "do" and
    // "double" and stops at "else"; that is not equal, so the result is TokIdentifier.
    auto it = std::lower_bound(kKeywords.begin(), kKeywords.end(), word,
                               [](const Keyword &k, std::string_view w) { return k.word < w; });
    if (it != kKeywords.end() && it->word == word) return it->kind;
    return TokIdentifier;
}

// Keywords are found by a linear scan of the table; k.word.data() is nul-terminated because every
// entry's string_view is built from a string literal.
const char *tokenKindSpelling(int kind) {
    if (isKeyword(kind)) {
        for (const Keyword &k : kKeywords) {
            if (k.kind == kind) return k.word.data();
        }
    }
    switch (kind) {
    case TokEnd: return "end of input";
    case TokIdentifier: return "identifier";
    case TokTypedefName: return "typedef name";
    case TokIntLiteral: return "int constant";
    case TokUnsignedIntLiteral: return "unsigned int constant";
    case TokLongLiteral: return "long constant";
    case TokUnsignedLongLiteral: return "unsigned long constant";
    case TokFloatLiteral: return "float constant";
    case TokDoubleLiteral: return "double constant";
    case TokCharLiteral: return "character constant";
    case TokStringLiteral: return "string literal";
    case TokIncrement: return "++";
    case TokDecrement: return "--";
    case TokArrow: return "->";
    case TokShiftLeft: return "<<";
    case TokShiftRight: return ">>";
    case TokLessEqual: return "<=";
    case TokGreaterEqual: return ">=";
    case TokEqual: return "==";
    case TokNotEqual: return "!=";
    case TokLogicalAnd: return "&&";
    case TokLogicalOr: return "||";
    case TokAddAssign: return "+=";
    case TokSubAssign: return "-=";
    case TokMulAssign: return "*=";
    case TokDivAssign: return "/=";
    case TokModAssign: return "%=";
    case TokShlAssign: return "<<=";
    case TokShrAssign: return ">>=";
    case TokAndAssign: return "&=";
    case TokOrAssign: return "|=";
    case TokXorAssign: return "^=";
    case TokEllipsis: return "...";
    default: break;
    }
    // Kinds below 256 are single characters that serve as their own kind; any other unlisted kind
    // gives "?".
    if (kind >= 0 && kind < 256) {
        // One static string per character code, so the result can be kept.
        static const auto singles = [] {
            std::array<std::array<char, 2>, 256> table{};
            for (int c = 0; c < 256; ++c) table[c] = {static_cast<char>(c), '\0'};
            return table;
        }();
        // For example, kind '+' returns a pointer to the two-byte string "+" that lives for the
        // whole program.
        return singles[kind].data();
    }
    return "?";
}

}  // namespace tessary
