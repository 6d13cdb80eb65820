// Constant folding against run-time arithmetic: every binary and unary operator of every arithmetic type
// on edge values must give the same result folded by the compiler as computed by the virtual machine,
// in plain unit code and in an optimised function body (fused and superinstruction forms).
#include "script/diagnostics/error_sink.h"
#include "script/script_engine.h"
#include "script/vm/peephole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tessary {
namespace {

struct EdgeType {
    const char *name;
    bool floating;
    std::vector<std::string> values;  // script text of each edge value, all inside the type's range
};

// long long is left out: folding refuses its constants ("Illegal constants"), so there is nothing to compare.
const std::vector<EdgeType> &edgeTypes() {
    static const std::string inf = "(1e300 * 1e300)";
    static const std::vector<EdgeType> types = {
        {"char", false, {"0", "1", "-1", "2", "127", "(-128)"}},
        {"unsigned char", false, {"0", "1", "2", "254", "255"}},
        {"short", false, {"0", "1", "-1", "2", "32767", "(-32768)"}},
        {"unsigned short", false, {"0", "1", "2", "65535"}},
        {"int", false, {"0", "1", "-1", "2", "-2", "2147483647", "(-2147483647 - 1)"}},
        {"long", false, {"0", "1", "-1", "31", "2147483647", "(-2147483647 - 1)"}},
        {"unsigned int", false, {"0u", "1u", "2u", "2147483647u", "2147483648u", "4294967295u"}},
        {"unsigned long", false, {"0u", "1u", "33u", "2147483648u", "4294967295u"}},
        {"float",
         true,
         {"0.0", "(-0.0)", "1.0", "-1.0", "0.1", "3.4028234663852886e38", "(-3.4028234663852886e38)",
          "1.1754943508222875e-38", inf, "(-" + inf + ")", "(" + inf + " - " + inf + ")"}},
        {"double",
         true,
         {"0.0", "(-0.0)", "1.0", "-1.0", "0.1", "1.7976931348623157e308", "(-1.7976931348623157e308)",
          "2.2250738585072014e-308", "4.9406564584124654e-324", inf, "(-" + inf + ")", "(" + inf + " - " + inf + ")"}},
    };
    return types;
}

bool isZero(const std::string &value) { return value == "0" || value == "0u" || value == "0.0" || value == "(-0.0)"; }

// Same result: identical bits, or NaN on both sides with the same sign (printf shows the sign).
bool sameResult(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    uint64_t x, y;
    std::memcpy(&x, &a, 8);
    std::memcpy(&y, &b, 8);
    return x == y;
}

class ConstantFoldingTest : public ::testing::TestWithParam<bool> {
protected:
    ConstantFoldingTest() : engine(&sink) {
        engine.setRunFlag(true);
        EXPECT_TRUE(engine.registerBuiltin("capture",
                                           [this](BuiltinCall &call) { captured.push_back(call.doubleArgument(0)); }));
        EXPECT_TRUE(engine.compile("void capture(double value);"));
    }

    // The parameter switches the peephole pass (and with it the fused and superinstruction forms).
    void SetUp() override {
        peepholeWasOn = peepholeEnabled();
        setPeepholeEnabled(GetParam());
    }
    void TearDown() override { setPeepholeEnabled(peepholeWasOn); }

    // One case: the folded expression first, then the forms computed at run time from locals a and b
    // holding the same operands. Every form's result goes to capture() as a double, so that its kind
    // shows too (an int and an unsigned with the same bits convert differently).
    struct Case {
        std::string label;
        std::string statements;
        int forms = 0;
    };

    static Case binaryCase(const EdgeType &lt, const EdgeType &rt, const std::string &op, const std::string &l,
                           const std::string &r) {
        const std::string left = "(" + std::string(lt.name) + ")(" + l + ")";
        const std::string right = "(" + std::string(rt.name) + ")(" + r + ")";
        Case c;
        c.label = left + " " + op + " " + right;
        c.statements = "a = " + left + "; b = " + right + ";\n";
        for (const std::string &expression :
             {left + " " + op + " " + right, "a " + op + " b", "a " + op + " " + right, left + " " + op + " b"}) {
            c.statements += "capture(" + expression + ");\n";
            ++c.forms;
        }
        return c;
    }

    static Case unaryCase(const EdgeType &t, const std::string &op, const std::string &v) {
        const std::string type = t.name;
        const std::string operand = "(" + type + ")(" + v + ")";
        Case c;
        c.label = type + ": " + op + v;
        c.statements = "a = " + operand + ";\n";
        // A complemented constant keeps its kind while a complemented variable becomes unsigned: the bits
        // must agree.
        const std::string wrap = op == "~" ? "(unsigned int)" : "";
        for (const std::string &expression : {op + operand, op + "a"}) {
            c.statements += "capture(" + wrap + "(" + expression + "));\n";
            ++c.forms;
        }
        return c;
    }

    // Runs the cases as top-level code and as the body of a function, and compares every form of each
    // case with its folded form.
    void check(const EdgeType &lt, const EdgeType &rt, const std::vector<Case> &cases) {
        std::string body;
        for (const Case &c : cases) body += c.statements;
        const std::string locals = std::string(lt.name) + " a;\n" + rt.name + " b;\n";
        for (bool inFunction : {false, true}) {
            captured.clear();
            sink.clear();
            const std::string unit =
                inFunction ? "void check(void) {\n" + locals + body + "}\ncheck();" : "{\n" + locals + body + "}";
            ASSERT_TRUE(engine.compile(unit)) << sink.text();
            ASSERT_EQ(sink.text(), "");
            size_t at = 0;
            for (const Case &c : cases) {
                ASSERT_LE(at + size_t(c.forms), captured.size()) << c.label;
                for (int form = 1; form < c.forms; ++form)
                    EXPECT_TRUE(sameResult(captured[at], captured[at + size_t(form)]))
                        << c.label << (inFunction ? " in a function" : " at top level") << ": folded " << captured[at]
                        << ", run-time form " << form << " " << captured[at + size_t(form)];
                at += size_t(c.forms);
            }
            EXPECT_EQ(at, captured.size());
            if (inFunction) {
                EXPECT_TRUE(engine.removeSymbol("check"));
            }
        }
    }

    StringErrorSink sink;
    ScriptEngine engine;
    std::vector<double> captured;
    bool peepholeWasOn = true;
};

// All the cases of one operator over a pair of types.
std::vector<std::string> operatorsOf(const EdgeType &lt, const EdgeType &rt) {
    if (lt.floating || rt.floating) return {"+", "-", "*", "/", "<", "<=", ">", ">=", "==", "!=", "&&", "||"};
    return {"+", "-", "*", "/", "%", "&", "|", "^", "<<", ">>", "<", "<=", ">", ">=", "==", "!=", "&&", "||"};
}

TEST_P(ConstantFoldingTest, BinaryOperatorsAgreeWithRunTime) {
    for (const EdgeType &t : edgeTypes()) {
        for (const std::string &op : operatorsOf(t, t)) {
            std::vector<Case> cases;
            for (const std::string &l : t.values)
                for (const std::string &r : t.values)
                    // A zero divisor is an error when folded and a no-operation at run time.
                    if (!((op == "/" || op == "%") && isZero(r))) cases.push_back(binaryCase(t, t, op, l, r));
            check(t, t, cases);
        }
    }
}

TEST_P(ConstantFoldingTest, MixedOperandTypesAgreeWithRunTime) {
    // The usual arithmetic conversions, folded and at run time: every ordered pair of different types.
    // The operations after the conversions are those of the single-type cases, with and without the pass.
    for (const EdgeType &lt : edgeTypes()) {
        for (const EdgeType &rt : edgeTypes()) {
            if (&lt == &rt) continue;
            for (const std::string &op : operatorsOf(lt, rt)) {
                std::vector<Case> cases;
                for (const std::string &l : lt.values)
                    for (const std::string &r : rt.values)
                        if (!((op == "/" || op == "%") && isZero(r))) cases.push_back(binaryCase(lt, rt, op, l, r));
                check(lt, rt, cases);
            }
        }
    }
}

TEST_P(ConstantFoldingTest, UnaryOperatorsAgreeWithRunTime) {
    for (const EdgeType &t : edgeTypes()) {
        std::vector<Case> cases;
        for (const char *op : {"-", "+", "!", "~"}) {
            if (t.floating && std::string(op) == "~") continue;
            for (const std::string &v : t.values) cases.push_back(unaryCase(t, op, v));
        }
        check(t, t, cases);
    }
}

TEST_P(ConstantFoldingTest, EdgeValuesAreWhatTheyClaim) {
    // The table's spellings of the limits, infinities and NaN really produce them, so the comparisons
    // above run on the values they claim to.
    auto value = [&](const std::string &expression) {
        captured.clear();
        EXPECT_TRUE(engine.compile("capture(" + expression + ");"));
        return captured.empty() ? 0.0 : captured[0];
    };
    const EdgeType &d = edgeTypes().back();
    EXPECT_TRUE(std::isinf(value(d.values[9])) && value(d.values[9]) > 0);
    EXPECT_TRUE(std::isinf(value(d.values[10])) && value(d.values[10]) < 0);
    EXPECT_TRUE(std::isnan(value(d.values[11])));
    EXPECT_TRUE(std::signbit(value(d.values[1])));
    EXPECT_EQ(value(d.values[8]), 4.9406564584124654e-324);
    EXPECT_EQ(value("(float)(" + edgeTypes()[8].values[5] + ")"), 3.4028234663852886e38);
    EXPECT_EQ(value("(int)(-2147483647 - 1)"), -2147483648.0);
    EXPECT_EQ(value("4294967295u"), 4294967295.0);
}

INSTANTIATE_TEST_SUITE_P(PeepholePass, ConstantFoldingTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace tessary
