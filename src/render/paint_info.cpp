/*
 * Binds a PaintInfo to an SDL surface, or to a caller's 32-bit buffer wrapped in a surface. It
 * copies the format's shifts, masks and losses and fills the blitter table for that format. Every
 * bind starts with unbind, so a surface owned from before is freed and all fields reset before new
 * ones are read.
 */
#include "render/paint_info.h"

#include "render/span_blitters.h"

namespace tessary {

// For example, a non-identity transform with alpha and colour change over per-pixel alpha takes
// BlitPixelFadeColor. Without alpha, it takes BlitColor or BlitPixelAlphaColor.
BlitterSlot blitterSlotFor(const ColorTransform &transform, bool pixelAlpha) {
    if (transform.identity) return pixelAlpha ? BlitPixelAlpha : BlitCopy;
    if (transform.hasAlpha) {
        if (transform.hasColor) return pixelAlpha ? BlitPixelFadeColor : BlitFadeColor;
        return pixelAlpha ? BlitPixelFade : BlitFade;
    }
    return pixelAlpha ? BlitPixelAlphaColor : BlitColor;
}

PaintInfo::~PaintInfo() { unbind(); }

void PaintInfo::unbind() {
    if (ownsSurface && surface) SDL_FreeSurface(surface);
    surface = nullptr;
    ownsSurface = false;
    memoryTarget = false;
    pixels = nullptr;
    width = height = pitch = bytesPerPixel = 0;
    blitters = {};
}

void PaintInfo::readFormat(const SDL_PixelFormat &format) {
    bytesPerPixel = format.BytesPerPixel;
    redShift = format.Rshift;
    greenShift = format.Gshift;
    blueShift = format.Bshift;
    alphaShift = format.Ashift;
    redMask = format.Rmask;
    greenMask = format.Gmask;
    blueMask = format.Bmask;
    alphaMask = format.Amask;
    redLoss = format.Rloss;
    greenLoss = format.Gloss;
    blueLoss = format.Bloss;
    // A shift of 16 gives byte 2.
    redByte = uint8_t(redShift / 8);
    greenByte = uint8_t(greenShift / 8);
    blueByte = uint8_t(blueShift / 8);
}

bool PaintInfo::bindSurface(SDL_Surface *target) {
    unbind();
    if (!target || !target->format) return false;
    surface = target;
    width = target->w;
    height = target->h;
    pitch = target->pitch;
    pixels = static_cast<uint8_t *>(target->pixels);
    readFormat(*target->format);
    chooseBlitters();
    return true;
}

bool PaintInfo::bindMemory(uint32_t *buffer, int32_t bufferWidth, int32_t bufferHeight) {
    unbind();
    // Width is capped so that width * 4, the pitch, fits in 32 bits.
    if (!buffer || bufferWidth <= 0 || bufferHeight <= 0 || bufferWidth > INT32_MAX / 4) return false;
    SDL_Surface *made = SDL_CreateRGBSurfaceFrom(buffer, bufferWidth, bufferHeight, 32, bufferWidth * 4, 0x00FF0000,
                                                 0x0000FF00, 0x000000FF, 0xFF000000);
    if (!made) return false;
    // bindSurface clears ownsSurface and memoryTarget through unbind, so they are set after it,
    // and the blitters are chosen again so that they see memoryTarget.
    bindSurface(made);
    ownsSurface = true;
    memoryTarget = true;
    chooseBlitters();
    return true;
}

void PaintInfo::refreshPixels() {
    if (surface) pixels = static_cast<uint8_t *>(surface->pixels);
}

void PaintInfo::chooseBlitters() { blitters = blittersFor(*this); }

}  // namespace tessary
