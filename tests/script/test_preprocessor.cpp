// Macro definition and expansion, conditionals, includes, pragmas and the unit life cycle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "preprocess_fixture.h"

namespace tessary {
namespace {

using testing::PreprocessFixture;

TEST(PreprocessorMacros, IdenticalRedefinitionIsSilentAndDifferentOneKeepsTheOld) {
    PreprocessFixture fx;
    EXPECT_EQ(fx.run("#define A 1\n#define A   1\nA\n"), "1\n");
    EXPECT_EQ(fx.errors(), "");
    EXPECT_EQ(fx.run("#define A 2\nA\n"), "1\n");
    EXPECT_EQ(fx.errors(), "Error: line 1: Re-declaration of macro A\n");
}

TEST(PreprocessorMacros, RedefinitionComparesParameterCountAndBody) {
    PreprocessFixture fx;
    // Parameters are compared by position, so F(a) a and F(b) b have the same shape and are
    // accepted silently; one parameter against two is a different definition even though the body
    // text "a" matches.
    fx.run("#define F(a) a\n#define F(b) b\n");  // same shape, other parameter name
    EXPECT_EQ(fx.errors(), "");
    fx.run("#define F(a, b) a\n");
    EXPECT_EQ(fx.errors(), "Error: line 1: Re-declaration of macro F\n");
}

// One row of the expansion table: name labels the generated test, text is a whole unit and
// expected is the exact text the fixture's run returns for it.
struct ExpansionCase {
    const char *name;
    const char *text;
    const char *expected;
};

// Each row runs in a fresh fixture. In PasteTakesArgumentsAsWritten the operands of ## are the
// arguments as written, so P(A, 1) gives A1, while ID(A) pre-expands A to x. In NoMutualRecursion
// B becomes C, whose body B is already being expanded, so it stays B. A unit read from a string is
// named "STRING", and lines starting with ':' pass through unexpanded.
const ExpansionCase kExpansions[] = {
    {"ObjectLike", "#define N 10\nint a[N];\n", "int a[10];\n"},
    {"FunctionLike", "#define MAX(a, b) ((a) > (b) ? (a) : (b))\nMAX(x, 2)\n", "((x) > (2) ? (x) : (2))\n"},
    {"NameWithoutParenIsLeftAlone", "#define F(x) [x]\nint F; F + 1; F\n", "int F; F + 1; F\n"},
    {"BlanksBeforeParen", "#define F(x) [x]\nF   (1)\n", "[1]\n"},
    {"StringizeEscapesQuotesAndBackslashes", "#define S(x) #x\nS(say \"hi\\n\"   now \\)\n",
     "\"say \\\"hi\\\\n\\\" now \\\\\"\n"},
    {"StringizeWithBlankAfterHash", "#define S(x) # x\nS( a  b )\n", "\"a b\"\n"},
    {"Paste", "#define P(a, b) a ## b\nP(foo, bar) P(1, 2)\n", "foobar 12\n"},
    {"PasteTakesArgumentsAsWritten", "#define A x\n#define P(a, b) a##b\n#define ID(a) a\nP(A, 1) ID(A)\n", "A1 x\n"},
    {"PasteInObjectLikeMacro", "#define V var ## 1\nV\n", "var1\n"},
    {"PastedNameIsRescanned", "#define var1 done\n#define P(a, b) a ## b\nP(var, 1)\n", "done\n"},
    {"ArgumentsArePreExpanded", "#define TWO 2\n#define SQ(x) x * x\nSQ(TWO)\n", "2 * 2\n"},
    {"NoRecursion", "#define A A + 1\nA\n", "A + 1\n"},
    {"NoMutualRecursion", "#define B C\n#define C B\nB C\n", "B C\n"},
    {"RescanFindsParenInFollowingText", "#define F(x) [x]\n#define G F\nG(1)\n", "[1]\n"},
    {"NestedCallInArgument", "#define F(x) [x]\nF(F(1))\n", "[[1]]\n"},
    {"ParenthesesAndBracesNestInArguments", "#define F(x) <x>\nF((1, 2)) F({3, 4})\n", "<(1, 2)> <{3, 4}>\n"},
    {"CommaInLiteralArgument", "#define F(x) <x>\nF(\",\") F(',')\n", "<\",\"> <','>\n"},
    {"EmptyArgument", "#define F(x) [x]\n#define E() e\nF() E()\n", "[] e\n"},
    {"NoExpansionInLiterals", "#define A 1\n\"A\" 'A' A\n", "\"A\" 'A' 1\n"},
    {"NoExpansionInsideNumbers", "#define e 5\n1e3 0xe e\n", "1e3 0xe 5\n"},
    {"DollarIdentifierIsNotAMacroName", "#define A 1\n$A A$ A\n", "$A A$ 1\n"},
    {"Undef", "#define A 1\n#undef A\nA\n", "A\n"},
    {"ContinuationInDefinition", "#define X 1 + \\\n 2\nX\n", "1 + 2\n"},
    {"BodyBlanksNormalised", "#define X  a \t  b  \" c   d \"\nX\n", "a b \" c   d \"\n"},
    {"CommentsBecomeBlanks", "a/* x */b // c\n\"/* in */\" '//'\n", "a b \n\"/* in */\" '//'\n"},
    {"CommandLineIsNotExpanded", "#define rm X\n:rm a, b\nrm\n", ":rm a, b\nX\n"},
    {"StdcIsOne", "__STDC__\n", "1\n"},
    {"FileAndLine", "\n__FILE__ __LINE__\n", "\n\"STRING\" 2\n"},
};

class PreprocessorExpansion : public ::testing::TestWithParam<ExpansionCase> {};

// Every row must also leave the error sink empty, so a row that expands correctly but reports
// anything still fails.
TEST_P(PreprocessorExpansion, ProducesText) {
    PreprocessFixture fx;
    EXPECT_EQ(fx.run(GetParam().text), GetParam().expected);
    EXPECT_EQ(fx.errors(), "");
}

// The row's name becomes the test name, so names must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, PreprocessorExpansion, ::testing::ValuesIn(kExpansions),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PreprocessorMacros, DateAndTimeHaveTheirLayout) {
    PreprocessFixture fx;
    // The values follow the clock, so only the layout is checked. The length 13 + 1 + 10 + 1 is a
    // quoted 11-character date, the '|', a quoted 8-character time and the newline. The ASSERT
    // stops the test before out[20] is read from a shorter result.
    const std::string out = fx.run("__DATE__|__TIME__\n");
    // "Mmm dd yyyy"|"hh:mm:ss"
    ASSERT_EQ(out.size(), 13u + 1u + 10u + 1u) << out;
    EXPECT_EQ(out[0], '"');
    // Index 4 is the blank after the quote and the three-letter month, and 7 is the blank after
    // the two-digit day. 17 and 20 are the colons, each after two digits that follow the quote at
    // 14.
    EXPECT_EQ(out[4], ' ');
    EXPECT_EQ(out[7], ' ');
    EXPECT_EQ(out[13], '|');
    EXPECT_EQ(out[17], ':');
    EXPECT_EQ(out[20], ':');
}

TEST(PreprocessorMacros, RunawayExpansionStopsWithAMessage) {
    // Each level doubles the text: 2^40 characters if nothing stopped it.
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + " M" + std::to_string(i + 1) + "\n";
    }
    text += "M0\n";
    PreprocessFixture fx;
    fx.run(text);
    EXPECT_EQ(fx.errors(), "Error: line 41: Macro expansion too complex\n");
}

// A host definition "NAME=value" gives NAME that value, and a bare NAME gets 1.
TEST(PreprocessorMacros, HostDefinitions) {
    PreprocessFixture fx;
    EXPECT_TRUE(fx.preprocessor.defineHostMacro("EOF=-1"));
    EXPECT_TRUE(fx.preprocessor.defineHostMacro("FLAG"));
    EXPECT_TRUE(fx.preprocessor.defineHostMacro("PAIR=a=b"));  // only the first '=' separates
    EXPECT_EQ(fx.run("EOF FLAG PAIR\n"), "-1 1 a=b\n");
    EXPECT_FALSE(fx.preprocessor.defineHostMacro("EOF=0"));
    EXPECT_FALSE(fx.preprocessor.defineHostMacro("1X=0"));
    EXPECT_EQ(fx.errors(), "Error: line 1: Re-declaration of macro EOF\nError: line 1: Illegal macro definition\n");
}

// The name is read in 4-byte little-endian words, with a short last word padded with zeros, and
// the words are summed as unsigned 32-bit values.
TEST(MacroTable, NameHashSumsLittleEndianWords) {
    EXPECT_EQ(MacroTable::hashName(""), 0u);
    EXPECT_EQ(MacroTable::hashName("abcd"), 0x64636261u);
    EXPECT_EQ(MacroTable::hashName("abcde"), 0x64636261u + 0x65u);
    EXPECT_EQ(MacroTable::hashName("abcdefgh"), 0x64636261u + 0x68676665u);
}

// "\x02\x00" is one word of value 2. "\x01\x00\x00\x00\x01" is a word of 1 plus a last word of 1,
// also 2. Both names therefore share a hash, and the table must tell them apart by the full name,
// including after one is undefined. The length arguments keep the embedded zero bytes.
TEST(MacroTable, NamesWithEqualHashesAreKeptApart) {
    MacroTable table;
    MacroEntry a;
    a.name = std::string("\x02\x00", 2);
    a.body = "A";
    MacroEntry b;
    b.name = std::string("\x01\x00\x00\x00\x01", 5);
    b.body = "B";
    ASSERT_EQ(MacroTable::hashName(a.name), MacroTable::hashName(b.name));
    EXPECT_EQ(table.define(a), MacroTable::DefineResult::Added);
    EXPECT_EQ(table.define(b), MacroTable::DefineResult::Added);
    EXPECT_EQ(table.find(a.name)->body, "A");
    EXPECT_EQ(table.find(b.name)->body, "B");
    EXPECT_TRUE(table.undefine(a.name));
    EXPECT_EQ(table.find(a.name), nullptr);
    EXPECT_EQ(table.find(b.name)->body, "B");
}

// The mark is taken after OLD is defined. rollBack removes every later definition, including the
// new OLD, but does not bring back the OLD that the #undef removed, so both names end up
// undefined. __LINE__ and __STDC__ predate the mark and survive.
TEST(MacroTable, RollBackRemovesOnlyLaterDefinitions) {
    PreprocessFixture fx;
    fx.run("#define OLD 1\n");
    const auto macroMark = fx.preprocessor.macros().mark();
    fx.run("#undef OLD\n#define NEW 2\n#define OLD 3\n");
    fx.preprocessor.macros().rollBack(macroMark);
    EXPECT_EQ(fx.preprocessor.macros().find("NEW"), nullptr);
    EXPECT_EQ(fx.preprocessor.macros().find("OLD"), nullptr);  // the unit's own OLD went with it
    EXPECT_NE(fx.preprocessor.macros().find("__LINE__"), nullptr);
    EXPECT_EQ(fx.run("NEW __STDC__\n"), "NEW 1\n");
}

struct IfCase {
    const char *expression;
    bool expected;
};

// Arithmetic is 32-bit with wrap-around: 2147483647 + 1 is negative, and 1 << 33 shifts by 33 mod
// 32 = 1. Signed >> keeps the sign, while unsigned >> fills with zeros. Division truncates toward
// zero, and INT_MIN / -1 gives INT_MIN without error. Unknown names read as 0. In 1 | 2 ^ 3 & 4, 3
// & 4 is 0, 2 ^ 0 is 2 and 1 | 2 is 3.
const IfCase kIfCases[] = {
    {"6 & 3", true},
    {"5 ^ 5", false},
    {"UNKNOWN", false},
    {"UNKNOWN == 0", true},
    {"DEFINED_ONE", true},
    {"defined DEFINED_ONE && !defined(UNKNOWN)", true},
    {"(2 + 3) * 4 == 20", true},
    {"2 + 3 * 4 == 14", true},
    {"1 | 2 ^ 3 & 4", true},
    {"-1 < 0", true},
    {"-1 < 0u", false},  // unsigned when either side is
    {"0xFFFFFFFF == -1", true},
    {"2147483647 + 1 < 0", true},
    {"1 << 33 == 2", true},  // shift counts modulo 32
    {"-8 >> 1 == -4", true},
    {"-8u >> 1 == 0x7FFFFFFC", true},
    {"7 / 2 == 3 && -7 / 2 == -3 && -7 % 3 == -1", true},
    {"(-2147483647 - 1) / -1 == (-2147483647 - 1)", true},
    {"(-2147483647 - 1) % -1 == 0", true},
    {"'A' == 65 && '\\n' == 10 && '\\x41' == 'A' && '\\101' == 65", true},
    {"!0 && ~0 == -1 && -(-3) == +3", true},
    {"1 || 1 / 0", true},  // the right side is not evaluated
    {"0 && 1 % 0", false},
    {"3 >= 3 && 3 <= 3 && !(3 > 3) && !(3 < 3) && 3 != 4", true},
    {"010 == 8 && 0x10 == 16", true},
};

class PreprocessorIf : public ::testing::TestWithParam<IfCase> {};

TEST_P(PreprocessorIf, EvaluatesIn32Bits) {
    PreprocessFixture fx;
    const std::string text =
        "#define DEFINED_ONE 1\n#if " + std::string(GetParam().expression) + "\nyes\n#else\nno\n#endif\n";
    EXPECT_EQ(fx.run(text), GetParam().expected ? "yes\n" : "no\n");
    EXPECT_EQ(fx.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, PreprocessorIf, ::testing::ValuesIn(kIfCases));

TEST(PreprocessorIf, ErrorsMakeTheConditionFalse) {
    PreprocessFixture fx;
    EXPECT_EQ(fx.run("#if 1 / 0\na\n#elif 1\nb\n#endif\n#if sizeof(int)\nc\n#endif\n"), "b\n");
    EXPECT_EQ(fx.errors(), "Error: line 1: Division by zero in #if\nError: line 6: Illegal sizeof operator\n");
}

TEST(PreprocessorConditionals, NestedIfInKeptElifBranch) {
    PreprocessFixture fx;
    EXPECT_EQ(fx.run("#if 0\na\n#elif 1\nb\n#if 1\nc\n#else\nd\n#endif\ne\n#endif\n"), "b\nc\ne\n");
    EXPECT_EQ(fx.errors(), "");
}

// Once the #if 1 branch is taken, the later true #elif is skipped. Everything inside it, its
// nested #if and #else included, stays skipped, as does the outer #else.
TEST(PreprocessorConditionals, ElifAfterTakenBranchSkipsEverythingNested) {
    PreprocessFixture fx;
    EXPECT_EQ(fx.run("#if 1\na\n#elif 1\nb\n#if 0\nc\n#else\nd\n#endif\n#else\nf\n#endif\n"), "a\n");
    EXPECT_EQ(fx.errors(), "");
}

// Inside a skipped region only the nesting of #if and #endif is tracked: #error, #foo, the open
// quotes, #include and the 1/0 condition are never evaluated. The inner #endif closes the inner
// #if, so the outer #endif ends the region.
TEST(PreprocessorConditionals, SkippedRegionsIgnoreOtherDirectivesAndOpenQuotes) {
    PreprocessFixture fx;
    EXPECT_EQ(fx.run("#if 0\n#error not me\n#foo\nit's \"open\n#include <nothing>\n#if 1/0\n#endif\n#endif\nok\n"),
              "ok\n");
    EXPECT_EQ(fx.errors(), "");
}

TEST(PreprocessorConditionals, IfdefIfndefAndElseChains) {
    PreprocessFixture fx;
    EXPECT_EQ(fx.run("#define A\n#ifdef A\n1\n#endif\n#ifndef A\n2\n#else\n3\n#endif\n"
                     "#if 0\n4\n#elif 0\n5\n#elif 1\n6\n#elif 1\n7\n#else\n8\n#endif\n"),
              "1\n3\n6\n");
    EXPECT_EQ(fx.errors(), "");
}

TEST(PreprocessorConditionals, SecondElseIsUnmatched) {
    PreprocessFixture fx;
    EXPECT_EQ(fx.run("#if 0\na\n#else\nb\n#else\nc\n#endif\n"), "b\nc\n");
    EXPECT_EQ(fx.errors(), "Error: line 5: Unmatched #else\n");
}

TEST(PreprocessorConditionals, UnterminatedChainIsClosedAtTheEndOfTheUnit) {
    PreprocessFixture fx;
    fx.run("#if 0\n");
    EXPECT_EQ(fx.errors(), "Error: line 1: unterminated `#if' conditional\n");
    EXPECT_EQ(fx.run("next\n"), "next\n");  // the next unit starts outside any conditional
}

// The default is safe, and pop_ptr on an empty stack changes nothing and reports nothing. The last
// two pops therefore empty the stack and then do nothing.
TEST(PreprocessorPragmas, PointerDefaultStack) {
    PreprocessFixture fx;
    EXPECT_TRUE(fx.preprocessor.pointersSafeByDefault());
    fx.run("#pragma pop_ptr\n");
    EXPECT_TRUE(fx.preprocessor.pointersSafeByDefault());
    fx.run("#pragma push_unsafeptr\n");
    EXPECT_FALSE(fx.preprocessor.pointersSafeByDefault());
    fx.run("#pragma push_safeptr\n");
    EXPECT_TRUE(fx.preprocessor.pointersSafeByDefault());
    fx.run("#pragma pop_ptr\n");
    EXPECT_FALSE(fx.preprocessor.pointersSafeByDefault());
    fx.run("#pragma pop_ptr\n#pragma pop_ptr\n");
    EXPECT_TRUE(fx.preprocessor.pointersSafeByDefault());
    EXPECT_EQ(fx.errors(), "");
}

TEST(PreprocessorPragmas, DefaultChangesBetweenLinesOfAUnit) {
    PreprocessFixture fx;
    fx.preprocessor.pushUnit("a\n#pragma push_unsafeptr\nb\n");
    SourceLine line;
    ASSERT_TRUE(fx.preprocessor.nextLine(line));
    EXPECT_EQ(line.text, "a");
    EXPECT_TRUE(fx.preprocessor.pointersSafeByDefault());
    ASSERT_TRUE(fx.preprocessor.nextLine(line));
    EXPECT_EQ(line.text, "b");
    EXPECT_FALSE(fx.preprocessor.pointersSafeByDefault());
}

TEST(PreprocessorUnits, LinesCarryNumbersAndTheUnitEndsWithTheMarker) {
    PreprocessFixture fx;
    fx.preprocessor.pushUnit("a\n/* two\nlines */ b\n#define X\n:rm c\nd \\\ne");
    EXPECT_EQ(fx.preprocessor.currentInputName(), "STRING");
    std::vector<SourceLine> lines;
    SourceLine line;
    while (fx.preprocessor.nextLine(line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "a");
    EXPECT_EQ(lines[0].line, 1);
    EXPECT_EQ(lines[1].text, "  b");
    EXPECT_EQ(lines[1].line, 2);
    EXPECT_EQ(lines[2].text, ":rm c");
    EXPECT_TRUE(lines[2].command);
    EXPECT_EQ(lines[2].line, 5);
    EXPECT_EQ(lines[3].text, "d e");
    EXPECT_EQ(lines[3].line, 6);
    EXPECT_EQ(lines[4].text, std::string(1, kEndOfInputMarker));
    EXPECT_EQ(lines[4].line, 7);
    EXPECT_EQ(fx.preprocessor.currentInputName(), "::script::");
    EXPECT_FALSE(fx.preprocessor.nextLine(line));
}

TEST(PreprocessorUnits, CrLfLineEndsAreRead) {
    PreprocessFixture fx;
    EXPECT_EQ(fx.run("#define A 1\r\nA \\\r\n+ A\r\n"), "1 + 1\n");
}

// discardUnit drops the remaining lines, the open #if and the end marker together. No
// unterminated-#if error appears, and the next run starts clean.
TEST(PreprocessorUnits, DiscardUnitDropsTheRest) {
    PreprocessFixture fx;
    fx.preprocessor.pushUnit("a\nb\n#if 1\n");
    SourceLine line;
    ASSERT_TRUE(fx.preprocessor.nextLine(line));
    fx.preprocessor.discardUnit();
    EXPECT_FALSE(fx.preprocessor.nextLine(line));
    EXPECT_EQ(fx.run("c\n"), "c\n");
    EXPECT_EQ(fx.errors(), "");
}

// Each test gets its own temporary directory, named from the random seed and the test name, with a
// sys subdirectory to add as a search path.
class PreprocessorIncludes : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tessary_pp_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "sys");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string write(const std::string &name, const std::string &text) {
        const auto path = dir_ / name;
        // Binary mode writes the text byte for byte, and the temporary stream is closed at the end
        // of the statement, before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path dir_;
};

TEST_F(PreprocessorIncludes, QuotedNameIsOpenedAsGivenThenSearched) {
    const std::string inc = write("inc.h", "#define INC 7\nfile __FILE__ __LINE__\n");
    write("sys/lib.h", "lib __LINE__\n");
    PreprocessFixture fx;
    fx.preprocessor.includePaths().add((dir_ / "sys").string());
    EXPECT_EQ(fx.run("#include \"" + inc + "\"\nINC __LINE__\n#include <lib.h>\n#include \"lib.h\"\n"),
              "file \"" + inc + "\" 2\n7 2\nlib 1\nlib 1\n");
    EXPECT_EQ(fx.errors(), "");
}

// An angle-bracketed name is only searched along the include paths, so even an existing absolute
// path fails.
TEST_F(PreprocessorIncludes, AngleNameIsNotOpenedAsGiven) {
    const std::string inc = write("inc.h", "x\n");
    PreprocessFixture fx;
    fx.run("#include <" + inc + ">\n");
    EXPECT_EQ(fx.errors(), "Error: line 1: failed to open include file " + inc + "\n");
}

// The include name may come from a macro. The trace gets one "looking for" line per tried path, in
// the order the paths were added, ending at the first path that has the file.
TEST_F(PreprocessorIncludes, NameFromAMacroAndTracing) {
    write("sys/lib.h", "lib\n");
    PreprocessFixture fx;
    std::string trace;
    fx.preprocessor.setTrace([&trace](std::string_view t) { trace += t; });
    fx.preprocessor.includePaths().add((dir_ / "nowhere").string());
    fx.preprocessor.includePaths().add((dir_ / "sys").string());
    EXPECT_EQ(fx.run("#define LIB <lib.h>\n#include LIB\n"), "lib\n");
    EXPECT_EQ(trace, "looking for " + (dir_ / "nowhere").string() + "/lib.h:0\nlooking for " + (dir_ / "sys").string() +
                         "/lib.h:0\n");
}

TEST_F(PreprocessorIncludes, MacroArgumentsMaySpanLinesOfAFile) {
    const std::string inc = write("call.h", "#define F(a, b) [a b]\nF(1,\n  2) after\nnext\n");
    PreprocessFixture fx;
    const auto lines = fx.lines("#include \"" + inc + "\"\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "[1 2] after");
    EXPECT_EQ(lines[1].text, "next");
    EXPECT_EQ(lines[1].line, 4);
    EXPECT_EQ(fx.errors(), "");
}

TEST_F(PreprocessorIncludes, ErrorsInAFileUseItsLineNumbers) {
    const std::string inc = write("bad.h", "ok\n\n#bogus\n");
    PreprocessFixture fx;
    fx.run("\n\n\n\n#include \"" + inc + "\"\n#endif\n");
    EXPECT_EQ(fx.errors(), "Error: line 3: undefined or invalid # directive\nError: line 6: Unmatched #endif\n");
}

TEST_F(PreprocessorIncludes, SelfInclusionStopsAtTheDepthLimit) {
    const std::string self = (dir_ / "self.h").string();
    write("self.h", "#include \"" + self + "\"\n");
    PreprocessFixture fx;
    fx.run("#include \"" + self + "\"\n");
    EXPECT_EQ(fx.errors(), "Error: line 1: failed to open include file " + self + "\n");
}

// add refuses a duplicate and an empty path. rollBack returns the list to what it held at the
// mark, dropping c and the already removed b alike.
TEST(IncludePathList, AddRemoveAndRollBack) {
    IncludePathList list;
    EXPECT_TRUE(list.add("a"));
    EXPECT_FALSE(list.add("a"));
    EXPECT_FALSE(list.add(""));
    const auto mark = list.mark();
    EXPECT_TRUE(list.add("b"));
    EXPECT_TRUE(list.add("c"));
    EXPECT_TRUE(list.remove("b"));
    EXPECT_FALSE(list.remove("b"));
    list.rollBack(mark);
    EXPECT_EQ(list.paths(), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace tessary
