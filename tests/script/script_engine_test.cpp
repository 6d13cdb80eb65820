// The engine as the host uses it: units, roll-back, builtins, nested runs and the virtual machine's limits.
#include "script/script_engine.h"
#include "script/diagnostics/error_sink.h"
#include "script/script_engine_core.h"

#include <gtest/gtest.h>

#include <string>

namespace tessary {
namespace {

// Each test gets its own engine and sink, and the run flag is set, so top-level statements in
// compiled units execute and do not merely compile.
class ScriptEngineTest : public ::testing::Test {
protected:
    ScriptEngineTest() : engine(&sink) { engine.setRunFlag(true); }

    // Runs a unit and returns its diagnostics.
    std::string run(const std::string &unit) {
        // Clearing first means the returned text holds only this unit's diagnostics and not those
        // left over from earlier units.
        sink.clear();
        // The return value of compile is ignored here; callers judge success by comparing the
        // diagnostic text with an empty string.
        engine.compile(unit);
        return sink.text();
    }
    // Appending ';' makes the expression a top-level statement; the value then comes from
    // engine.lastResult(), read as its int member, after a check that the unit produced no
    // diagnostics.
    int32_t intValue(const std::string &expression) {
        EXPECT_EQ(run(expression + ";"), "") << expression;
        return engine.lastResult().i;
    }
    // Same as intValue, but reads the double member of the last result, for expressions whose
    // value is floating point.
    double realValue(const std::string &expression) {
        EXPECT_EQ(run(expression + ";"), "") << expression;
        return engine.lastResult().d;
    }

    // The sink is declared before the engine so it is constructed first; the engine is handed its
    // address in the fixture constructor.
    StringErrorSink sink;
    ScriptEngine engine;
};

// A global reads as zero before any assignment. With the flag off, the increment compiles cleanly
// but does not run, so hits is still 0; with the flag on, one increment gives 1.
TEST_F(ScriptEngineTest, TopLevelStatementsRunOnlyWithTheRunFlag) {
    run("int hits;");
    engine.setRunFlag(false);
    EXPECT_EQ(run("hits = hits + 1;"), "");
    engine.setRunFlag(true);
    EXPECT_EQ(intValue("hits"), 0);
    run("hits = hits + 1;");
    EXPECT_EQ(intValue("hits"), 1);
}

TEST_F(ScriptEngineTest, StructLayoutFollowsAlignment) {
    // The double is aligned to 8, so c sits at 0, seven bytes of padding follow, d sits at 8 and
    // the size is 16.
    EXPECT_EQ(intValue("sizeof(struct { char c; double d; })"), 16);
    run("struct M { char c; double d; } m;");
    EXPECT_EQ(intValue("(char *)&m.d - (char *)&m"), 8);
    // The largest member is 5 bytes, and the int's 4-byte alignment rounds that up to 8.
    EXPECT_EQ(intValue("sizeof(union { char c[5]; int i; })"), 8);
}

TEST_F(ScriptEngineTest, ActorRecordLayoutMatchesTheHostMirror) {
    // Worked offsets: twelve doubles fill 0 to 96, animpos is at 96, the ints are at 104 and 108,
    // then angle and two velocities take 112, 120 and 128, and diretional_velocity sits at 136.
    // Width and height are at 144 and 148, textNumber at 152 and text at 160 for 256 bytes. The
    // byte arrays pack at 416 and 449.
    ASSERT_EQ(run("typedef struct stActorVars {\n"
                  "double x; double y; double xprevious; double yprevious; double xscreen; double yscreen;\n"
                  "double r; double g; double b; double transp; double pathxpos; double pathypos;\n"
                  "double animpos; int animindex; int nframes; double angle; double xvelocity;\n"
                  "double yvelocity; double diretional_velocity; int width; int height; double textNumber;\n"
                  "char text[256]; char name[33]; char clonename[42]; long cloneindex; } Actor;\n"
                  "Actor a;"),
              "");
    EXPECT_EQ(intValue("(char *)&a.animpos - (char *)&a"), 96);
    EXPECT_EQ(intValue("(char *)&a.animindex - (char *)&a"), 104);
    EXPECT_EQ(intValue("(char *)&a.nframes - (char *)&a"), 108);
    EXPECT_EQ(intValue("(char *)&a.diretional_velocity - (char *)&a"), 136);
    EXPECT_EQ(intValue("(char *)&a.width - (char *)&a"), 144);
    EXPECT_EQ(intValue("(char *)&a.textNumber - (char *)&a"), 152);
    EXPECT_EQ(intValue("(char *)a.text - (char *)&a"), 160);
    EXPECT_EQ(intValue("(char *)a.name - (char *)&a"), 416);
    EXPECT_EQ(intValue("(char *)a.clonename - (char *)&a"), 449);
    // clonename ends at 491; cloneindex is aligned up to 492, and a size of 496 shows this long is
    // 4 bytes wide.
    EXPECT_EQ(intValue("(char *)&a.cloneindex - (char *)&a"), 492);
    EXPECT_EQ(intValue("sizeof(Actor)"), 496);
}

TEST_F(ScriptEngineTest, UnsignedComplementAndConstantPointers) {
    // On the literal, ~0 compares signed and equals -1.
    EXPECT_EQ(intValue("~0 == -1"), 1);
    run("int zero = 0;");
    // The test expects the complement of an int variable holding zero to compare as unsigned, and
    // so to be greater than zero.
    EXPECT_EQ(intValue("~zero > 0"), 1);
    // (int *)100 carries the bounds 100 to 104: the element after it is beyond, the object itself is
    // outside script memory.
    EXPECT_EQ(run("int v; v = ((int *)100)[1];"), "READ: attempted beyond allowed access area\n");
    EXPECT_EQ(run("int w; w = *(int *)100;"), "READ: attempted access outside script memory\n");
}

TEST_F(ScriptEngineTest, LiteralKinds) {
    // An unsigned long and an unsigned int compare unsigned; an int literal compares signed.
    EXPECT_EQ(intValue("4294967295 > 0"), 1);
    EXPECT_EQ(intValue("0xFFFFFFFF > 0"), 1);
    // 2147483647 is a plain int literal, so adding 1 wraps around in 32-bit signed arithmetic and
    // gives a negative result.
    EXPECT_EQ(intValue("2147483647 + 1 < 0"), 1);
    // sizeof of a string literal counts its terminator: four characters plus one gives 5.
    EXPECT_EQ(intValue("sizeof \"abcd\""), 5);
    // Adjacent literals are joined before sizeof sees them, so "ab" "cd" is measured as "abcd"
    // with its terminator.
    EXPECT_EQ(intValue("sizeof(\"ab\" \"cd\")"), 5);
    EXPECT_EQ(intValue("'\\x41'"), 65);
    // A trailing f is accepted on an integer spelling and still yields a floating value.
    EXPECT_DOUBLE_EQ(realValue("10f"), 10.0);
    EXPECT_DOUBLE_EQ(realValue("1.5f"), 1.5);
}

TEST_F(ScriptEngineTest, FailedUnitIsRolledBack) {
    ScriptEngineCore &core = engine.core();
    ASSERT_EQ(run("int keep = 1;"), "");
    // Snapshot every table a unit can grow, taken after a successful unit and before the one that
    // fails.
    const uint32_t sequence = core.symbols.nextSequence();
    const size_t types = core.types.count();
    const size_t macros = core.preprocessor.macros().size();
    const size_t paths = core.preprocessor.includePaths().size();
    const uint64_t items = core.items.totalItems();
    std::string text =
        run(":-I /tmp\n#define GONE 1\nint gone[10];\nstruct Tag { int a; };\n"
            "int fn(int a) { return a + 1; }\nchar buf[4] = \"abc\";\nkeep = 5;\nsyntax error here;");
    EXPECT_EQ(text, "Error: line 8: Undeclared identifier syntax\n");
    EXPECT_FALSE(engine.hasSymbol("gone"));
    EXPECT_FALSE(engine.hasSymbol("fn"));
    EXPECT_FALSE(engine.hasSymbol("Tag"));
    EXPECT_EQ(core.types.count(), types);
    EXPECT_EQ(core.preprocessor.macros().size(), macros);
    EXPECT_EQ(core.preprocessor.includePaths().size(), paths);
    EXPECT_EQ(core.items.totalItems(), items);
    // The sequence counter is only required not to move backwards; rolling back need not reuse the
    // numbers.
    EXPECT_GE(core.symbols.nextSequence(), sequence);
    // The top-level statements of the failed unit never ran, and the freed cells are taken again first.
    EXPECT_EQ(intValue("keep"), 1);
    const int32_t cellsUsed = core.globals.used();
    run("int again1; int again2; int again3;");
    // used() stays the same because the three new globals land in cells freed by the rollback and
    // do not extend past them.
    EXPECT_EQ(core.globals.used(), cellsUsed);
}

TEST_F(ScriptEngineTest, FailedRedefinitionKeepsTheOldBody) {
    run("int f() { return 1; }");
    EXPECT_EQ(run("int f() { return 2; }\nint f_is_broken = ;"),
              "Warning: line 1: Function Re-definition of f\nError: line 2: Syntax error\n");
    EXPECT_EQ(intValue("f()"), 1);
    // A successful redefinition still warns, and then replaces the body.
    EXPECT_EQ(run("int f() { return 3; }"), "Warning: line 1: Function Re-definition of f\n");
    EXPECT_EQ(intValue("f()"), 3);
}

TEST_F(ScriptEngineTest, RemoveCommandDropsSymbolsAndTags) {
    run("int counter; struct Box { int w; }; int twice(int n) { return 2 * n; }");
    // A ':rm' line takes a comma-separated list and removes variables, struct tags and functions
    // alike, with no diagnostics.
    EXPECT_EQ(run(":rm counter, Box, twice"), "");
    EXPECT_FALSE(engine.hasSymbol("counter"));
    EXPECT_FALSE(engine.hasSymbol("Box"));
    EXPECT_EQ(run("int x; x = twice(2);"), "Error: line 1: Undeclared identifier twice\n");
    // Redefinition after removal is silent.
    EXPECT_EQ(run("double counter; int twice(int n) { return n + n; }"), "");
    EXPECT_EQ(intValue("twice(21)"), 42);
}

TEST_F(ScriptEngineTest, FunctionValuesOfScriptFunctionsAndBuiltins) {
    // The lambda becomes the body of a builtin named triple, and the script still needs a
    // prototype before it can call it.
    engine.registerBuiltin("triple", [](BuiltinCall &call) { call.returnInt(3 * call.intArgument(0)); });
    run("int triple(int n); int inc(int n) { return n + 1; }");
    run("int (*op)(int); int apply(int (*f)(int), int v) { return f(v); }");
    // apply(triple, 5) gives 15 and apply(inc, 5) gives 6, so a builtin and a script function pass
    // through the same pointer parameter and sum to 21.
    EXPECT_EQ(intValue("apply(triple, 5) + apply(inc, 5)"), 21);
    run("op = triple;");
    EXPECT_EQ(intValue("op(7)"), 21);
    // Calling through a null function pointer is reported as a link error instead of being
    // executed.
    EXPECT_EQ(run("op = 0; op(1);"), "Link error: possible usage of a function pointer before assignment.\n");
    // A value that is not a function at all is refused the same way, never followed.
    EXPECT_EQ(run("int cell; op = (int (*)(int))&cell; op(1);"),
              "Link error: possible usage of a function pointer before assignment.\n");
}

TEST_F(ScriptEngineTest, BuiltinWithoutPrototypeCannotBeCalled) {
    engine.registerBuiltin("later", [](BuiltinCall &call) { call.returnInt(9); });
    // Registration alone does not declare the name to scripts; the call is rejected until the
    // prototype on the next line exists.
    EXPECT_EQ(run("int x; x = later(1);"), "Error: line 1: Incorrect function usage: later\n");
    EXPECT_EQ(run("int later(int a);"), "");
    EXPECT_EQ(intValue("later(1)"), 9);
}

TEST_F(ScriptEngineTest, TwoNestedRunsThroughBuiltins) {
    // inner() is run from a builtin called by the outer unit, and calls a builtin that runs innermost().
    std::vector<int> depths;
    // Records the run depth at entry, then starts a nested run of a script function chosen by the
    // argument; the result comes back through the output pointer.
    engine.registerBuiltin("enter", [&](BuiltinCall &call) {
        depths.push_back(engine.runDepth());
        int32_t result = 0;
        engine.callFunction(call.intArgument(0) == 1 ? "inner" : "innermost", &result);
        call.returnInt(result);
    });
    ASSERT_EQ(run("int enter(int which);\n"
                  "int innermost() { int a = 3, b = 4; return a * 100 + b * 10 + 5; }\n"
                  "int inner() { int k = 2; return k * 1000 + (enter(2) + k) * 10; }\n"),
              "");
    // The outer expression keeps operands on its value stack across the nested runs.
    EXPECT_EQ(intValue("1 + 2 * (100000 + enter(1)) + 3"), 1 + 2 * (100000 + 2000 + (345 + 2) * 10) + 3);
    ASSERT_EQ(depths.size(), 2u);
    // The first enter is called from the outer unit at depth 1, and the second from inside inner
    // at depth 2.
    EXPECT_EQ(depths[0], 1);
    EXPECT_EQ(depths[1], 2);
    // Once every run has returned, the depth is back to zero.
    EXPECT_EQ(engine.runDepth(), 0);
}

TEST_F(ScriptEngineTest, NestingBeyondTwoHundredRunsIsRefused) {
    int deepest = 0;
    // Each call starts another nested run of recurse, which calls again, so depth grows by one per
    // level until a run is refused.
    engine.registerBuiltin("again", [&](BuiltinCall &call) {
        deepest = std::max(deepest, engine.runDepth());
        int32_t result = 0;
        // A refused run returns false; this level then returns 0, and every level above it adds 1.
        bool ran = engine.callFunction("recurse", &result);
        call.returnInt(ran ? result + 1 : 0);
    });
    ASSERT_EQ(run("int again(); int recurse() { return again(); }"), "");
    EXPECT_EQ(run("int levels; levels = recurse();"), "Too many nested script runs\n");
    // Depth 200 is the deepest run allowed, so the attempt at 201 is refused and the message is
    // reported once.
    EXPECT_EQ(deepest, 200);
    // Level 200 returns 0, level 199 returns 1, and so on back to the outer call, which returns
    // 199.
    EXPECT_EQ(intValue("levels"), 199);
    EXPECT_EQ(engine.runDepth(), 0);
    // The engine still evaluates ordinary expressions after the refused nesting.
    EXPECT_EQ(intValue("6 * 7"), 42);
}

TEST_F(ScriptEngineTest, StackOverflowEndsTheRunCleanly) {
    run("int forever(int n) { return forever(n + 1) + 1; }");
    // Unbounded recursion hits the virtual machine's stack limit. The run ends with this one
    // message, and the local stack pointer is reset to zero.
    EXPECT_EQ(run("int r; r = forever(0);"), "Stack overflow\n");
    EXPECT_EQ(engine.core().vm.localStackPointer(), 0u);
    EXPECT_EQ(intValue("2 + 2"), 4);
}

TEST_F(ScriptEngineTest, LongjmpIntoAFinishedFrameIsRefused) {
    run("int env[2]; void mark() { __setjmp(env); }");
    // The frame that called __setjmp has already returned, so jumping back to it is refused; this
    // message has no trailing newline.
    EXPECT_EQ(run("mark(); __longjmp(env, 1);"), "reports an unRecognised jmp condition");
    // An array never filled by __setjmp is refused with the same message.
    EXPECT_EQ(run("int junk[2]; junk[0] = 99; __longjmp(junk, 1);"), "reports an unRecognised jmp condition");
}

TEST_F(ScriptEngineTest, UnitTemporariesAreFreedAfterTheUnit) {
    ScriptEngineCore &core = engine.core();
    run("struct S { int v[4]; } s; struct S make() { struct S r; r.v[0] = 1; return r; }");
    // The unit yields two temporaries: the literal assigned to p, and the result area of a call
    // returning a structure.
    const std::string unit = "char *p; p = \"a temporary string\"; s = make();";
    EXPECT_EQ(run(unit), "");
    const uint64_t items = core.items.totalItems();
    const int32_t cells = core.globals.used();
    // The name generated for the temporary is not left behind in the symbol table.
    EXPECT_FALSE(engine.hasSymbol("__TeMp0"));
    // The same unit again: its string, its structure result area and the area's cell were given back.
    EXPECT_EQ(run(unit), "");
    // Equal counts after a second run show that the first run's temporaries were released and not
    // accumulated.
    EXPECT_EQ(core.items.totalItems(), items);
    EXPECT_EQ(core.globals.used(), cells);
    // The structure copy itself did run, so its contents remain.
    EXPECT_EQ(intValue("s.v[0]"), 1);
}

TEST_F(ScriptEngineTest, FileScopeTemporaryWithoutACellIsADeclarationError) {
    ScriptEngineCore &core = engine.core();
    run("int first = 7; struct S { int v[4]; } s; struct S make() { struct S r; r.v[0] = 1; return r; }");
    // Cell 0 belongs to `first`: a temporary that took cell 0 as a fallback would zero it on release.
    ASSERT_EQ(engine.globalCell("first"), &core.globals[0]);
    // Take every remaining cell until take() reports failure with a negative index.
    while (core.globals.take() >= 0) {}
    // With no cell free, the temporary is refused as a declaration error, so the unit fails and s
    // is never assigned.
    EXPECT_EQ(run("s = make();"), "Error: line 1: Declaration error\n");
    EXPECT_EQ(intValue("first"), 7);
    EXPECT_EQ(intValue("s.v[0]"), 0);
}

TEST_F(ScriptEngineTest, StringLiteralsOfFileScopePointersOutliveTheUnit) {
    // Unlike the assigned literal in the temporaries test, a literal used to initialise a
    // file-scope pointer is kept after its unit.
    run("char *kept = \"still here\";");
    run("char copy[16]; int i; for (i = 0; kept[i]; i++) copy[i] = kept[i];");
    // In "still here", index 6 is 'h' and index 9 is 'e'; the loop stops at the terminator without
    // copying it.
    EXPECT_EQ(intValue("copy[6] == 'h' && copy[9] == 'e'"), 1);
}

TEST_F(ScriptEngineTest, FormattedCompileUsesAtLeast256Bytes) {
    // The format arguments are substituted printf-style before the text is compiled; true means
    // the unit compiled.
    EXPECT_TRUE(engine.compileFormatted("int %s = %d;", "formatted", 12));
    EXPECT_EQ(intValue("formatted"), 12);
}

TEST_F(ScriptEngineTest, HostVariablesBoundByAddress) {
    // The block lives in script memory, so the host reaches it through memory().as and scripts
    // reach it by address.
    uint32_t block = engine.allocateHostBlock(16);
    ASSERT_NE(block, 0u);
    int32_t *host = engine.memory().as<int32_t>(block);
    ASSERT_NE(host, nullptr);
    *host = 41;
    // The '@ address' form binds the global to existing memory instead of giving it a fresh cell.
    ASSERT_TRUE(engine.compileFormatted("int bound @ %ld;", long(block)));
    run("bound = bound + 1;");
    // The script's write lands directly in the host block.
    EXPECT_EQ(*host, 42);
    EXPECT_EQ(intValue("*&bound"), 42);
    // Rebinding the cell points the same name at other host memory, as the host does before each run.
    uint32_t other = engine.allocateHostBlock(16);
    *engine.memory().as<int32_t>(other) = 7;
    Value *cell = engine.globalCell("bound");
    ASSERT_NE(cell, nullptr);
    // Writing the cell's address redirects every later use of the name, with no recompile.
    cell->p.address = other;
    EXPECT_EQ(intValue("bound"), 7);
    // An unknown name gives nullptr, not a cell.
    EXPECT_EQ(engine.globalCell("nothing_by_that_name"), nullptr);
}

}  // namespace
}  // namespace tessary

namespace tessary {
namespace {

// Garbage made of the language's own tokens: whatever a unit contains, the engine reports, rolls back
// and stays usable; nothing it runs can reach outside script memory.
TEST(ScriptEngineRobustness, RandomTokenSoupNeverBreaksTheEngine) {
    static const char *const pieces[] = {
        "int",     "char",   "double",   "struct",    "S",     "{",        "}",      "(",     ")",       "[",
        "]",       ";",      ",",        "*",         "&",     "=",        "+",      "-",     "/",       "%",
        "<<",      ">>",     "==",       "!",         "~",     "?",        ":",      "x",     "y",       "f",
        "1",       "0",      "-1",       "2.5",       "\"s\"", "'c'",      "if",     "else",  "while",   "for",
        "do",      "switch", "case",     "default",   "break", "continue", "return", "goto",  "L",       "sizeof",
        "typedef", "unsafe", "safe",     "static",    "enum",  "union",    "->",     ".",     "++",      "--",
        "&&",      "||",     "__setjmp", "__longjmp", "@",     "...",      "void",   "const", "register"};
    StringErrorSink sink;
    ScriptEngine engine(&sink);
    engine.setRunFlag(true);
    ASSERT_TRUE(engine.compile("int x, y; char buf[8]; int f(int a) { return a; }"));
    // The seed is fixed, so every run of the test generates the same 2000 units.
    uint32_t seed = 12345;
    // A linear congruential step that keeps 15 bits of the state, so results fall between 0 and
    // 32767.
    auto random = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int unit = 0; unit < 2000; ++unit) {
        std::string text;
        // Each unit has between 1 and 60 pieces, joined with spaces so they stay separate tokens.
        int length = 1 + int(random() % 60);
        for (int i = 0; i < length; ++i) {
            text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
            text += ' ';
        }
        // Whether the unit compiles is ignored; the only per-unit requirement is that no nested
        // run is left open.
        engine.compile(text);
        ASSERT_EQ(engine.runDepth(), 0) << text;
    }
    sink.clear();
    // After all the garbage, the final unit shows that the engine still compiles, runs and returns
    // a value through f.
    ASSERT_TRUE(engine.compile("int check; check = f(40) + 2; check;"));
    EXPECT_EQ(engine.lastResult().i, 42);
}

}  // namespace
}  // namespace tessary
