#pragma once
// The span blitter families, one per target pixel size, and the selection of a family.

#include <array>

#include "render/paint_info.h"

namespace tessary {

using BlitterSet = std::array<Blitter, BlitSlotCount>;

// The blitters for a bound target; all null when its pixel size has none (below 2 or above 4).
BlitterSet blittersFor(const PaintInfo &paint);

}  // namespace tessary
