/*
 * Sets and composes colour transforms. Both set and compose end with updateFlags, so identity,
 * hasAlpha and hasColor always match the channel values.
 */
#include "render/color_transform.h"

namespace tessary {

void ColorTransform::set(uint8_t redMul, uint8_t redAdd, uint8_t greenMul, uint8_t greenAdd, uint8_t blueMul,
                         uint8_t blueAdd, uint8_t alphaValue) {
    redMultiplier = redMul;
    redAdder = redAdd;
    greenMultiplier = greenMul;
    greenAdder = greenAdd;
    blueMultiplier = blueMul;
    blueAdder = blueAdd;
    alpha = alphaValue;
    updateFlags();
}

void ColorTransform::updateFlags() {
    bool colour = redMultiplier != 255 || greenMultiplier != 255 || blueMultiplier != 255 || redAdder != 0 ||
                  greenAdder != 0 || blueAdder != 0;
    hasAlpha = alpha != 255;
    hasColor = colour;
    identity = !colour && !hasAlpha;
    // The pad and zero bytes are reset on every update.
    pad = 0;
    zero = 0;
}

ColorTransform ColorTransform::compose(const ColorTransform &parent, const ColorTransform &child) {
    // Multipliers and alpha scale by 255, so 255 keeps a value and 128 with 128 gives 64.
    auto mul = [](uint32_t p, uint32_t c) { return uint8_t(p * c / 255); };
    // Adders wrap in 8 bits, as stored.
    auto add = [](uint32_t cAdd, uint32_t pAdd, uint32_t cMul) { return uint8_t(cAdd + pAdd * cMul / 255); };
    ColorTransform r;
    r.redMultiplier = mul(parent.redMultiplier, child.redMultiplier);
    r.greenMultiplier = mul(parent.greenMultiplier, child.greenMultiplier);
    r.blueMultiplier = mul(parent.blueMultiplier, child.blueMultiplier);
    r.redAdder = add(child.redAdder, parent.redAdder, child.redMultiplier);
    r.greenAdder = add(child.greenAdder, parent.greenAdder, child.greenMultiplier);
    r.blueAdder = add(child.blueAdder, parent.blueAdder, child.blueMultiplier);
    r.alpha = mul(parent.alpha, child.alpha);
    r.updateFlags();
    return r;
}

}  // namespace tessary
