#pragma once
// Blitters for the usual 32-bit layout (red at bit 16, green 8, blue 0) that change colours or
// fade, with or without per-pixel alpha: four pixels at a time where the processor has SSE2, with the same integer arithmetic.

#include "render/paint_info.h"

namespace tessary {

void colorUsual32(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                  const ColorTransform &ct);
void fadeUsual32(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                 const ColorTransform &ct);
void fadeColorUsual32(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                      const ColorTransform &ct);

void pixelAlphaColorUsual32(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                            const ColorTransform &ct);
void pixelFadeUsual32(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                      const ColorTransform &ct);
void pixelFadeColorUsual32(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                           const ColorTransform &ct);

}  // namespace tessary
