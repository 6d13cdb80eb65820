// Every diagnostic of the parser and the type checks, each reached by a small unit, with its exact text.
#include "script/diagnostics/error_sink.h"
#include "script/script_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace tessary {
namespace {

// A source unit compiled on its own and the complete text the sink must hold afterwards; an empty
// expected text means the unit must compile without any error or warning.
struct DiagnosticCase {
    const char *source;
    const char *expected;  // the whole text the error sink receives
};

// Printing only the source makes gtest show the script unit itself when a parameterised case
// fails.
std::ostream &operator<<(std::ostream &os, const DiagnosticCase &c) { return os << c.source; }

// Each case is one parameter, so every row of the tables below becomes its own test with its own
// engine.
class CompilerDiagnosticTest : public ::testing::TestWithParam<DiagnosticCase> {};

// A builtin with a prototype, and one registered without a native entry.
void addBuiltins(ScriptEngine &engine) {
    // This builtin has a native entry that returns 1 and a prototype, so a body for it or a second
    // prototype for it is exactly what the redefinition error and the "2nd prototype" warning
    // below expect.
    engine.registerBuiltin("builtin", [](BuiltinCall &call) { call.returnInt(1); });
    engine.compile("int builtin(int a);");
    // A null native entry gives the name a prototype but no link, which is what the "No link to
    // builtin function" case calls.
    engine.registerBuiltin("unlinked", nullptr);
    engine.compile("int unlinked(int a);");
}

// A fresh sink and engine per case keep declarations from one case out of the next, so many cases
// can each declare `x` or `f` freely.
TEST_P(CompilerDiagnosticTest, ReportsExactText) {
    StringErrorSink sink;
    ScriptEngine engine(&sink);
    addBuiltins(engine);
    // The setup must itself be silent, so any text present after the case's compile comes from its
    // source alone.
    ASSERT_EQ(sink.text(), "");
    // The result of compile is not checked here; only the text the sink collected decides the
    // case.
    engine.compile(GetParam().source);
    // Exact equality: double spaces, spellings and extra trailing newlines in the expected texts
    // are the messages byte for byte, so any change to a message must be matched in these tables.
    EXPECT_EQ(sink.text(), GetParam().expected);
}

const DiagnosticCase kStatementCases[] = {
    {":foo", "Error: line 1: Unknown command\n"},
    {": 12", "Error: line 1: Expected an command\n"},
    {":-", "Error: line 1: Expected command switch\n"},
    {":-Q x", "Error: line 1: Unknown command switch\n"},
    {":rm nothing_here", "Error: line 1: Unknown identifier nothing_here\n"},
    {":rm 999999", "Error: line 1: Memory item 999999 is not a leak\n\n"},
    {":rm +", "Error: line 1: UnExpected input to rm\n"},
    {"if 1) ;", "Error: line 1: Expected  ( \n"},
    {"int x;\nx = 1 2;", "Error: line 2: Expected  ; \n"},
    {"void f() { int a; a = 1; int b; }", "Error: line 1: Unexpected declaration\n"},
    {"here: ;", "Error: line 1: Misplaced label statement\n"},
    {"void f() { int a;", "Error: line 1: Expected }\n"},
    {"case 1: ;", "Error: line 1: Illegal label\n"},
    {"void f(int x) { switch (x) { case 1: case 1: ; } }", "Error: line 1: Duplicate case in switch\n"},
    {"void f(int x) { switch (x) { case 1L: ; } }", "Error: line 1: Must be integer type\n"},
    {"void f(int x, int y) { switch (x) { case y: ; } }", "Error: line 1: Must be const_expr type\n"},
    {"void f(int x) { switch (x) { default: ; default: ; } }", "Error: line 1: Duplicate default in switch\n"},
    {"void f(double d) { switch (d) { } }", "Error: line 1: Illegal switch statement\n"},
    {"void g(); void f() { if (g()) ; }", "Error: line 1: Void expression\n"},
    {"struct S { int a; } s, t; int r; r = s == t;", "Error: line 1: Undefined type for relational operation\n"},
    {"void f() { do ; for (;;) ; }", "Error: line 1: Missing while in do while statement\n"},
    {"return 1;", "Error: line 1: Misplaced return statement\n"},
    {"void f() { return 1; }", "Error: line 1: Illegal return type, expected void\n"},
    {"goto x;", "Error: line 1: Misplaced goto statement\n"},
    {"void f() { goto 5; }", "Error: line 1: expected goto label\n"},
    {"continue;", "Error: line 1: Misplaced continue statement\n"},
    {"break;", "Error: line 1: Misplaced break statement\n"},
    {"void f() { a: ; a: ; }", "Error: line 1: Duplicate label a\n"},
    {"void f() {\n  goto end;\n}", "Error: line 3: Missing label `end' defined at line 2\n"},
};
// The suite prefix keeps the statement cases apart from the other tables in test names.
INSTANTIATE_TEST_SUITE_P(Statements, CompilerDiagnosticTest, ::testing::ValuesIn(kStatementCases));

// Declaration cases: specifiers, declarators, initialisers, enumerations and struct members; a
// braced block at top level counts as local scope for the initialisation rules.
const DiagnosticCase kDeclarationCases[] = {
    {"void v;", "Error: line 1: Declaration error\n"},
    {"int f()[3];", "Error: line 1: Illegal return type for f\n"},
    {"int builtin(int a) { return a; }", "Error: line 1: Illegal redefinition of builtin function builtin\n"},
    {"void f(int a, int a) { }", "Error: line 1:  Redeclaration of parameter `a'\n\n"},
    {"void f() { void g() { } }", "Error: line 1: Illegal function definition in f\n"},
    {"void f(int, int b) { }", "Error: line 1: Missing name for Paramater 1\n"},
    {"int a[0];", "Error: line 1: Ilegal size specified for a\n"},
    {"auto int x;", "Error: line 1: Illegal storage class usage\n"},
    {"void f(static int a);", "Error: line 1: Illegal storage class for parameter a\n"},
    {"int int x;", "Error: line 1: invalid specification\n"},
    {"short double x;", "Error: line 1: invalid type specification\n"},
    {"unsigned float x;", "Error: line 1: invalid type specification\n"},
    {"typedef int T; int x; x = T;", "Error: line 1: Illegal use of typedef T\n"},
    {"int a b;", "Error: line 1: Init decl list error\n"},
    {"{ int a[2] = {1, 2}; }", "Error: line 1: Initialisation not supported for non scalar local types\n"},
    {"struct S { int a; }; { struct S s = {1}; }",
     "Error: line 1: Initialisation not supported for non scalar local types\n"},
    {"int a[2] = 5;", "Error: line 1: missing { in initialisation of an array\n"},
    {"typedef int T = 5;", "Error: line 1: Illegal initialisation\n"},
    {"int a[2] = {{1}, 2};", "Error: line 1: Ilegal array domain in initialisation\n"},
    {"int a[2] = {1, 2, 3};", "Error: line 1: Too many initialisers\n"},
    {"struct S { int a; } s = {1, 2};", "Error: line 1: Too many initialisers\n"},
    {"int x = {1};", "Error: line 1: Illegal domain for initialisation\n"},
    {"int y; int *p = &y + y;", "Error: line 1: Illegal initialization: illegal address operation\n"},
    {"int y; int x = y;", "Error: line 1: Expected constant expression as an initialiser\n"},
    {"int *;", "Error: line 1: Declarator error\n"},
    {"int (a;", "Error: line 1: Direct declarator error\n"},
    {"int f(a, b) int a; { }", "Error: line 1: Unknown type 'a': possible old C type declaration\n"},
    {"int x; x = );", "Error: line 1: Syntax error\n"},
    {"int f(int a, );", "Error: line 1: Expected ...\n"},
    {"int f(foo x);", "Error: line 1: Unknown type 'foo'\n"},
    {"int f(int a b);", "Error: line 1: Parameter declaration error\n"},
    {"enum E { A B };", "Error: line 1: Enumeration declaration error\n"},
    {"int v; enum E { A = v };", "Error: line 1: Assignment must be constant\n"},
    {"enum E { 5 };", "Error: line 1: Expected identifier in enumeration\n"},
    {"enum E { A = 1.5 };", "Error: line 1: Constant int expression needed\n"},
    {"struct;", "Error: line 1: Struct/Union list declaration error\n"},
    {"struct S { int a; 5; };", "Error: line 1: Struct/Union member declaration error\n"},
    {"struct A; struct B { struct A a; };", "Error: line 1: Illegal Struct/Union member\n"},
    {"struct S { int a; int a; };", "Error: line 1: Duplication of identifier in struct/union\n"},
    {"struct S { void v; };", "Error: line 1: Incomplete data type for struct/union member v\n"},
    {"struct S { int a : 3; };", "Error: line 1: Bit fields not supported\n"},
    {"struct S { int a b; };", "Error: line 1: extraneous identifier `b'\n"},
    {"int n; n = sizeof(int x);", "Error: line 1: Abstract declaration error\n"},
    {"int a[] = {sizeof a};", "Error: line 1: Illegal use of reference variable: a\n"},
};
// Instantiated over every row of the declaration table.
INSTANTIATE_TEST_SUITE_P(Declarations, CompilerDiagnosticTest, ::testing::ValuesIn(kDeclarationCases));

// Expression cases: operand kinds, lvalues, calls against prototypes, casts and constant folding,
// each stopped at its first diagnostic.
const DiagnosticCase kExpressionCases[] = {
    {"int x; int *p; p = &(x + 1);", "Error: line 1: Must have lvalue\n"},
    {"void f(register int r) { int *p; p = &r; }", "Error: line 1: Cannot apply & to a register variable\n"},
    {"int n; n = sizeof(void);", "Error: line 1: Invalid argument to sizeof\n"},
    {"int x; x.a = 1;", "Error: line 1: Illegal structure operation\n"},
    {"struct S { int a; } s; s.b = 1;", "Error: line 1: Illegal structure operation\n"},
    {"int x; x(1);", "Error: line 1: Incorrect function usage: x\n"},
    {"struct S { int a; } s; s->a = 1;", "Error: line 1: Pointer required\n"},
    {"int f(); int a[f];", "Error: line 1: Function names cannot be constants\n"},
    {"int f(void); int x; x = f(1);", "Error: line 1: Illegal parameter no. [1]\n"},
    {"struct S { int a; } s; int v(int n, ...); int x; x = v(1, s);",
     "Error: line 1: passing a struct/union to variadic function `v'\n"},
    {"void g(); int f(int); int x; x = f(g());", "Error: line 1: Illegal void parameter no [1]\n"},
    {"int f(int); int x; x = f();", "Error: line 1: Wrong number of arguments for f\n"},
    {"int f(int); int x; x = f(1, 2);", "Error: line 1: Wrong number of arguments for f\n"},
    {"const int c = 1; c = 2;", "Error: line 1: Illegal assignment operation\n"},
    {"int x; x + 1 = 2;", "Error: line 1: Illegal assignment operation\n"},
    {"const char *cp; char *p; p = cp;", "Error: line 1: Assignment loses a const qualifier\n"},
    {"int *unsafe p; int *q = p;", "Error: line 1: Casting between safe and unsafe address\n"},
    {"int *unsafe p; int *q; q = (int *)p;", "Error: line 1: Casting between safe and unsafe address\n"},
    {"void f() { int *unsafe p; int *q = p; }", "Error: line 1: Casting between safe and unsafe address\n"},
    {"void g(); int x; x = g();", "Error: line 1: Invalid assignment\n"},
    {"struct S { int a; } s; int x; x = (int)s;", "Error: line 1: Illegal cast operation\n"},
    {"enum E { A } e; int i; e = i;", "Error: line 1: Illegal cast operation\n"},
    {"char *p; char c; c = (char)p;", "Error: line 1: Illegal cast operation\n"},
    {"const char *cp; void f(char *p); f(cp);", "Error: line 1: Cast loses const qualifier\n"},
    {"struct S { int a; } s; int x; x = s || 1;", "Error: line 1: syntax error near '||'\n"},
    {"struct S { int a; } s; int x; x = s && 1;", "Error: line 1: syntax error associated near '&&'\n"},
    {"double d; d = 1.5 % 2;", "Error: line 1: illegal binary operation to `%'\n"},
    {"double d; int x; x = d << 1;", "Error: line 1: illegal binary operation to `<'\n"},
    {"void *v; v = v + 1;", "Error: line 1: Illegal pointer operation\n"},
    {"char *p; int *q; int d; d = p - q;", "Error: line 1: Mixed pointer operation\n"},
    {"int *p; p = p * 2;", "Error: line 1: Incompatible types\n"},
    {"int *p; int x; x = +p;", "Error: line 1: Illegal unary opertion\n"},
    {"int *p; int x; x = -p;", "Error: line 1: Illegal operand\n"},
    {"double d; d = ~d;", "Error: line 1: Illegal operand\n"},
    {"const int c = 1; c++;", "Error: line 1: increment of read-only variable c\n"},
    {"const int c = 1; --c;", "Error: line 1: decrement of read-only variable c\n"},
    {"int x; x = *x;", "Error: line 1: Must have pointer\n"},
    {"int x; x = 1 / 0;", "Error: line 1: Illegal constants\n"},
    {"int x; x = (int *)4 * (int *)8;", "Error: line 1: Illegal constant pointer operation\n"},
    {"int x; x = unlinked(1);", "Error: line 1: No link to builtin function\n"},
    {"int x; x = nowhere;", "Error: line 1: Undeclared identifier nowhere\n"},
    {"int x; (x + 1)++;", "Error: line 1: Cannot apply inc\\dec\n"},
};
// Instantiated over every row of the expression table.
INSTANTIATE_TEST_SUITE_P(Expressions, CompilerDiagnosticTest, ::testing::ValuesIn(kExpressionCases));

// Warnings carry a "Warning" prefix instead of "Error"; the unreachable code message names its
// line twice, once in the prefix and once in the text.
const DiagnosticCase kWarningCases[] = {
    {"int f() {\n  return 1;\n  f();\n}", "Warning: line 3: Unreachable code at line 3\n"},
    {"int f(int x) { if (x) return 1; }", "Warning: line 1: Flow reaches end of non-void function `f'\n"},
    {"void f() { }", "Warning: line 1: Empty function definition\n"},
    {"void f() { return; }\nvoid f() { return; }", "Warning: line 2: Function Re-definition of f\n"},
    {"int builtin(int b);", "Warning: line 1: 2nd prototype for builtin -> builtin\n"},
    {"struct S { int a; } s; if (s) ;", "Warning: line 1: Possible non relational operation\n"},
    {"int f() { return; }", "Warning: line 1: missing return value\n"},
    {"int *f() { int x; return &x; }", "Warning: line 1: Possible dangling pointer\n"},
    {"char *s; int *p; p = s;", "Warning: line 1: Suspicious pointer conversion\n"},
    {"int *p; p = 100;", "Warning: line 1: Suspicious pointer conversion\n"},
    {"char s[2] = \"abc\";", "Warning: line 1: Array of chars is too long\n"},
    {":-I", "Warning: line 1: Failed to add path\n"},
    {":-R /no/such/path", "Warning: line 1: Failed to remove path\n"},
};
// Instantiated over every row of the warning table.
INSTANTIATE_TEST_SUITE_P(Warnings, CompilerDiagnosticTest, ::testing::ValuesIn(kWarningCases));

// Silent cases: conversions the rules accept without a word.
const DiagnosticCase kSilentCases[] = {
    {"void f() { char *s; int *p = (int *)s; }", ""},
    {"enum E { A } e; e = 1;", ""},
    {"int *p; p = 0;", ""},
    {"char a[4]; char *unsafe q = a;", ""},
    {"typedef int T; void f() { int T; T = 1; }", ""},
    {"int x; extern int x; int x;", ""},
};
// An empty expected text demands full silence, so none of these may even warn.
INSTANTIATE_TEST_SUITE_P(Silent, CompilerDiagnosticTest, ::testing::ValuesIn(kSilentCases));

TEST(CompilerDiagnostics, OnlyTheFirstErrorOfAStatementIsShown) {
    StringErrorSink sink;
    ScriptEngine engine(&sink);
    // Only x is declared; a, b and c are all undeclared.
    engine.compile("int x;\nx = a + b;\nx = c;");
    EXPECT_EQ(sink.text(), "Error: line 2: Undeclared identifier a\nError: line 3: Undeclared identifier c\n");
}

// A warning neither makes compile return false nor stops the statements after it from running.
TEST(CompilerDiagnostics, WarningsDoNotStopTopLevelStatements) {
    StringErrorSink sink;
    ScriptEngine engine(&sink);
    // With the run flag on, top-level statements execute as they are compiled.
    engine.setRunFlag(true);
    // The final expression statement `r;` is what lastResult reports: 41 + 1 gives 42.
    EXPECT_TRUE(engine.compile("char *s; int *p; int r; p = s; r = 41 + 1; r;"));
    EXPECT_EQ(sink.text(), "Warning: line 1: Suspicious pointer conversion\n");
    // Reading `i` relies on the last result being an int.
    EXPECT_EQ(engine.lastResult().i, 42);
}

}  // namespace
}  // namespace tessary
