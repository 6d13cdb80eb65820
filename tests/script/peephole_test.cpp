/*
 * Checks the peephole pass `optimise` on code blocks. Hand-built blocks show which instruction
 * sequences fuse into one opcode, with the slots they absorb turned into OP_NOP so that positions
 * and relative jump offsets keep their meaning. Jump and switch targets inside a sequence keep it
 * from fusing across them. The pass and superinstruction switches are global and are restored by
 * PassSwitches. Finally, one script program compiled unfused, with fused forms only, and fully
 * optimised must give the same results and the same run-time messages.
 */
#include "script/vm/peephole.h"

#include "script/c_library_registration.h"
#include "script/diagnostics/error_sink.h"
#include "script/script_engine.h"
#include "script/vm/code_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tessary {
namespace {

// Restores both switches whatever a test did with them.
class PassSwitches {
public:
    // The current switch values are captured before the new ones are set; the destructor puts them
    // back even when a failed assertion leaves the test early.
    PassSwitches(bool pass, bool super) : pass_(peepholeEnabled()), super_(superinstructionsEnabled()) {
        setPeepholeEnabled(pass);
        setSuperinstructionsEnabled(super);
    }
    ~PassSwitches() {
        setPeepholeEnabled(pass_);
        setSuperinstructionsEnabled(super_);
    }

private:
    bool pass_, super_;
};

// Emits `op` with operand `a` and puts `k` in the instruction's integer constant.
Instruction &add(CodeBlock &b, uint16_t op, int32_t a = 0, int32_t k = 0) {
    Instruction &ins = b.emit(op, a);
    ins.k.i = k;
    return ins;
}

// NOP slots are kept, so tests can check each opcode's position.
std::vector<uint16_t> opsOf(const CodeBlock &b) {
    std::vector<uint16_t> ops;
    for (int32_t i = 0; i < b.size(); ++i) ops.push_back(b[i].op);
    return ops;
}

// The fused forms on their own: superinstructions off.
class FusedForms : public ::testing::Test {
protected:
    // Initialised before each test body runs: the pass on, superinstructions off.
    PassSwitches switches{true, false};
};

// BUMP 1, LOADK k, op fuses into the K3 form with k in its first slot. For INDEX with element size
// 4, the constant index 3 becomes the byte offset 12; the leading LDL_32 stays as it is.
TEST_F(FusedForms, TriplesWithAConstantOperand) {
    CodeBlock b;
    add(b, OP_LDL_32, 0);
    add(b, OP_BUMP, 1);
    add(b, OP_LOADK, 0, 5);
    add(b, OP_ADD_I);
    add(b, OP_BUMP, 1);
    add(b, OP_LOADK, 0, 3);
    add(b, OP_INDEX, 4);
    add(b, OP_BUMP, 1);
    add(b, OP_LOADK, 0, 7);
    add(b, OP_STI_32);
    add(b, OP_RETURN);
    optimise(b);
    EXPECT_EQ(opsOf(b), (std::vector<uint16_t>{OP_LDL_32, OP_K3_ADD_I, OP_NOP, OP_NOP, OP_K3_ADD_P, OP_NOP, OP_NOP,
                                               OP_K3_STI_32, OP_NOP, OP_NOP, OP_RETURN}));
    EXPECT_EQ(b[1].k.i, 5);
    EXPECT_EQ(b[4].k.i, 12) << "a constant index is scaled into the pointer addition";
    EXPECT_EQ(b[7].k.i, 7);
}

// Fusion follows the pairs in order: LOADK+SUB_I, BUMP+LOADK, LDL_32+BUMP, LDG_UP+LDI_32, LE_I+JZ,
// LDI_F64+PUSHARG and LDL_UP+BUMP. JZ at slot 9 with offset 3 targets slot 12, so the fused jump
// at slot 8 needs offset 4.
TEST_F(FusedForms, PairsAfterTriples) {
    CodeBlock b;
    add(b, OP_LOADK, 0, 9);
    add(b, OP_SUB_I);
    add(b, OP_BUMP, 2);
    add(b, OP_LOADK, 0, 4);
    add(b, OP_LDL_32, 3);
    add(b, OP_BUMP, 2);
    add(b, OP_LDG_UP, 6);
    add(b, OP_LDI_32);
    add(b, OP_LE_I);
    add(b, OP_JZ, 3);
    add(b, OP_LDI_F64);
    add(b, OP_PUSHARG);
    add(b, OP_LDL_UP, 1);
    add(b, OP_BUMP, 1);
    add(b, OP_RETURN);
    optimise(b);
    EXPECT_EQ(opsOf(b),
              (std::vector<uint16_t>{OP_K2_SUB_I, OP_NOP, OP_BUMPK, OP_NOP, OP_LDLB_32, OP_NOP, OP_LDGUP_I32, OP_NOP,
                                     OP_JLEZ_I, OP_NOP, OP_LDI_F64_ARG, OP_NOP, OP_LDLB_UP, OP_NOP, OP_RETURN}));
    EXPECT_EQ(b[0].k.i, 9);
    EXPECT_EQ(b[2].b, 2);
    EXPECT_EQ(b[2].k.i, 4);
    EXPECT_EQ(b[4].a, 3);
    EXPECT_EQ(b[4].b, 2);
    EXPECT_EQ(b[6].a, 6);
    EXPECT_EQ(b[8].a, 4) << "the jump target, counted from the fused instruction";
    EXPECT_EQ(b[12].b, 1);
}

// BUMP+LOADK could pair on its own, but the whole triple is taken instead.
TEST_F(FusedForms, TheTripleWinsOverThePairInsideIt) {
    CodeBlock b;
    add(b, OP_BUMP, 1);
    add(b, OP_LOADK, 0, 2);
    add(b, OP_MUL_I);
    optimise(b);
    EXPECT_EQ(opsOf(b), (std::vector<uint16_t>{OP_K3_MUL_I, OP_NOP, OP_NOP}));
}

// Offsets are relative: JUMP 3 at slot 0 enters at slot 3, and the switch default at slot 7 with
// offset -2 enters at slot 5. The triple at 1..3 and the pair at 4..5 each contain an entry and
// stay apart.
TEST_F(FusedForms, SequencesEnteredInTheMiddleStayApart) {
    CodeBlock b;
    add(b, OP_JUMP, 3);      // 0: into the middle of the triple below
    add(b, OP_BUMP, 1);      // 1
    add(b, OP_LOADK, 0, 5);  // 2
    add(b, OP_ADD_I);        // 3  <- jump target
    add(b, OP_LDL_32, 0);    // 4
    add(b, OP_BUMP, 1);      // 5  <- case target
    add(b, OP_RETURN);       // 6
    auto table = std::make_unique<SwitchTable>();
    // Relative to the switch's own slot: 7 + (5 - 7) lands on slot 5.
    table->defaultOffset = 5 - 7;
    const SwitchTable *t = b.attach(std::move(table));
    Instruction &sw = add(b, OP_SWITCH);  // 7
    // The block owns the table through attach, so the pointer stored in the instruction stays
    // valid as long as the block does.
    setConstantPointer(sw, t);
    optimise(b);
    // Only the bump and the load before the jump target may join; nothing joins across an entry.
    EXPECT_EQ(opsOf(b),
              (std::vector<uint16_t>{OP_JUMP, OP_BUMPK, OP_NOP, OP_ADD_I, OP_LDL_32, OP_BUMP, OP_RETURN, OP_SWITCH}));
}

// An entry at the first slot of a sequence does not block it; only entries after the first slot
// do.
TEST_F(FusedForms, EntryAtTheFirstInstructionIsFine) {
    CodeBlock b;
    add(b, OP_JUMP, 2);      // 0
    add(b, OP_RETURN);       // 1
    add(b, OP_LOADK, 0, 5);  // 2  <- jump target, first of the pair
    add(b, OP_ADD_I);        // 3
    optimise(b);
    EXPECT_EQ(b[2].op, OP_K2_ADD_I);
    EXPECT_EQ(b[3].op, OP_NOP);
}

// With the pass off, a copy is optimised so the untouched original remains to compare against.
// With the pass on, a second run must leave the first result unchanged.
TEST(PeepholeSwitch, OffLeavesTheBlockAndASecondPassChangesNothing) {
    CodeBlock b;
    add(b, OP_LDL_32, 0);
    add(b, OP_BUMP, 1);
    add(b, OP_LOADK, 0, 1);
    add(b, OP_ADD_I);
    add(b, OP_RETURN);
    {
        PassSwitches off(false, true);
        CodeBlock copy = b;
        optimise(copy);
        EXPECT_EQ(opsOf(copy), opsOf(b));
    }
    PassSwitches on(true, true);
    optimise(b);
    std::vector<uint16_t> once = opsOf(b);
    // This only shows that the pass changed something; the exact forms are covered by the
    // fused-form tests.
    EXPECT_NE(once, (std::vector<uint16_t>{OP_LDL_32, OP_BUMP, OP_LOADK, OP_ADD_I, OP_RETURN}));
    optimise(b);
    EXPECT_EQ(opsOf(b), once);
}

// Programs that go through the fused forms and every kind of superinstruction. Each function returns a
// checksum; the same functions run unfused, with the fused forms only, and fully optimised.
const char *const kProgram = R"(
int gi[8];
char gc[8];
unsigned char gu[8];
double gd[8];
struct P { int a; double d; char c; unsigned char u; struct P *next; };
struct P ps[3];

int integers(int a, int b)
{
    int r, s, t;
    unsigned u, v;
    r = a + b; r = r - a * b; s = a / b + a % b; t = (a & b) | (a ^ b);
    r = r + (a << 3) + (b >> 1) + (-a >> 2);
    u = a; v = b; u = u / v + u % v + (u >> 1) + (u < v) + (u >= v);
    s = s + a / 0 + a % 0 + (a < b) + (a <= b) + (a > b) + (a >= b) + (a == b) + (a != b);
    s = s + (a + 7) * 3 - (a - 1) / 2 + (b % 5) + (b & 6) + (b | 1) + (b ^ 2) + (b << 2) + (b >> 1);
    t = 100 - a; t = 5 * b + t; t = 60 / b + t; t = t + 7 % b;
    r = r + s * 31 + t * 17 + u;
    r = r + (a < 5) + (a <= 5) + (a > 5) + (a >= 5) + (a == 5) + (a != 5);
    u = u + (v < 5u) + (v > 5u) + (v <= 5u) + (v >= 5u);
    if (a < b) r++; if (a <= b) r += 2; if (a > b) r += 4; if (a >= b) r += 8;
    if (a == b) r += 16; if (a != b) r += 32;
    if (a < 3) r += 64; if (a + b > 3) r += 128; if (r > 0) r--;
    return r + u;
}

int doubles(double x, double y)
{
    double p, q;
    int r;
    p = x + y; p = p - x * y; q = x / y + 2.5; q = q / 0.0; p = p + x / 0;
    q = 1.5 - x; q = q * 2.0 + y; q = (x + 1.0) * (y - 2.0) + (x * y) / (x - y);
    r = (x < y) + (x <= y) * 2 + (x > y) * 4 + (x >= y) * 8 + (x == y) * 16 + (x != y) * 32;
    r = r + (x < 2.0) + (x > 2.0) + (p > q) + (q >= 1.0);
    if (x < y) r += 100; if (x > 0.5) r += 200; if (p + q > 0.0) r += 400;
    return r + (int)(p * 1000.0) + (int)(q * 1000.0);
}

int loops(int n)
{
    int i, j, k, sum;
    sum = 0;
    for (i = 0; i < n; i++)
        for (j = n; j > i; j--)
            sum += i * j;
    k = 0;
    while (k <= n) { k++; sum = sum + k; }
    do { k--; } while (k >= 3);
    return sum + k;
}

int arrays(int n)
{
    int i, sum;
    int li[8];
    double ld[8];
    char lc[8];
    sum = 0;
    for (i = 0; i < 8; i++) {
        gi[i] = i * n; gc[i] = i - 4; gu[i] = 250 + i; gd[i] = i * 0.5;
        li[i] = gi[i] + 1; ld[i] = gd[i] * 2.0; lc[i] = gc[i];
    }
    for (i = 0; i < 8; i++)
        sum = sum + gi[i] + gc[i] + gu[i] + (int)gd[i] + li[i] + (int)ld[i] + lc[i] + n * gi[i] + n + li[i];
    gi[3] = 7; gc[2] = 9; gd[1] = 1.25; li[0] = 11;
    return sum + gi[3] + gc[2] + (int)(gd[1] * 4.0) + li[0];
}

int members(int n)
{
    struct P *p, *q;
    int sum;
    ps[0].a = n; ps[0].d = 1.5; ps[0].c = -3; ps[0].u = 200; ps[0].next = &ps[1];
    ps[1].a = 2 * n; ps[1].d = 2.5; ps[1].c = 4; ps[1].u = 7; ps[1].next = &ps[2];
    ps[2].a = 3; ps[2].d = 0.25; ps[2].c = 1; ps[2].u = 1; ps[2].next = 0;
    sum = 0;
    for (p = ps; p; p = p->next) {
        q = p;
        sum = sum + p->a + (int)(p->d * 4.0) + p->c + p->u + q->a * p->a;
        p->d -= p->a * 0.5;
        p->a += 1;
    }
    return sum + ps[0].a + (int)ps[1].d;
}

int callee(int a, double d, struct P *p) { return a + (int)d + p->a; }
int twice(int x) { return 2 * x; }
int calls(int n)
{
    int r;
    double d;
    struct P *p;
    double *dp;
    p = &ps[2];
    d = 1.75;
    dp = &d;
    r = callee(n, d, p) + callee(n - 1, *dp, p) + twice(n + 1) + twice(twice(n));
    return r;
}

int unsafe_and_stores(int n)
{
    int x;
    int xs[2];
    int * unsafe up;
    char buf[8];
    short sh[2];
    float f[2];
    double dd[2];
    int *ip;
    char *cp;
    x = n;
    xs[0] = n * 3;
    up = xs;
    cp = buf;
    *cp = 65; cp[1] = 66; sh[1] = 300; f[0] = 2.5; dd[1] = 0.125;
    ip = &x;
    *ip = *up + 1;
    return x + buf[0] + buf[1] + sh[1] + (int)(f[0] * 2.0) + (int)(dd[1] * 8.0) + (ip != 0) + (cp == buf);
}

int structs(int n)
{
    struct P *p, *q;
    int i, hits, v;
    double w, t;
    hits = 0;
    t = 1.5;
    p = &ps[0];
    q = &ps[1];
    p->d = 2.0; q->d = 0.5; p->a = n; q->a = 3;
    for (i = 0; i < n; i++) {
        p->d += q->d * p->d;
        p->d -= p->d - q->d;
        p->a += q->a * 2;
        if (i == p->a) hits++;
        if (i < q->a) hits += 2;
        if (i != p->a) hits += 4;
        v = p->a + q->a;
        hits = hits + v - p->a * q->a;
        if (!p->next) hits += 8;
        if (!q->next->next) hits += 16;
        w = t * q->d + (p->d - q->d);
        hits += (int)w;
        w = p->d - q->d;
        hits += (int)(w * 10.0);
    }
    while (q) { hits++; q = q->next; }
    return hits + (int)(p->d * 100.0);
}

int dispatch(int n)
{
    int i, op, acc;
    int codes[6];
    acc = 0;
    for (i = 0; i < 6; i++) codes[i] = i % 4;
    for (i = 1; i < 6; i++) {
        op = codes[i];
        acc = acc + codes[i - 1] + gi[i - 1] + gi[i + 1];
        switch (op) { case 0: acc += 1; break; case 1: acc *= 3; break; case 2: acc -= n; break; default: acc ^= 5; }
    }
    return acc;
}

int recursive(int n) { if (n < 2) return n; return recursive(n - 1) + recursive(n - 2); }

int beyond(int n) { return gi[n]; }
)";

// Compiles the program afresh in its own engine for each switch setting and collects results,
// messages and a fused-opcode count.
class PeepholeEquivalence : public ::testing::Test {
protected:
    struct Run {
        std::vector<int32_t> results;
        std::string messages;
        int fusedInstructions = 0;
    };

    // The switches stay set for the whole run, through compilation and execution, and are restored
    // on return.
    static Run runAll(bool pass, bool super) {
        PassSwitches switches(pass, super);
        StringErrorSink sink;
        ScriptEngine engine(&sink);
        EXPECT_TRUE(registerCLibrary(engine));
        engine.compile(kProgram);
        Run run;
        EXPECT_EQ(sink.text(), "");
        // Sums the fused opcodes over the listed bodies; callee, twice and beyond are not counted.
        for (const char *name : {"integers", "doubles", "loops", "arrays", "members", "calls", "unsafe_and_stores",
                                 "structs", "dispatch", "recursive"})
            if (const CodeBlock *body = engine.functionBody(name))
                for (int32_t i = 0; i < body->size(); ++i) run.fusedInstructions += isFusedOpcode((*body)[i].op);
        // beyond(7) reads the last element of gi; beyond(8) reads one past it and produces the
        // refusal message.
        const char *calls[] = {
            "integers(7, 3)", "integers(-9, 4)", "integers(2, 2)", "doubles(1.5, 2.25)", "doubles(3.0, -0.5)",
            "loops(9)",       "arrays(3)",       "members(5)",     "calls(4)",           "unsafe_and_stores(40)",
            "structs(6)",     "dispatch(4)",     "recursive(12)",  "beyond(7)",          "beyond(8)"};
        engine.setRunFlag(true);
        for (const char *call : calls) {
            sink.clear();
            // Each call runs as an assignment; the following `result;` statement makes its value
            // the engine's last result. Messages are gathered per call.
            engine.compile(std::string("int result; result = ") + call + ";");
            run.messages += sink.text();
            engine.compile("result;");
            run.results.push_back(engine.lastResult().i);
        }
        return run;
    }
};

// Results are compared element by element across the three runs, including the value read for
// beyond(8).
TEST_F(PeepholeEquivalence, SameResultsFusedOrNot) {
    Run plain = runAll(false, false);
    Run fused = runAll(true, false);
    Run full = runAll(true, true);
    // Unfused there must be no fused opcode at all, and superinstructions must add to those the
    // fused forms give.
    EXPECT_EQ(plain.fusedInstructions, 0);
    EXPECT_GT(fused.fusedInstructions, 20);
    EXPECT_GT(full.fusedInstructions, fused.fusedInstructions);
    EXPECT_EQ(fused.results, plain.results);
    EXPECT_EQ(full.results, plain.results);
    // The read one past the array is refused the same way.
    EXPECT_EQ(plain.messages, "READ: attempted beyond allowed access area\n");
    // The out-of-range read must be refused with the same text under every setting.
    EXPECT_EQ(fused.messages, plain.messages);
    EXPECT_EQ(full.messages, plain.messages);
}

// The compiler already gives `x + 1` its add-constant instruction; `x * 3` needs the fused triple.
TEST(PeepholeExample, ConstantOperandsRunAsALoadAndOneFusedInstruction) {
    // Fused forms on, superinstructions off, so only the pair and triple forms can appear.
    PassSwitches switches(true, false);
    StringErrorSink sink;
    ScriptEngine engine(&sink);
    engine.compile("int next(int x) { return x + 1; } int triple(int x) { return x * 3; }");
    // Lists a body's opcodes without NOPs, which are the instructions that actually execute; a
    // missing body gives an empty list.
    auto executed = [&](const char *name) {
        std::vector<uint16_t> ops;
        const CodeBlock *body = engine.functionBody(name);
        for (int32_t i = 0; body && i < body->size(); ++i)
            if ((*body)[i].op != OP_NOP) ops.push_back((*body)[i].op);
        return ops;
    };
    std::vector<uint16_t> next = executed("next");
    ASSERT_EQ(next.size(), 3u);
    EXPECT_EQ(next[0], OP_LDL_32);
    // Either the compiler's own add-constant instruction or the fused triple is accepted here.
    EXPECT_TRUE(next[1] == OP_ADDK_I || next[1] == OP_K3_ADD_I) << opcodeName(next[1]);
    EXPECT_EQ(executed("triple"), (std::vector<uint16_t>{OP_LDL_32, OP_K3_MUL_I, OP_RETURN}));
    engine.setRunFlag(true);
    engine.compile("int r; r = next(41) * 100 + triple(-7);");
    engine.compile("r;");
    // next(41) is 42, times 100 gives 4200; triple(-7) is -21; together they give 4179.
    EXPECT_EQ(engine.lastResult().i, 4179);
    EXPECT_EQ(sink.text(), "");
}

}  // namespace
}  // namespace tessary
