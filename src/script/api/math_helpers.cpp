/*
 * Registers the game's math builtins for scripts. Each entry pairs a name and a prototype with a
 * lambda that reads its arguments from the BuiltinCall and returns a double. Angles are in
 * degrees, with 0 pointing right and 90 pointing up, because screen y grows downwards. vectoradd
 * reads and writes its results through script pointers, which it checks before touching.
 */
#include "script/api/math_helpers.h"

#include <cmath>
#include <cstring>

#include "game/random.h"
#include "script/library/c_library_access.h"

namespace tessary {

namespace {

// atan(1) is a quarter of pi, so this gives pi without depending on a platform constant.
const double kPi = 4.0 * std::atan(1.0);

}  // namespace

double roundHalfUp(double a) {
    double low = std::floor(a);
    // For 2.5 the fraction is 0.5, which is not below one half, so the result is ceil, 3. For -2.4
    // the floor is -3 and the fraction is 0.6, so the result is ceil, -2.
    return a - low < 0.5 ? low : std::ceil(a);
}

double screenDirection(double x1, double y1, double x2, double y2) {
    // Identical points have no direction and give 0. The axis cases return exact values, avoiding
    // rounding from atan2.
    if (x1 == x2 && y1 == y2) return 0;
    if (x1 == x2) return y2 < y1 ? 90 : 270;
    if (y1 == y2) return x2 > x1 ? 0 : 180;
    // y1 - y2 flips screen y. (0,0) to (1,-1) gives atan2(1,1), which is 45. (0,0) to (1,1) gives
    // -45, which the next line turns into 315.
    double degrees = std::atan2(y1 - y2, x2 - x1) * 180.0 / kPi;
    return degrees < 0 ? degrees + 360 : degrees;
}

void addScreenVectors(double &angle1, double &magnitude1, double angle2, double magnitude2) {
    double a1 = angle1 * kPi / 180.0, a2 = angle2 * kPi / 180.0;
    // Screen orientation: a positive angle points up, so y is negated.
    double x = std::cos(a1) * magnitude1 + std::cos(a2) * magnitude2;
    double y = -std::sin(a1) * magnitude1 - std::sin(a2) * magnitude2;
    // For angle 0, magnitude 1 plus angle 90, magnitude 1: x = 1 and y = -1, so the magnitude is
    // √2 and the direction is 45. A sum of zero gets angle 0.
    magnitude1 = std::sqrt(x * x + y * y);
    angle1 = screenDirection(0, 0, x, y);
}

void addMathHelpers(std::vector<CLibraryFunction> &out) {
    // Captureless lambdas convert to the function pointer this takes, which the builtin then
    // captures by value.
    auto unary = [&](const char *name, const char *prototype, double (*f)(double)) {
        out.push_back({name, prototype, [f](BuiltinCall &c) { c.returnDouble(f(c.doubleArgument(0))); }});
    };
    unary("radtodeg", "double radtodeg(double a);", [](double a) { return a * 180.0 / kPi; });
    unary("degtorad", "double degtorad(double a);", [](double a) { return a * kPi / 180.0; });
    unary("round", "double round(double a);", roundHalfUp);
    unary("abs", "double abs(double a);", [](double a) { return std::fabs(a); });
    unary("sign", "double sign(double a);", [](double a) { return a > 0 ? 1.0 : a < 0 ? -1.0 : 0.0; });
    // Scales `a` by next() divided by kRandMax; with a = 10 and next() = kRandMax / 2 the result
    // is 5.
    unary("rand", "double rand(double a);",
          [](double a) { return a * libraryRandom().next() / double(LibraryRandom::kRandMax); });
    out.push_back({"min", "double min(double a, double b);", [](BuiltinCall &c) {
                       double a = c.doubleArgument(0), b = c.doubleArgument(1);
                       // When a equals b, or either is NaN, the comparison is false and b is
                       // returned.
                       c.returnDouble(a < b ? a : b);
                   }});
    out.push_back({"max", "double max(double a, double b);", [](BuiltinCall &c) {
                       double a = c.doubleArgument(0), b = c.doubleArgument(1);
                       c.returnDouble(a > b ? a : b);
                   }});
    out.push_back({"distance", "double distance(double x1, double y1, double x2, double y2);", [](BuiltinCall &c) {
                       double dx = c.doubleArgument(2) - c.doubleArgument(0);
                       double dy = c.doubleArgument(3) - c.doubleArgument(1);
                       c.returnDouble(std::sqrt(dx * dx + dy * dy));
                   }});
    out.push_back({"direction", "double direction(double x1, double y1, double x2, double y2);", [](BuiltinCall &c) {
                       c.returnDouble(screenDirection(c.doubleArgument(0), c.doubleArgument(1), c.doubleArgument(2),
                                                      c.doubleArgument(3)));
                   }});
    // Both pointers are checked for a full double before anything is read or written, so a failed
    // check leaves both values unchanged. The bytes are copied with memcpy, so script memory needs
    // no double alignment.
    out.push_back({"vectoradd", "void vectoradd(double *angle1, double *magnitude1, double angle2, double magnitude2);",
                   [](BuiltinCall &c) {
                       ScriptLibraryAccess access(c);
                       unsigned char *angle = access.checked(c.pointerArgument(0), sizeof(double), "READ");
                       if (!angle) return;
                       unsigned char *magnitude = access.checked(c.pointerArgument(1), sizeof(double), "READ");
                       if (!magnitude) return;
                       double a, m;
                       std::memcpy(&a, angle, sizeof a);
                       std::memcpy(&m, magnitude, sizeof m);
                       addScreenVectors(a, m, c.doubleArgument(2), c.doubleArgument(3));
                       std::memcpy(angle, &a, sizeof a);
                       std::memcpy(magnitude, &m, sizeof m);
                   }});
}

}  // namespace tessary
