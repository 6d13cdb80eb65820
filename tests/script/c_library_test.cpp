/*
 * Tests the C library that registerCLibrary makes callable from scripts, by compiling script text
 * through a ScriptEngine that reports to a StringErrorSink and then reading the last result or
 * script memory from the host. The fixture's run returns only the diagnostics of the unit it
 * compiled, and value, real, pointer and text wrap it and expect silence. Declarations from one
 * run stay visible to later runs, so tests declare variables first and use them in later
 * expressions, and the order of steps matters. CLibraryFileTest adds a temporary file, script
 * variables for file work and removal of the file and its ".moved" name afterwards.
 */
#include "script/c_library_registration.h"

#include "script/diagnostics/error_sink.h"
#include "script/script_engine.h"
#include "script/vm/script_memory.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tessary {
namespace {

class CLibraryTest : public ::testing::Test {
protected:
    // The sink is declared before the engine, so it is already constructed when its address is
    // handed over.
    CLibraryTest() : engine(&sink) {
        EXPECT_TRUE(registerCLibrary(engine));
        EXPECT_EQ(sink.text(), "") << "registering the library must be silent";
        engine.setRunFlag(true);
    }

    // Compiles and runs a unit; its diagnostics are returned (empty when it printed nothing).
    std::string run(const std::string &unit) {
        // Clearing first makes the returned text hold only this unit's messages, never those of an
        // earlier call.
        sink.clear();
        engine.compile(unit);
        return sink.text();
    }
    // The int value of an expression evaluated after `setup`.
    int32_t value(const std::string &expression) {
        // The expression becomes a statement by the added ";", and its value is read back as the
        // int member of the engine's last result.
        std::string out = run(expression + ";");
        EXPECT_EQ(out, "") << expression;
        return engine.lastResult().i;
    }
    double real(const std::string &expression) {
        std::string out = run(expression + ";");
        EXPECT_EQ(out, "") << expression;
        return engine.lastResult().d;
    }
    // The three fields are copied as the script sees them; for malloc(10) the tests expect lower
    // == address and upper == address + 10, so upper is one past the last usable byte.
    SafePointer pointer(const std::string &expression) {
        std::string out = run(expression + ";");
        EXPECT_EQ(out, "") << expression;
        const Value &v = engine.lastResult();
        return {v.p.address, v.p.lower, v.p.upper};
    }
    // The text a char pointer expression designates, read by the host.
    std::string text(const std::string &expression) {
        SafePointer p = pointer(expression);
        // A null host pointer from memory().at becomes the "<null>" marker rather than being read.
        const char *s = static_cast<const char *>(engine.memory().at(p.address, 1));
        return s ? std::string(s) : std::string("<null>");
    }
    // Bytes of script memory, read by the host.
    std::string bytes(uint32_t address, uint32_t n) {
        // All n bytes are kept, NULs included, so before/after comparisons cover bytes beyond any
        // terminator.
        const char *s = static_cast<const char *>(engine.memory().at(address, n));
        return s ? std::string(s, n) : std::string("<unmapped>");
    }

    StringErrorSink sink;
    ScriptEngine engine;
};

// The exact message, newline included, that refused destination writes leave in the sink.
const char *const kBeyond = "Access beyond array\n";

TEST_F(CLibraryTest, EveryPrototypedFunctionIsCallable) {
    struct Case {
        const char *expression;
        int32_t expected;
    };
    // These variables are shared by the cases below, which run in order: s and d carry text from
    // case to case, and e is written by frexp and sscanf before the case that reads "e".
    ASSERT_EQ(run("char s[16]; char d[16]; int e; double w; FILE *f;"), "");
    // Worked values: frexp(12.0) is 0.75 with e = 4, giving 750 * 10 + 4 = 7504; modf(3.25) gives
    // 25 * 10 + 3 = 253; ceil(1.2) * 10 + floor(-1.2) = 20 - 2 = 18; strncat appends 3 of " there"
    // to the 5 of "hello", so 8; sscanf stores 7 then 8 into e, so the next case sees 8.
    const Case cases[] = {
        {"(int)(acos(1.0) * 1000)", 0},
        {"(int)(asin(1.0) * 1000)", 1570},
        {"(int)(atan(1.0) * 1000)", 785},
        {"(int)(atan2(1.0, -1.0) * 1000)", 2356},
        {"(int)(cos(0.0) * 1000)", 1000},
        {"(int)(sin(0.5) * 1000)", 479},
        {"(int)(tan(0.5) * 1000)", 546},
        {"(int)(cosh(1.0) * 1000)", 1543},
        {"(int)(sinh(1.0) * 1000)", 1175},
        {"(int)(tanh(1.0) * 1000)", 761},
        {"(int)(exp(1.0) * 1000)", 2718},
        {"(int)(frexp(12.0, &e) * 1000) * 10 + e", 7504},
        {"(int)ldexp(3.0, 4)", 48},
        {"(int)(log(10.0) * 1000)", 2302},
        {"(int)log10(1000.0)", 3},
        {"(int)(modf(3.25, &w) * 100) * 10 + (int)w", 253},
        {"(int)pow(2, 10)", 1024},
        {"(int)sqrt(144)", 12},
        {"(int)ceil(1.2) * 10 + (int)floor(-1.2)", 18},
        {"(int)(fmod(7.5, 2.0) * 10)", 15},
        {"atoi(\" -42x\")", -42},
        {"(int)(atof(\"2.5e1\") * 2)", 50},
        {"atol(\"99999\")", 99999},
        {"strlen(strcpy(s, \"hello\"))", 5},
        {"strcmp(strncpy(d, s, 16), \"hello\")", 0},
        {"strlen(strcat(s, \" world\"))", 11},
        {"strlen(strncat(d, \" there\", 3))", 8},
        {"strcmp(\"abc\", \"abd\")", -1},
        {"strcmp(\"b\", \"abc\") > 0", 1},
        {"strncmp(\"abcx\", \"abcy\", 3)", 0},
        {"strchr(s, 'w') - s", 6},
        {"strchr(s, 'z') == 0", 1},
        {"memcmp(memcpy(d, \"xyz\", 4), \"xyz\", 4)", 0},
        {"memcmp(memmove(d + 1, d, 3), \"xyz\", 3)", 0},
        {"memcmp(\"abc\", \"abd\", 3) < 0", 1},
        {"*(char *)memset(d, 'q', 2)", 'q'},
        {"sprintf(s, \"%d-%s\", 12, \"ab\")", 5},
        {"sscanf(\"7 8\", \"%d %d\", &e, &e)", 2},
        {"e", 8},
        {"(f = fopen(\"/nonexistent-dir/x\", \"r\")) == 0", 1},
        {"rename(\"/nonexistent-dir/a\", \"/nonexistent-dir/b\")", -1},
    };
    for (const Case &c : cases) EXPECT_EQ(value(c.expression), c.expected) << c.expression;
}

// Calling any of these five names before a prototype is declared yields "Incorrect function usage:
// <name>"; after the script declares one, the call works.
TEST_F(CLibraryTest, FunctionsWithoutPrototypeNeedOneFromTheScript) {
    ::setenv("TESSARY_LIBRARY_TEST", "value", 1);
    for (const char *name : {"getenv", "putenv", "strcspn", "div", "ldiv"}) {
        std::string out = run(std::string(name) + "(\"x\");");
        EXPECT_NE(out.find(std::string("Incorrect function usage: ") + name), std::string::npos) << out;
    }
    ASSERT_EQ(run("char *getenv(const char *name); int putenv(const char *text);"
                  "size_t strcspn(const char *s, const char *reject);"),
              "");
    EXPECT_EQ(text("getenv(\"TESSARY_LIBRARY_TEST\")"), "value");
    EXPECT_EQ(value("getenv(\"TESSARY_LIBRARY_TEST_UNSET\") == 0"), 1);
    EXPECT_EQ(value("putenv(\"TESSARY_LIBRARY_TEST=other\")"), 0);
    EXPECT_EQ(text("getenv(\"TESSARY_LIBRARY_TEST\")"), "other");
    EXPECT_EQ(std::string(std::getenv("TESSARY_LIBRARY_TEST")), "other");
    // The first character of " ," in "hello, world" is the comma at index 5.
    EXPECT_EQ(value("strcspn(\"hello, world\", \" ,\")"), 5);
    ::unsetenv("TESSARY_LIBRARY_TEST");
}

// div and ldiv return a pointer to a quotient and remainder pair with quotient * b + remainder ==
// a, e.g. 7 = (-2)(-2) + 3 and -7 = (-3)(2) - 1, which gives -30 - 1 = -31.
TEST_F(CLibraryTest, DivisionResultsMoveNegativeQuotientsUp) {
    ASSERT_EQ(run("int *div(int a, int b); long *ldiv(long a, long b); int *r;"), "");
    ASSERT_EQ(run("r = div(7, -2);"), "");
    EXPECT_EQ(value("r[0]"), -2);
    EXPECT_EQ(value("r[1]"), 3);
    ASSERT_EQ(run("r = div(-7, 2);"), "");
    EXPECT_EQ(value("r[0] * 10 + r[1]"), -31);
    EXPECT_EQ(value("ldiv(9, -4)[0]"), -1);
    EXPECT_EQ(value("ldiv(9, -4)[1]"), 5);
    // The pair covers two ints and nothing more.
    EXPECT_EQ(run("r = div(1, 1); r[2];"), "READ: attempted beyond allowed access area\n");
}

// Each pointer-returning call is checked for the bounds it hands the script.
TEST_F(CLibraryTest, PointerResultsCarryBounds) {
    ASSERT_EQ(run("char *p; char s[8]; FILE *f; int *n;"), "");
    SafePointer block = pointer("p = malloc(10)");
    EXPECT_EQ(block.lower, block.address);
    EXPECT_EQ(block.upper, block.address + 10);
    EXPECT_EQ(run("p[9] = 1;"), "");
    EXPECT_EQ(run("p[10] = 1;"), "WRITE: attempted beyond allowed access area\n");

    // calloc(3, 4) gives a zeroed 12-byte block; realloc to 40 keeps n[2] and lets n[9] (bytes 36
    // to 39) pass while n[10] alone prints the one message.
    SafePointer zeroed = pointer("n = calloc(3, 4)");
    EXPECT_EQ(zeroed.upper - zeroed.lower, 12u);
    EXPECT_EQ(value("n[0] + n[1] + n[2]"), 0);
    ASSERT_EQ(run("n[2] = 77;"), "");
    SafePointer grown = pointer("n = realloc(n, 40)");
    EXPECT_EQ(grown.upper - grown.address, 40u);
    EXPECT_EQ(value("n[2]"), 77);
    EXPECT_EQ(run("n[9] = 1; n[10] = 1;"), "WRITE: attempted beyond allowed access area\n");
    // Reallocating to zero bytes yields a null pointer.
    EXPECT_EQ(value("realloc(n, 0) == 0"), 1);

    ASSERT_EQ(run("strcpy(s, \"hello\");"), "");
    // strchr's result keeps the whole array's bounds, so from s + 2 index -2 reaches s[0] and -3
    // falls before lower.
    SafePointer found = pointer("p = strchr(s, 'l')");
    SafePointer array = pointer("s");
    EXPECT_EQ(found.address, array.address + 2);
    EXPECT_EQ(found.lower, array.lower);
    EXPECT_EQ(found.upper, array.upper);
    EXPECT_EQ(run("p[-2];"), "");
    EXPECT_EQ(run("p[-3];"), "READ: attempted before allowed access area\n");

    SafePointer copied = pointer("memcpy(s + 1, \"ab\", 2)");
    EXPECT_EQ(copied.address, array.address + 1);
    EXPECT_EQ(copied.upper, array.upper);

    // mkstemp both picks a unique name and creates the file; only the path is used, so the
    // descriptor is closed at once.
    char path[] = "/tmp/tessary-clib-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    SafePointer file = pointer(std::string("f = fopen(\"") + path + "\", \"w\")");
    EXPECT_EQ(file.lower, file.address);
    // A FILE result is a 32-byte block, matching sizeof(FILE) as the script sees it.
    EXPECT_EQ(file.upper, file.address + 32);
    EXPECT_EQ(value("sizeof(FILE)"), 32);
    EXPECT_EQ(value("fclose(f)"), 0);
    std::remove(path);
}

// Each failed destination check prints the message and writes nothing at all.
TEST_F(CLibraryTest, DestinationChecksRefuseAndWriteNothing) {
    struct Case {
        const char *setup;      // prepares `src` and `b`, a heap block of `size` bytes
        const char *operation;  // what must be refused
    };
    const Case cases[] = {
        {"b = malloc(3);", "strcpy(b, \"abc\");"},
        {"b = malloc(3);", "memcpy(b, \"abcd\", 4);"},
        {"b = malloc(8); src = malloc(2);", "memcpy(b, src, 3);"},
        {"b = malloc(3);", "memmove(b, \"abcd\", 4);"},
        {"b = malloc(3);", "memset(b, 'x', 4);"},
        {"b = malloc(3);", "strncpy(b, \"a\", 4);"},
        {"b = malloc(4); b[0] = 'a';", "strcat(b, \"bcd\");"},
        {"b = malloc(4); b[0] = 'a';", "strncat(b, \"bcdef\", 3);"},
        {"b = malloc(2); b[0] = 'a'; b[1] = 'b';", "strcat(b, \"\");"},
    };
    ASSERT_EQ(run("char *b; char *src;"), "");
    for (const Case &c : cases) {
        ASSERT_EQ(run(c.setup), "") << c.setup;
        SafePointer b = pointer("b");
        // Sixteen bytes are captured though blocks are smaller, so a spill past the block would
        // also show. Sizes that fail: "abc" needs 4 bytes with its NUL; "a" + "bcd" needs 5; the
        // two-byte block holding "ab" has no NUL, so even an empty append is refused; memcpy from
        // a 2-byte src is refused though b has 8.
        std::string before = bytes(b.address, 16);
        EXPECT_EQ(run(c.operation), kBeyond) << c.operation;
        EXPECT_EQ(bytes(b.address, 16), before) << c.operation;
    }
}

// Each operation needs exactly 4 bytes: "abc" plus NUL, "a" + "bc" plus NUL, "a" + 2 of "bcdef"
// plus NUL, and strncpy padding "xy" with two NULs to 4.
TEST_F(CLibraryTest, DestinationChecksPassAtTheExactSize) {
    ASSERT_EQ(run("char *b; b = malloc(4);"), "");
    EXPECT_EQ(run("strcpy(b, \"abc\");"), "");
    EXPECT_EQ(run("memset(b, 'x', 4);"), "");
    EXPECT_EQ(run("b[0] = 'a'; b[1] = 0; strcat(b, \"bc\");"), "");
    EXPECT_EQ(text("b"), "abc");
    EXPECT_EQ(run("b[1] = 0; strncat(b, \"bcdef\", 2);"), "");
    EXPECT_EQ(text("b"), "abc");
    EXPECT_EQ(run("strncpy(b, \"xy\", 4);"), "");
    EXPECT_EQ(bytes(pointer("b").address, 4), std::string("xy\0\0", 4));
}

TEST_F(CLibraryTest, StrcpyIntoAThreeCharArray) {
    ASSERT_EQ(run("char buf[3];"), "");
    SafePointer buf = pointer("buf");
    // A declared array carries bounds of exactly its length.
    EXPECT_EQ(buf.upper - buf.lower, 3u);
    std::string before = bytes(buf.address, 16);
    EXPECT_EQ(run("strcpy(buf, \"abc\");"), kBeyond);
    EXPECT_EQ(bytes(buf.address, 16), before);
    EXPECT_EQ(run("strcpy(buf, \"ab\");"), "");
    EXPECT_EQ(text("buf"), "ab");
}

// Unlike the other refusals, an overlong sprintf leaves the truncated text "123" with its NUL in
// the 4-byte block while still printing the message; the 12 bytes after the block stay unchanged.
TEST_F(CLibraryTest, SprintfNeverWritesPastItsBuffer) {
    ASSERT_EQ(run("char *b; b = malloc(4);"), "");
    SafePointer b = pointer("b");
    std::string after = bytes(b.address + 4, 12);
    EXPECT_EQ(run("sprintf(b, \"%d\", 123456);"), kBeyond);
    EXPECT_EQ(bytes(b.address, 4), std::string("123\0", 4));
    EXPECT_EQ(bytes(b.address + 4, 12), after);
    EXPECT_EQ(value("sprintf(b, \"%d\", 123)"), 3);
    EXPECT_EQ(text("b"), "123");
}

TEST_F(CLibraryTest, FormattedOutput) {
    ASSERT_EQ(run("char s[64];"), "");
    struct Case {
        const char *call, *expected;
    };
    // "%|" centres with the odd pad on the right: 42 in width 7 gets 2 spaces before and 3 after,
    // 123.5 in width 9 gets 1 and 3. "%b" prints binary (5 is 101), the unknown "%k" prints its
    // letter and the later "%d" then appears as literal text, and a null "%s" prints nothing.
    const Case cases[] = {
        {"sprintf(s, \"%|7d\", 42)", "  42   "},
        {"sprintf(s, \"%b\", 5)", "101"},
        {"sprintf(s, \"%5.1f|%-4s|%c\", 3.14159, \"ab\", 'z')", "  3.1|ab  |z"},
        {"sprintf(s, \"%x %X %o %u\", 255, 255, 8, -1)", "ff FF 10 4294967295"},
        {"sprintf(s, \"%*d|%.*f\", 4, 7, 2, 1.0)", "   7|1.00"},
        {"sprintf(s, \"%e %g\", 1234.5, 0.00001)", "1.234500e+03 1e-05"},
        {"sprintf(s, \"%d %k %d\", 1, 2)", "1 k %d"},
        {"sprintf(s, \"%s|\", (char *)0)", "|"},
        {"sprintf(s, \"%|!9.1f\", 123.5)", " 123.5   "},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(run(std::string(c.call) + ";"), "") << c.call;
        EXPECT_EQ(text("s"), c.expected) << c.call;
    }
    // "%n" stores the count written so far, 3 here, and sprintf's return is the length, 4 for
    // "1020".
    ASSERT_EQ(run("int n; sprintf(s, \"abc%n\", &n);"), "");
    EXPECT_EQ(value("n"), 3);
    EXPECT_EQ(value("sprintf(s, \"%d%d\", 10, 20)"), 4);
}

TEST_F(CLibraryTest, ScanfConversionsAndScanSets) {
    ASSERT_EQ(run("int i; int j; unsigned u; short h; float f; double d; char w[8]; char c[4];"), "");
    // "%i" reads the 0x prefix as hexadecimal (0x1f is 31) and "%o" reads 077 as 63.
    EXPECT_EQ(value("sscanf(\"-12 0x1f 077\", \"%d %i %o\", &i, &j, &u)"), 3);
    EXPECT_EQ(value("i"), -12);
    EXPECT_EQ(value("j"), 31);
    EXPECT_EQ(value("u"), 63);
    EXPECT_EQ(value("sscanf(\"ff 101 7\", \"%x %b %hd\", &i, &j, &h)"), 3);
    // 255 * 1000 + 5 * 10 + 7 = 255057, with "%b" reading 101 as 5.
    EXPECT_EQ(value("i * 1000 + j * 10 + h"), 255057);
    EXPECT_EQ(value("sscanf(\"2.5 1e3\", \"%f %lf\", &f, &d)"), 2);
    EXPECT_EQ(real("f + d"), 1002.5);
    // "%[a-z]" stops at the comma, so "abc" plus NUL fills c[4] exactly.
    EXPECT_EQ(value("sscanf(\"name=abc,rest\", \"name=%[a-z],%s\", c, w)"), 2);
    EXPECT_EQ(text("c"), "abc");
    EXPECT_EQ(text("w"), "rest");
    EXPECT_EQ(value("sscanf(\"xyz\", \"%2c\", c)"), 1);
    // "%2c" writes two characters and no NUL, so c[2] still holds 'c' from the previous scan.
    EXPECT_EQ(value("c[0] == 'x' && c[1] == 'y' && c[2] == 'c'"), 1);
    EXPECT_EQ(value("sscanf(\"12345\", \"%3d%n\", &i, &j)"), 1);
    // "%3d" consumes "123" and "%n" then stores 3, giving 1233.
    EXPECT_EQ(value("i * 10 + j"), 1233);
    // Input that ends before any conversion yields -1, a mismatch yields 0.
    EXPECT_EQ(value("sscanf(\"\", \"%d\", &i)"), -1);
    EXPECT_EQ(value("sscanf(\"x\", \"%d\", &i)"), 0);
    // A word longer than its destination is refused whole.
    EXPECT_EQ(run("sscanf(\"abcdef\", \"%s\", c);"), kBeyond);
    // c is unchanged, and its text ends at the NUL the earlier "%[a-z]" left in c[3].
    EXPECT_EQ(text("c"), "xyc");
}

class CLibraryFileTest : public CLibraryTest {
protected:
    CLibraryFileTest() {
        // mkstemp replaces the XXXXXX in path_ and creates the file, which "r+" opens later rely
        // on.
        int fd = mkstemp(path_);
        EXPECT_GE(fd, 0);
        close(fd);
        path = path_;
        run("FILE *f; char line[32]; int i; double d; char w[8]; FILE *g[20]; int k;");
    }
    ~CLibraryFileTest() override {
        std::remove(path.c_str());
        std::remove((path + ".moved").c_str());
    }
    std::string quoted() const { return "\"" + path + "\""; }

    // The 24-character template plus its NUL fits in 32 bytes.
    char path_[32] = "/tmp/tessary-clib-XXXXXX";
    std::string path;
};

TEST_F(CLibraryFileTest, WriteThenReadBack) {
    ASSERT_EQ(run("f = fopen(" + quoted() + ", \"w\");"), "");
    EXPECT_EQ(value("fprintf(f, \"%d %s\\n\", 42, \"abc\")"), 7);
    EXPECT_EQ(value("fputs(\"second line\\n\", f)"), 0);
    EXPECT_EQ(value("fputc('Z', f)"), 'Z');
    EXPECT_EQ(value("fwrite(\"1.5 end\", 1, 7, f)"), 7);
    // 7 + 12 + 1 + 7 bytes were written, hence position 27.
    EXPECT_EQ(value("ftell(f)"), 27);
    EXPECT_EQ(value("fclose(f)"), 0);

    ASSERT_EQ(run("f = fopen(" + quoted() + ", \"r\");"), "");
    EXPECT_EQ(value("fscanf(f, \"%d %s\", &i, w)"), 2);
    EXPECT_EQ(value("i"), 42);
    EXPECT_EQ(text("w"), "abc");
    // fscanf leaves the newline after "abc" unread.
    EXPECT_EQ(value("fgetc(f)"), '\n');
    EXPECT_EQ(value("fgets(line, 32, f) == line"), 1);
    EXPECT_EQ(text("line"), "second line\n");
    EXPECT_EQ(value("fgetc(f)"), 'Z');
    EXPECT_EQ(value("fscanf(f, \"%lf\", &d)"), 1);
    EXPECT_EQ(real("d"), 1.5);
    // After "%lf" reads 1.5, " end" remains: fread returns those 4 bytes, and only then is end of
    // file set.
    EXPECT_EQ(value("feof(f)"), 0);
    EXPECT_EQ(value("fread(line, 1, 31, f)"), 4);
    EXPECT_EQ(value("feof(f) != 0"), 1);
    EXPECT_EQ(value("fgets(line, 32, f) == 0"), 1);
    // Three bytes before the end is the 'e' of "end".
    EXPECT_EQ(value("fseek(f, -3, SEEK_END)"), 0);
    EXPECT_EQ(value("fgetc(f)"), 'e');
    EXPECT_EQ(value("fseek(f, 0, SEEK_SET) == 0 && fgetc(f) == '4'"), 1);
    EXPECT_EQ(value("fclose(f)"), 0);
    // A second close fails with -1, and reading through the closed handle also gives -1.
    EXPECT_EQ(value("fclose(f)"), -1);
    EXPECT_EQ(value("fgetc(f)"), -1);

    EXPECT_EQ(value("rename(" + quoted() + ", \"" + path + ".moved\")"), 0);
    EXPECT_EQ(value("fopen(" + quoted() + ", \"r\") == 0"), 1);
}

TEST_F(CLibraryFileTest, FgetsChecksTheWholeBufferFirst) {
    ASSERT_EQ(run("f = fopen(" + quoted() + ", \"r+\");"), "");
    ASSERT_EQ(run("fputs(\"abcdefgh\", f); fseek(f, 0, SEEK_SET);"), "");
    SafePointer line = pointer("line");
    std::string before = bytes(line.address, 32);
    // A size of 33 exceeds line's 32 bytes, so the call is refused before reading and line is
    // untouched; size 4 then reads 3 characters plus NUL.
    EXPECT_EQ(run("fgets(line, 33, f);"), kBeyond);
    EXPECT_EQ(bytes(line.address, 32), before);
    EXPECT_EQ(value("fgets(line, 4, f) == line"), 1);
    EXPECT_EQ(text("line"), "abc");
    EXPECT_EQ(value("fclose(f)"), 0);
}

TEST_F(CLibraryFileTest, TableHoldsSeventeenScriptFiles) {
    // Entries 0 to 2 are the standard streams: 17 remain for scripts.
    EXPECT_EQ(value("for (k = 0; k < 17; k++) if (!(g[k] = fopen(" + quoted() + ", \"r\"))) break; k"), 17);
    EXPECT_EQ(value("fopen(" + quoted() + ", \"r\") == 0"), 1);
    EXPECT_EQ(value("fclose(g[5])"), 0);
    EXPECT_EQ(value("(g[5] = fopen(" + quoted() + ", \"r\")) != 0"), 1);
    EXPECT_EQ(value("fopen(\"/nonexistent-dir/x\", \"r\") == 0"), 1);
    EXPECT_EQ(value("fopen(" + quoted() + ", \"bad\") == 0"), 1);
    EXPECT_EQ(value("for (k = 0; k < 17; k++) fclose(g[k]); k"), 17);
    EXPECT_EQ(value("(f = fopen(" + quoted() + ", \"r\")) != 0 && fclose(f) == 0"), 1);
}

TEST_F(CLibraryFileTest, FreopenReusesTheEntry) {
    ASSERT_EQ(run("f = fopen(" + quoted() + ", \"w\"); fputs(\"data\", f);"), "");
    SafePointer first = pointer("f");
    // freopen hands back the same address and 32-byte bounds, and the "data" written before it is
    // readable; a failed freopen returns 0 and leaves the entry unreadable.
    SafePointer again = pointer("freopen(" + quoted() + ", \"r\", f)");
    EXPECT_EQ(again.address, first.address);
    EXPECT_EQ(again.upper, first.address + 32);
    EXPECT_EQ(value("fgetc(f)"), 'd');
    EXPECT_EQ(value("freopen(\"/nonexistent-dir/x\", \"r\", f) == 0"), 1);
    EXPECT_EQ(value("fgetc(f)"), -1);
}

TEST_F(CLibraryTest, FreeOnlyReleasesScriptBlocks) {
    // free ignores the array and the null pointer without a message, and a stays writable; realloc
    // refuses the non-heap array by returning 0.
    ASSERT_EQ(run("char a[8]; char *p; p = malloc(4); free(p); free(a); free(0);"), "");
    EXPECT_EQ(run("a[7] = 1;"), "");
    EXPECT_EQ(value("realloc(a, 4) == 0"), 1);
}

}  // namespace
}  // namespace tessary
