#pragma once
// The game's math helpers for scripts: angles in degrees, screen y growing downwards.

#include <vector>

#include "script/library/c_library.h"

namespace tessary {

// Half up: floor(a) when the fraction is below one half, ceil(a) otherwise (-2.5 gives -2).
double roundHalfUp(double a);
// Degrees from (x1, y1) towards (x2, y2); the axis cases are exact.
double screenDirection(double x1, double y1, double x2, double y2);
// Adds (angle2, magnitude2) to (angle1, magnitude1) in place.
void addScreenVectors(double &angle1, double &magnitude1, double angle2, double magnitude2);

void addMathHelpers(std::vector<CLibraryFunction> &out);

}  // namespace tessary
