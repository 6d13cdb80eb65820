// Every diagnostic of the preprocessor and the lexer, reached with a small input and checked with
// its exact text and line number.
#include <gtest/gtest.h>

#include "preprocess_fixture.h"

namespace tessary {
namespace {

using testing::FixedLines;
using testing::PreprocessFixture;

// name labels the generated test. Rows with a host macro and an empty unit reach messages that
// only a definition from outside a unit can raise, such as an open quote in a body. Inside a unit,
// the open quote is reported first as unbalanced, as the FirstErrorOfLineOnly row shows.
struct DiagnosticCase {
    const char *name;
    const char *hostMacro;  // handed to defineHostMacro before the unit, or null
    const char *text;       // the unit
    const char *expected;   // everything the ErrorSink receives
};

// Runs the unit through the preprocessor and the lexer.
const DiagnosticCase kCases[] = {
    {"IllegalMacroDefinition", nullptr, "#define F(a, 1) a\n", "Error: line 1: Illegal macro definition\n"},
    {"IllegalMacroDefinitionUnclosed", nullptr, "int a;\n#define F(a b\n", "Error: line 2: Illegal macro definition\n"},
    {"LineContinuationInMacroCall", nullptr, "#define F(x, y) x\nint a =\nF(1,\n2);\n",
     "Error: line 3: Illegal line continuation during macro expansion\n"},
    {"EndOfFileInContinuation", nullptr, "int a;\nint b; \\", "Error: line 2: Unexpected end of file\n"},
    {"UnterminatedIf", nullptr, "#if 1\nint a;\n", "Error: line 2: unterminated `#if' conditional\n"},
    {"UnbalancedDoubleQuote", nullptr, "\nchar *s = \"abc;\n", "Error: line 2: unbalanced \"\n"},
    {"UnbalancedSingleQuote", nullptr, "char c = 'a;\n", "Error: line 1: unbalanced '\n"},
    {"MissingEndDoubleQuoteInBody", "S=\"abc", "", "Error: line 1: Missing end \" in macro token sequence\n"},
    {"MissingEndSingleQuoteInBody", "C='a", "", "Error: line 1: Missing end ' in macro token sequence\n"},
    {"BodyBeginsWithPaste", nullptr, "#define A ## b\n", "Error: line 1: macro definition begins with ##\n"},
    {"BodyEndsWithPaste", nullptr, "#define A b ##\n", "Error: line 1: macro definition ends with ##\n"},
    {"Redeclaration", nullptr, "#define A 1\n#define A 2\n", "Error: line 2: Re-declaration of macro A\n"},
    {"WrongArgumentCount", nullptr, "#define F(x) x\nint a = F(1, 2);\n", "Error: line 2: Macro syntax error\n"},
    {"ArgumentsToParameterlessMacro", nullptr, "#define F() 1\nint a = F(2);\n", "Error: line 2: Macro syntax error\n"},
    {"MissingCloseParen", nullptr, "#define F(x) x\n#if F(1\n#endif\n", "Error: line 2: Missing `)'\n"},
    {"EmptyDefine", nullptr, "#define\n", "Error: line 1: empty '#define' directive\n"},
    {"UnmatchedElse", nullptr, "int a;\n#else\n", "Error: line 2: Unmatched #else\n"},
    {"UnmatchedEndif", nullptr, "#endif\n", "Error: line 1: Unmatched #endif\n"},
    {"EmptyIf", nullptr, "#if\n#endif\n", "Error: line 1: empty '#if' directive\n"},
    {"IllegalIfdefName", nullptr, "#ifdef 3x\n#endif\n", "Error: line 1: Illegal macro identifier\n"},
    {"IllegalUndefName", nullptr, "#undef\n", "Error: line 1: Illegal macro identifier\n"},
    {"EmptyInclude", nullptr, "#include\n", "Error: line 1: empty '#include' directive\n"},
    {"IncludeWithoutQuote", nullptr, "#include foo\n", "Error: line 1: Missing \"\n"},
    {"IncludeWithoutGreater", nullptr, "#include <foo\n", "Error: line 1: Missing >\n"},
    {"IncludeNotFound", nullptr, "#include \"no/such/file.h\"\n",
     "Error: line 1: failed to open include file no/such/file.h\n"},
    {"UnknownDirective", nullptr, "#foo bar\n", "Error: line 1: undefined or invalid # directive\n"},
    {"DefinedMissingParen", nullptr, "#if defined(A\n#endif\n", "Error: line 1: Missing ')'\n"},
    {"DefinedMissingIdentifier", nullptr, "#if defined\n#endif\n", "Error: line 1: Missing identifier\n"},
    {"SizeofInIf", nullptr, "#if sizeof(int)\n#endif\n", "Error: line 1: Illegal sizeof operator\n"},
    {"UnbalancedParenthesisOpen", nullptr, "#if (1\n#endif\n", "Error: line 1: Unbalanced parenthesis\n"},
    {"UnbalancedParenthesisClose", nullptr, "#if 1)\n#endif\n", "Error: line 1: Unbalanced parenthesis\n"},
    {"DecrementInIf", nullptr, "#if --1\n#endif\n", "Error: line 1: -- not allowed in operand of #if\n"},
    {"IncrementInIf", nullptr, "#if 1 ++\n#endif\n", "Error: line 1: ++ not allowed in operand of #if\n"},
    {"CharacterInIfNotClosed", nullptr, "#if 'ab'\n#endif\n", "Error: line 1: Missing closing single quote '\n"},
    {"OctalEscapeInIf", nullptr, "#if '\\400'\n#endif\n", "Error: line 1: Illegal character octal value\n"},
    {"HexEscapeInIf", nullptr, "#if '\\x100'\n#endif\n", "Error: line 1: Illegal character hex value\n"},
    {"UnknownEscapeInIf", nullptr, "#if '\\q'\n#endif\n", "Error: line 1: Illegal character escape sequence `\\q'\n"},
    {"IllegalConstantExpression", nullptr, "#if 1 +\n#endif\n", "Error: line 1: Illegal constant expression\n"},
    {"FloatInIf", nullptr, "#if 1.5\n#endif\n", "Error: line 1: Illegal constant expression\n"},
    {"ConditionalOperatorInIf", nullptr, "#if 1 ? 2 : 3\n#endif\n", "Error: line 1: Illegal constant expression\n"},
    {"DivisionByZeroInIf", nullptr, "#if 1 / 0\n#endif\n", "Error: line 1: Division by zero in #if\n"},
    {"RemainderByZeroInIf", nullptr, "#if 1 % (2 - 2)\n#endif\n", "Error: line 1: Division by zero in #if\n"},
    {"ErrorDirectiveExpands", nullptr, "#define WHAT 42\n#error stop WHAT\n", "Error: line 2: stop 42\n"},
    {"UnrecognisedPragma", nullptr, "\n#pragma once more\n",
     "Warning: Unrecognised pragma (once more): STRING line  2\n"},
    // Lexical messages, reached through the preprocessor.
    {"MissingSingleQuote", nullptr, "char c = 'ab';\n", "Error: line 1: Missing single quote '\n"},
    {"EmptyCharacter", nullptr, "char c = '';\n", "Error: line 1: Missing single quote '\n"},
    {"OctalEscape", nullptr, "char c = '\\400';\n", "Error: line 1: Illegal character octal value\n"},
    {"UnknownEscape", nullptr, "char c = '\\q';\n", "Error: line 1: Illegal character escape sequence `\\q'\n"},
    {"HexEscape", nullptr, "char *s = \"a\\x100\";\n", "Error: line 1: Illegal character hex value\n"},
    {"HexEscapeWithoutDigits", nullptr, "char c = '\\xg';\n", "Error: line 1: Illegal character hex value\n"},
    {"BadIntegerSuffix", nullptr, "int a = 10uu;\n", "Error: line 1: Declaration syntax error\n"},
    {"FloatSuffixOnOctal", nullptr, "float f = 010f;\n", "Error: line 1: Declaration syntax error\n"},
    {"UnsignedSuffixOnFloating", nullptr, "float f = 1.5u;\n", "Error: line 1: Declaration syntax error\n"},
    {"BadOctalDigit", nullptr, "int a = 09;\n", "Error: line 1: Declaration syntax error\n"},
    // Only the first error of a line is shown.
    {"FirstErrorOfLineOnly", nullptr, "#define A \"abc\n", "Error: line 1: unbalanced \"\n"},
    {"FirstLexicalErrorOfLineOnly", nullptr, "char c = '\\400', d = '\\q';\n",
     "Error: line 1: Illegal character octal value\n"},
    {"ErrorsOnSeparateLines", nullptr, "#foo\n#endif\n",
     "Error: line 1: undefined or invalid # directive\nError: line 2: Unmatched #endif\n"},
};

class PreprocessorDiagnostic : public ::testing::TestWithParam<DiagnosticCase> {};

TEST_P(PreprocessorDiagnostic, SendsExactText) {
    const DiagnosticCase &c = GetParam();
    PreprocessFixture fx;
    // The return value is ignored, because a refused definition shows up only through the messages
    // it sends. Those are checked together with the unit's own messages.
    if (c.hostMacro != nullptr) fx.preprocessor.defineHostMacro(c.hostMacro);
    // tokens drives the lexer over the preprocessed lines, so lexical messages about escapes,
    // suffixes and octal digits appear beside preprocessor ones, each with its line. Only the
    // first message of a line is sent, so FirstLexicalErrorOfLineOnly shows the octal error and
    // not the \q one.
    fx.tokens(c.text);
    EXPECT_EQ(fx.errors(), c.expected);
}

// The row's name becomes the test name, so names must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, PreprocessorDiagnostic, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A string left open reaches the lexer only from a line source that is not the preprocessor (which
// reports the open quote first on the same line).
TEST(LexerDiagnostic, UnterminatedStringLiteral) {
    // The sink gathers every message as one text, in the order sent.
    StringErrorSink sink;
    ScriptDiagnostics diagnostics(&sink);
    FixedLines lines({"int a;", "char *s = \"abc"});
    ScriptLexer lexer(lines, diagnostics);
    // next is called until TokEnd so every line is lexed and the open string is met.
    while (lexer.next() != TokEnd) {}
    EXPECT_EQ(sink.text(), "Error: line 2: String literal error\n");
}

// After an error the diagnostics enter recovery and drop further errors until endRecovery is
// called.
TEST(LexerDiagnostic, RecoveryHoldsBackErrorsUntilTheParserEndsIt) {
    StringErrorSink sink;
    ScriptDiagnostics diagnostics(&sink);
    // Each line is one character literal with a different illegal escape, so each next call lexes
    // one line.
    FixedLines lines({"'\\q'", "'\\400'", "'\\xfff'"});
    ScriptLexer lexer(lines, diagnostics);
    lexer.next();
    lexer.next();  // suppressed: still recovering from the first
    diagnostics.endRecovery();
    lexer.next();
    EXPECT_EQ(sink.text(),
              "Error: line 1: Illegal character escape sequence `\\q'\nError: line 3: Illegal character hex value\n");
    // unitFailed stays set, and count is 2 because it counts only the messages sent, not the
    // suppressed octal error.
    EXPECT_TRUE(diagnostics.unitFailed());
    EXPECT_EQ(diagnostics.count(), 2);
}

}  // namespace
}  // namespace tessary
