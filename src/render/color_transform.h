#pragma once
// A node's colour change and transparency: per-channel multiplier and adder plus one alpha,
// with flags that let the drawing code pick the cheapest blitter.

#include <cstdint>

namespace tessary {

struct ColorTransform {
    uint8_t identity = 1;  // 1 when the transform changes nothing
    uint8_t hasAlpha = 0;  // 1 when alpha != 255
    uint8_t hasColor = 0;  // 1 when a multiplier != 255 or an adder != 0
    uint8_t pad = 0;
    uint8_t blueMultiplier = 255;
    uint8_t greenMultiplier = 255;
    uint8_t redMultiplier = 255;
    uint8_t zero = 0;
    uint8_t blueAdder = 0;
    uint8_t greenAdder = 0;
    uint8_t redAdder = 0;
    uint8_t alpha = 255;  // 0 invisible ... 255 opaque

    static constexpr ColorTransform identityTransform() { return ColorTransform{}; }

    // Sets every channel and recomputes the flags.
    void set(uint8_t redMul, uint8_t redAdd, uint8_t greenMul, uint8_t greenAdd, uint8_t blueMul, uint8_t blueAdd,
             uint8_t alphaValue);
    void updateFlags();

    // The screen colour of a node: `child` applied after its parent's screen colour `parent`.
    static ColorTransform compose(const ColorTransform &parent, const ColorTransform &child);

    // adder + c * multiplier / 256, for one channel value c.
    static constexpr uint32_t apply(uint32_t c, uint32_t multiplier, uint32_t adder) {
        return adder + c * multiplier / 256;
    }

    bool operator==(const ColorTransform &) const = default;
};

static_assert(sizeof(ColorTransform) == 12);

}  // namespace tessary
