// Tokens, literal kinds and values, escapes, joined strings, operators and the token ring.
#include <gtest/gtest.h>

#include "preprocess_fixture.h"

namespace tessary {
namespace {

using testing::FixedLines;
using testing::PreprocessFixture;

// One table row: the literal's spelling, its expected kind, and its expected value in the field
// that kind uses. Integer and character kinds use intValue; float and double kinds use floatValue.
struct LiteralCase {
    const char *text;
    TokenKind kind;
    std::uint32_t intValue;
    double floatValue;
};

const LiteralCase kLiterals[] = {
    {"4294967295", TokUnsignedLongLiteral, 4294967295u, 0},
    {"0xFFFFFFFF", TokUnsignedIntLiteral, 0xFFFFFFFFu, 0},
    {"2147483647", TokIntLiteral, 2147483647u, 0},
    {"2147483648", TokUnsignedLongLiteral, 2147483648u, 0},
    {"0x80000000", TokUnsignedIntLiteral, 0x80000000u, 0},
    {"020000000000", TokUnsignedIntLiteral, 0x80000000u, 0},
    {"017", TokIntLiteral, 15, 0},
    {"0", TokIntLiteral, 0, 0},
    {"10u", TokUnsignedIntLiteral, 10, 0},
    {"10UL", TokUnsignedLongLiteral, 10, 0},
    {"10L", TokLongLiteral, 10, 0},
    {"0xFFFFFFFFL", TokUnsignedLongLiteral, 0xFFFFFFFFu, 0},
    {"0x7FFFFFFFl", TokLongLiteral, 0x7FFFFFFFu, 0},
    {"1.5f", TokFloatLiteral, 0, 1.5},
    {"1e39f", TokDoubleLiteral, 0, 1e39},
    {"10f", TokFloatLiteral, 0, 10.0},
    {"3.4028235e38f", TokFloatLiteral, 0, 3.4028235e38},
    {"1.5", TokDoubleLiteral, 0, 1.5},
    {"1.5L", TokDoubleLiteral, 0, 1.5},
    {"1.5fL", TokDoubleLiteral, 0, 1.5},
    {".25", TokDoubleLiteral, 0, 0.25},
    {"2.", TokDoubleLiteral, 0, 2.0},
    {"1e3", TokDoubleLiteral, 0, 1000.0},
    {"25E-1", TokDoubleLiteral, 0, 2.5},
    {"09.5", TokDoubleLiteral, 0, 9.5},
    {"'A'", TokCharLiteral, 65, 0},
    {"'\\x41'", TokCharLiteral, 65, 0},
    {"'\\101'", TokCharLiteral, 65, 0},
    {"'\\0'", TokCharLiteral, 0, 0},
    {"'\\377'", TokCharLiteral, 255, 0},
    {"'\\a'", TokCharLiteral, 7, 0},
    {"'\\n'", TokCharLiteral, 10, 0},
    {"'\\''", TokCharLiteral, '\'', 0},
    {"'\\\"'", TokCharLiteral, '"', 0},
    {"'\\?'", TokCharLiteral, '?', 0},
    {"'\\\\'", TokCharLiteral, '\\', 0},
    {"'\"'", TokCharLiteral, '"', 0},
};

class LexerLiteral : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(LexerLiteral, KindAndValue) {
    const LiteralCase &c = GetParam();
    PreprocessFixture fx;
    // The trailing ';' gives the literal a known follower, so exactly two tokens must come back.
    const auto tokens = fx.tokens(std::string(c.text) + " ;");
    ASSERT_EQ(tokens.size(), 2u);
    // On a mismatch, the spelling of the kind actually produced is printed.
    EXPECT_EQ(tokens[0].kind, c.kind) << tokenKindSpelling(tokens[0].kind);
    // The token text keeps the source spelling, suffix and quotes included.
    EXPECT_EQ(tokens[0].text, c.text);
    // Which value field is compared depends on the expected kind, matching how the table fills its
    // rows.
    if (c.kind == TokFloatLiteral || c.kind == TokDoubleLiteral) {
        EXPECT_DOUBLE_EQ(tokens[0].floatValue, c.floatValue);
    } else {
        EXPECT_EQ(tokens[0].intValue, c.intValue);
    }
    EXPECT_EQ(tokens[1].kind, ';');
    EXPECT_EQ(fx.errors(), "");
}

// One test instance is made for each row of kLiterals.
INSTANTIATE_TEST_SUITE_P(Table, LexerLiteral, ::testing::ValuesIn(kLiterals));

TEST(LexerLiteral, MalformedNumberIsOneToken) {
    PreprocessFixture fx;
    const auto tokens = fx.tokens("x = 12abc + 1;");
    // x, =, 12abc, +, 1 and ; make six tokens; the bad number does not split into a number and an
    // identifier.
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(tokens[2].text, "12abc");
    EXPECT_EQ(tokens[3].kind, '+');
    EXPECT_EQ(fx.errors(), "Error: line 1: Declaration syntax error\n");
}

TEST(LexerStrings, AdjacentLiteralsAreJoined) {
    PreprocessFixture fx;
    // Joining works across spaces and a newline, and the empty literal adds nothing.
    const auto tokens = fx.tokens("s = \"ab\" \"cd\";\nt = \"x\"\n\t\"y\" \"\";");
    ASSERT_EQ(tokens.size(), 8u);
    EXPECT_EQ(tokens[2].kind, TokStringLiteral);
    EXPECT_EQ(tokens[2].stringValue, "abcd");
    EXPECT_EQ(tokens[2].stringValue.size() + 1, 5u);  // with its terminator
    EXPECT_EQ(tokens[3].kind, ';');
    EXPECT_EQ(tokens[6].stringValue, "xy");
    EXPECT_EQ(tokens[6].line, 2);
    EXPECT_EQ(tokens[7].line, 3);
    EXPECT_EQ(fx.errors(), "");
}

TEST(LexerStrings, EscapesAndEmbeddedZero) {
    PreprocessFixture fx;
    // Escapes covered: tab, hex and octal for 'A', quote, backslash, question mark, apostrophe and
    // an embedded zero before z.
    const auto tokens = fx.tokens(R"(s = "a\tb\x41\101\"\\\?\'\0z";)");
    ASSERT_EQ(tokens.size(), 4u);
    // The explicit length of 11 keeps the embedded zero, which a plain C string would cut off.
    EXPECT_EQ(tokens[2].stringValue, std::string("a\tbAA\"\\?'\0z", 11));
    EXPECT_EQ(fx.errors(), "");
}

TEST(LexerStrings, LongLiteralIsKeptWhole) {
    const std::string body(1000, 'q');
    PreprocessFixture fx;
    const auto tokens = fx.tokens("\"" + body + "\";");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].stringValue, body);
}

// Kinds are collected as int so that character kinds such as '+' and named kinds compare in one
// vector.
std::vector<int> kindsOf(const std::vector<Token> &tokens) {
    std::vector<int> kinds;
    for (const Token &t : tokens) kinds.push_back(t.kind);
    return kinds;
}

TEST(LexerOperators, AreReadGreedily) {
    PreprocessFixture fx;
    // Greedy reading makes "+++" into ++ then +, and "---" into -- then -.
    const auto tokens = fx.tokens("a<<=b>>=c->d...e+++f---g<=h>=i==j!=k&&l||m&=n|=o^=p*=q/=r%=s+=t-=u<v>w");
    const std::vector<int> expected = {
        TokIdentifier, TokShlAssign, TokIdentifier, TokShrAssign, TokIdentifier, TokArrow,
        TokIdentifier, TokEllipsis,  TokIdentifier, TokIncrement, '+',           TokIdentifier,
        TokDecrement,  '-',          TokIdentifier, TokLessEqual, TokIdentifier, TokGreaterEqual,
        TokIdentifier, TokEqual,     TokIdentifier, TokNotEqual,  TokIdentifier, TokLogicalAnd,
        TokIdentifier, TokLogicalOr, TokIdentifier, TokAndAssign, TokIdentifier, TokOrAssign,
        TokIdentifier, TokXorAssign, TokIdentifier, TokMulAssign, TokIdentifier, TokDivAssign,
        TokIdentifier, TokModAssign, TokIdentifier, TokAddAssign, TokIdentifier, TokSubAssign,
        TokIdentifier, '<',          TokIdentifier, '>',          TokIdentifier};
    EXPECT_EQ(kindsOf(tokens), expected);
}

TEST(LexerOperators, SingleCharacters) {
    PreprocessFixture fx;
    // Each single-character operator has that character's code as its kind; '@' is included.
    const auto tokens = fx.tokens("+ - * / % = < > ! ~ & | ^ ? : , . ( ) [ ] { } @ ;");
    const std::vector<int> expected = {'+', '-', '*', '/', '%', '=', '<', '>', '!', '~', '&', '|', '^',
                                       '?', ':', ',', '.', '(', ')', '[', ']', '{', '}', '@', ';'};
    EXPECT_EQ(kindsOf(tokens), expected);
}

TEST(LexerOperators, SlashSlashMadeByPastingEndsTheLine) {
    PreprocessFixture fx;
    // Pasting / and / produces a line comment, which drops y and the rest of that line; z on the
    // next line survives.
    const auto tokens = fx.tokens("#define C(a, b) a##b\nx C(/, /) y\nz");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].text, "x");
    EXPECT_EQ(tokens[1].text, "z");
}

TEST(LexerIdentifiers, KeywordsAndIdentifiers) {
    // The list must follow the order of the keyword kinds, because the loop below expects
    // TokKwLongjmp + i for word i.
    const char *const words[] = {
        "__longjmp", "__setjmp", "auto",     "break",  "case",   "char",     "const",  "continue", "default",
        "do",        "double",   "else",     "enum",   "extern", "float",    "for",    "goto",     "if",
        "int",       "long",     "register", "return", "safe",   "short",    "signed", "sizeof",   "static",
        "struct",    "switch",   "typedef",  "union",  "unsafe", "unsigned", "void",   "volatile", "while"};
    std::string text;
    for (const char *w : words) text += std::string(w) + " ";
    // None of these five are keywords: case differs, or a prefix matches, or '$' appears, which
    // identifiers accept at any position.
    text += "integer _x $y a1$ Int";
    PreprocessFixture fx;
    const auto tokens = fx.tokens(text);
    // 36 keywords plus 5 identifiers give 41 tokens.
    ASSERT_EQ(tokens.size(), 41u);
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(tokens[i].kind, TokKwLongjmp + i) << words[i];
        EXPECT_STREQ(tokenKindSpelling(tokens[i].kind), words[i]);
    }
    for (int i = 36; i < 41; ++i) EXPECT_EQ(tokens[i].kind, TokIdentifier) << tokens[i].text;
    EXPECT_EQ(tokens[38].text, "$y");
    EXPECT_EQ(tokens[39].text, "a1$");
}

// Marks the name "T" as a typedef and hands every identifier a symbol of its own.
class TypedefT : public IdentifierClassifier {
public:
    // Every call bumps the counter and stores the counter's address in the token's symbol field,
    // so the test can check that the field was filled.
    TokenKind classifyIdentifier(Token &token) override {
        ++calls;
        token.symbol = reinterpret_cast<Symbol *>(&calls);
        return token.text == "T" ? TokTypedefName : TokIdentifier;
    }
    int calls = 0;
};

TEST(LexerIdentifiers, ClassifierDecidesTypedefNames) {
    StringErrorSink sink;
    ScriptDiagnostics diagnostics(&sink);
    FixedLines lines({"T x; int y;"});
    ScriptLexer lexer(lines, diagnostics);
    TypedefT classifier;
    lexer.setIdentifierClassifier(&classifier);
    EXPECT_EQ(lexer.next(), TokTypedefName);
    EXPECT_NE(lexer.current().symbol, nullptr);
    EXPECT_EQ(lexer.next(), TokIdentifier);
    EXPECT_EQ(lexer.next(), ';');
    EXPECT_EQ(lexer.next(), TokKwInt);  // keywords never reach the classifier
    EXPECT_EQ(lexer.current().symbol, nullptr);
    EXPECT_EQ(lexer.next(), TokIdentifier);
    // Only T, x and y reached the classifier; int and the ';' did not.
    EXPECT_EQ(classifier.calls, 3);
}

TEST(TokenRingTest, TwoTokensOfPushBackComeBackInOrder) {
    StringErrorSink sink;
    ScriptDiagnostics diagnostics(&sink);
    FixedLines lines({"a b c d"});
    ScriptLexer lexer(lines, diagnostics);
    lexer.next();
    lexer.next();
    lexer.next();
    EXPECT_EQ(lexer.current().text, "c");
    // Two push-backs rewind from c to a; the third is refused.
    EXPECT_TRUE(lexer.pushBack());
    EXPECT_TRUE(lexer.pushBack());
    EXPECT_FALSE(lexer.pushBack());  // only two records can come back
    EXPECT_EQ(lexer.current().text, "a");
    // Replaying gives b and then c from the ring, and only d is lexed fresh.
    lexer.next();
    EXPECT_EQ(lexer.current().text, "b");
    lexer.next();
    EXPECT_EQ(lexer.current().text, "c");
    lexer.next();
    EXPECT_EQ(lexer.current().text, "d");
    EXPECT_EQ(lexer.next(), TokEnd);
}

TEST(LexerLines, CommandLinesAndLineStarts) {
    PreprocessFixture fx;
    fx.preprocessor.pushUnit("a ? b : c;\n:rm x, y\n:-I some/dir\n  : not a command\n");
    ScriptLexer lexer(fx.preprocessor, fx.diagnostics);
    lexer.next();
    // The first token of the unit starts a line.
    EXPECT_TRUE(lexer.current().lineStart);
    lexer.next();
    lexer.next();
    lexer.next();
    // A ':' in the middle of a line, here from the conditional operator, is not at line start.
    EXPECT_EQ(lexer.kind(), ':');
    EXPECT_FALSE(lexer.current().lineStart);
    lexer.next();
    lexer.next();
    EXPECT_EQ(lexer.next(), ':');
    EXPECT_TRUE(lexer.current().lineStart);
    EXPECT_EQ(lexer.current().line, 2);
    EXPECT_EQ(lexer.next(), TokIdentifier);
    // The remainder of the line comes back raw, leading space included, and its pieces are not
    // lexed into tokens.
    EXPECT_EQ(lexer.takeRestOfLine(), " x, y");
    EXPECT_EQ(lexer.next(), ':');
    // Taken straight after the ':', so "-I" arrives whole with the directory after it.
    EXPECT_EQ(lexer.takeRestOfLine(), "-I some/dir");
    EXPECT_EQ(lexer.next(), ':');
    EXPECT_FALSE(lexer.current().lineStart);  // a command's ':' is the line's first character
    EXPECT_EQ(lexer.next(), TokIdentifier);
    EXPECT_FALSE(lexer.current().lineStart);
    // These two reads give "a" and "command" from the fourth line before the end.
    lexer.next();
    lexer.next();
    EXPECT_EQ(lexer.next(), TokEnd);
}

TEST(LexerLines, EndOfUnitThenTheNextUnit) {
    PreprocessFixture fx;
    ScriptLexer lexer(fx.preprocessor, fx.diagnostics);
    fx.preprocessor.pushUnit("int a;\n\n  b");
    EXPECT_EQ(lexer.next(), TokKwInt);
    EXPECT_EQ(lexer.next(), TokIdentifier);
    EXPECT_EQ(lexer.next(), ';');
    EXPECT_EQ(lexer.next(), TokIdentifier);
    EXPECT_EQ(lexer.line(), 3);
    EXPECT_EQ(lexer.next(), TokEnd);
    // TokEnd repeats until another unit is pushed.
    EXPECT_EQ(lexer.next(), TokEnd);
    fx.preprocessor.pushUnit("second");
    EXPECT_EQ(lexer.next(), TokIdentifier);
    EXPECT_EQ(lexer.current().text, "second");
    // Line numbering restarts at 1 with the new unit.
    EXPECT_EQ(lexer.line(), 1);
    EXPECT_EQ(lexer.next(), TokEnd);
}

TEST(LexerLines, OtherBytesAreTheirOwnTokens) {
    StringErrorSink sink;
    ScriptDiagnostics diagnostics(&sink);
    FixedLines lines({"# ` \x80", std::string("a\0b", 3), "c"});
    ScriptLexer lexer(lines, diagnostics);
    EXPECT_EQ(lexer.next(), '#');
    EXPECT_EQ(lexer.next(), '`');
    // The 0x80 byte comes back as 128, not as a negative char value.
    EXPECT_EQ(lexer.next(), 0x80);
    EXPECT_EQ(lexer.next(), TokIdentifier);
    EXPECT_EQ(lexer.next(), TokEnd);  // a zero byte ends the input
    EXPECT_EQ(lexer.next(), TokEnd);
}

TEST(LexerLines, ZeroOrMarkerByteDropsTheRestOfTheUnitOnly) {
    // Both stop bytes behave the same way: everything after them in the unit is dropped, later
    // lines too.
    for (const char stop : {'\0', kEndOfInputMarker}) {
        PreprocessFixture fx;
        ScriptLexer lexer(fx.preprocessor, fx.diagnostics);
        fx.preprocessor.pushUnit("a " + std::string(1, stop) + " b\n" + std::string(1, kEndOfInputMarker) + "\nc\n");
        EXPECT_EQ(lexer.next(), TokIdentifier);
        // b, c and the other lines after the stop byte never appear.
        EXPECT_EQ(lexer.next(), TokEnd);
        EXPECT_EQ(lexer.next(), TokEnd);
        fx.preprocessor.pushUnit("d \"\xff\"");  // inside a literal the byte is only a character
        // A stop byte ends only the current unit; the next pushed unit lexes normally.
        EXPECT_EQ(lexer.next(), TokIdentifier);
        EXPECT_EQ(lexer.current().text, "d");
        EXPECT_EQ(lexer.next(), TokStringLiteral);
        EXPECT_EQ(lexer.current().stringValue, "\xff");
        EXPECT_EQ(lexer.next(), TokEnd);
    }
}

}  // namespace
}  // namespace tessary
