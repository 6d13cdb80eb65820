#pragma once
// A sprite frame's run-length pixels as an RGBA picture, and what its segments say about the
// encoder options that made them.

#include "authoring/sprite_encoder.h"
#include "render/sprite_frame.h"

namespace tessary {

struct FrameEncodingHints {
    int opaqueBytes = 0;   // pixel size of the first opaque segment; 0 when there is none
    int32_t mergeGap = 0;  // longest transparent run kept inside a segment
};

// The frame's pixels (loading a deferred frame's block for the moment); transparent where no
// segment covers. False for a frame larger than frames can be.
[[nodiscard]] bool decodeFrame(SpriteFrame &frame, RgbaImage &image, FrameEncodingHints &hints);

}  // namespace tessary
