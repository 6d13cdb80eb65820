// The math functions: the host's double-precision C functions, with the two that store through a
// pointer checked like every other store.
#include "script/library/c_library.h"
#include "script/library/c_library_access.h"

#include <cmath>
#include <cstring>

namespace tessary {

namespace {

// Each instantiation is a stateless lambda tied at compile time to one C function. It reads
// argument 0 as a double and returns that function's double result, so the entry captures nothing.
template <double (*F)(double)>
NativeEntry unary() {
    return [](BuiltinCall &call) { call.returnDouble(F(call.doubleArgument(0))); };
}

// Same as unary, but it passes arguments 0 and 1 in order. The script's argument order therefore
// matches the C function's parameter order.
template <double (*F)(double, double)>
NativeEntry binary() {
    return [](BuiltinCall &call) { call.returnDouble(F(call.doubleArgument(0), call.doubleArgument(1))); };
}

// The C functions by address: casts pick the double overloads out of <cmath>.
double cAcos(double a) { return std::acos(a); }
double cAsin(double a) { return std::asin(a); }
double cAtan(double a) { return std::atan(a); }
// std::atan2 takes the y coordinate first, so script argument 0 is y and argument 1 is x; atan2(1,
// 0) gives about 1.5708.
double cAtan2(double a, double b) { return std::atan2(a, b); }
double cCos(double a) { return std::cos(a); }
double cSin(double a) { return std::sin(a); }
double cTan(double a) { return std::tan(a); }
double cCosh(double a) { return std::cosh(a); }
double cSinh(double a) { return std::sinh(a); }
double cTanh(double a) { return std::tanh(a); }
double cExp(double a) { return std::exp(a); }
double cLog(double a) { return std::log(a); }
double cLog10(double a) { return std::log10(a); }
double cPow(double a, double b) { return std::pow(a, b); }
double cSqrt(double a) { return std::sqrt(a); }
double cCeil(double a) { return std::ceil(a); }
double cFloor(double a) { return std::floor(a); }
// std::fmod keeps the sign of a: fmod(-7, 3) gives -1 and fmod(7, -3) gives 1.
double cFmod(double a, double b) { return std::fmod(a, b); }

// Stores a value through a pointer argument, or reports and stores nothing.
template <typename T>
void storeThrough(BuiltinCall &call, int argument, T value) {
    // span yields host bytes only when all sizeof(T) bytes lie within the pointer's bounds. memcpy
    // then writes the value's bytes without needing the script address to be aligned for T.
    ScriptLibraryAccess access(call);
    if (unsigned char *p = access.span(call.pointerArgument(argument), sizeof(T)))
        std::memcpy(p, &value, sizeof(T));
    else
        access.reportBeyond();
}

void frexpNative(BuiltinCall &call) {
    int exponent = 0;
    // std::frexp splits a into a mantissa of magnitude in [0.5, 1) and a power of two: 8.0 gives
    // 0.5 with exponent 4, and 0.0 gives 0 with exponent 0.
    double mantissa = std::frexp(call.doubleArgument(0), &exponent);
    // The exponent is stored as a 32-bit int to match the script's int. A refused store only
    // reports, and the mantissa is still returned below.
    storeThrough<int32_t>(call, 1, int32_t(exponent));
    call.returnDouble(mantissa);
}

// ldexp(0.5, 4) gives 8.0, which undoes the frexp example.
void ldexpNative(BuiltinCall &call) { call.returnDouble(std::ldexp(call.doubleArgument(0), call.intArgument(1))); }

void modfNative(BuiltinCall &call) {
    double whole = 0;
    // modf(-3.25) returns -0.25 and stores -3.0; both parts keep the sign of a.
    double fraction = std::modf(call.doubleArgument(0), &whole);
    storeThrough<double>(call, 1, whole);
    call.returnDouble(fraction);
}

}  // namespace

// Appends one entry per name, pairing the script-visible name and its C declaration text with a
// native entry. frexp and modf use hand-written entries because they store through their second
// argument.
void addMathFunctions(std::vector<CLibraryFunction> &out) {
    out.push_back({"acos", "double acos(double a);", unary<cAcos>()});
    out.push_back({"asin", "double asin(double a);", unary<cAsin>()});
    out.push_back({"atan", "double atan(double a);", unary<cAtan>()});
    out.push_back({"atan2", "double atan2(double a, double b);", binary<cAtan2>()});
    out.push_back({"cos", "double cos(double a);", unary<cCos>()});
    out.push_back({"sin", "double sin(double a);", unary<cSin>()});
    out.push_back({"tan", "double tan(double a);", unary<cTan>()});
    out.push_back({"cosh", "double cosh(double a);", unary<cCosh>()});
    out.push_back({"sinh", "double sinh(double a);", unary<cSinh>()});
    out.push_back({"tanh", "double tanh(double a);", unary<cTanh>()});
    out.push_back({"exp", "double exp(double a);", unary<cExp>()});
    out.push_back({"frexp", "double frexp(double a, int * b);", frexpNative});
    out.push_back({"ldexp", "double ldexp(double a, int b);", ldexpNative});
    out.push_back({"log", "double log(double a);", unary<cLog>()});
    out.push_back({"log10", "double log10(double a);", unary<cLog10>()});
    out.push_back({"modf", "double modf(double a, double *b);", modfNative});
    out.push_back({"pow", "double pow(double a, double b);", binary<cPow>()});
    out.push_back({"sqrt", "double sqrt(double a);", unary<cSqrt>()});
    out.push_back({"ceil", "double ceil(double a);", unary<cCeil>()});
    out.push_back({"floor", "double floor(double a);", unary<cFloor>()});
    out.push_back({"fmod", "double fmod(double a, double b);", binary<cFmod>()});
}

}  // namespace tessary
