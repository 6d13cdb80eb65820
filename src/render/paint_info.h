#pragma once
// A drawing target (an SDL surface or a 32-bit memory buffer) with the span blitters that fit its
// pixel format, and the clipped drawing of a run-length frame into it.

#include <SDL/SDL.h>

#include <array>
#include <cstdint>

#include "render/color_transform.h"
#include "render/rect.h"

namespace tessary {

class PaintInfo;
class SpriteFrame;

// Draws `count` consecutive pixels to the right of `target`, converting them from the source format
// (2, 3 or 4 bytes per pixel) and applying `transform`.
using Blitter = void (*)(const PaintInfo &paint, uint8_t *target, const uint8_t *source, int sourceBytesPerPixel,
                         int32_t count, const ColorTransform &transform);

enum BlitterSlot : int {
    BlitCopy,             // identity, opaque run
    BlitColor,            // colour change, node opaque
    BlitFade,             // node alpha only
    BlitFadeColor,        // node alpha and colour change
    BlitPixelAlpha,       // identity, per-pixel alpha
    BlitPixelAlphaColor,  // colour change, per-pixel alpha
    BlitPixelFade,        // node alpha times per-pixel alpha
    BlitPixelFadeColor,   // both, with colour change
    BlitSlotCount
};

// Identity is tested first, then alpha, then colour.
BlitterSlot blitterSlotFor(const ColorTransform &transform, bool pixelAlpha);

class PaintInfo {
public:
    PaintInfo() = default;
    ~PaintInfo();
    PaintInfo(const PaintInfo &) = delete;
    PaintInfo &operator=(const PaintInfo &) = delete;

    // Binds to a surface the caller keeps (the window surface; bind again after a mode change).
    // A surface with fewer than 2 bytes per pixel is bound without blitters. False for null.
    bool bindSurface(SDL_Surface *target);
    // Binds over the caller's buffer of width x height 0xAARRGGBB pixels, through a surface this
    // object creates and frees. False when the size is not positive or the surface cannot be made.
    bool bindMemory(uint32_t *buffer, int32_t bufferWidth, int32_t bufferHeight);
    void unbind();
    // Re-reads the surface's pixel pointer (a hardware surface moves it on every lock).
    void refreshPixels();

    Blitter blitter(BlitterSlot slot) const { return blitters[slot]; }
    Blitter blitterFor(const ColorTransform &transform, bool pixelAlpha) const {
        return blitters[blitterSlotFor(transform, pixelAlpha)];
    }
    bool canDraw() const { return pixels != nullptr && blitters[BlitCopy] != nullptr; }
    Rect bounds() const { return Rect{0, 0, width - 1, height - 1}; }

    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    int32_t bytesPerPixel = 0;
    uint8_t *pixels = nullptr;
    uint8_t redShift = 0, greenShift = 0, blueShift = 0, alphaShift = 0;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
    uint8_t redLoss = 0, greenLoss = 0, blueLoss = 0;
    uint8_t redByte = 0, greenByte = 0, blueByte = 0;  // byte of each channel within a 24-bit pixel
    bool memoryTarget = false;                         // 0xAARRGGBB buffer whose alpha byte is kept
    std::array<Blitter, BlitSlotCount> blitters{};
    SDL_Surface *surface = nullptr;
    bool ownsSurface = false;

private:
    void readFormat(const SDL_PixelFormat &format);
    void chooseBlitters();
};

// Draws `frame` with its hot spot at (x, y) in target pixels, with `transform`, clipped to `clip`
// and to the target. A frame whose pixels cannot be had (deferred and unreadable, malformed,
// empty) draws nothing; a deferred frame's pixels are read for this call and freed again.
void drawFrame(const PaintInfo &paint, SpriteFrame &frame, int32_t x, int32_t y, const ColorTransform &transform,
               const Rect &clip);

}  // namespace tessary
