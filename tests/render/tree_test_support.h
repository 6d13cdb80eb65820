#pragma once
// Helpers for image tree tests: solid-colour sprite resources built in memory, a 32-bit screen
// surface, and an engine whose window updates are recorded instead of sent to SDL.

#include <SDL/SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "render/pixel_block.h"
#include "render/sprite_engine.h"
#include "render/sprite_resource.h"

namespace tessary::test {

// One frame of `width` x `height` opaque 3-byte pixels of colour 0xRRGGBB, hot spot at its top-left
// plus the given offsets.
inline SpriteFrame solidFrame(int32_t width, int32_t height, uint32_t rgb, int32_t offsetX = 0, int32_t offsetY = 0,
                              int32_t stepX = 0, int32_t stepY = 0) {
    SpriteFrame frame;
    frame.offsetX = offsetX;
    frame.offsetY = offsetY;
    frame.width = width;
    frame.height = height;
    frame.stepX = stepX;
    frame.stepY = stepY;
    if (width <= 0 || height <= 0) return frame;
    const uint32_t size = uint32_t(height) * 16 + uint32_t(width * height * 3);
    auto bytes = std::make_unique<uint8_t[]>(size);
    std::memset(bytes.get(), 0, size);
    for (int32_t y = 0; y < height; ++y) {
        LineEntry line{0, 1, 0};
        std::memcpy(bytes.get() + y * 8, &line, 8);
        SegmentEntry segment{0, SegmentEntry::makeWord(0, width - 1, false, 3)};
        std::memcpy(bytes.get() + height * 8 + y * 8, &segment, 8);
    }
    uint8_t *p = bytes.get() + height * 16;
    for (int32_t i = 0; i < width * height; ++i, p += 3) {
        p[0] = uint8_t(rgb);
        p[1] = uint8_t(rgb >> 8);
        p[2] = uint8_t(rgb >> 16);
    }
    frame.pixelBlock = PixelBlock::adopt(std::move(bytes), size, width, height);
    return frame;
}

// A frame from explicit lines of segments; each segment gives start x and 4-byte pixels 0xAARRGGBB.
struct TestSegment {
    int32_t startX;
    std::vector<uint32_t> argb;
};
inline SpriteFrame segmentFrame(int32_t width, const std::vector<std::vector<TestSegment>> &lines, int32_t offsetX = 0,
                                int32_t offsetY = 0) {
    SpriteFrame frame;
    frame.offsetX = offsetX;
    frame.offsetY = offsetY;
    frame.width = width;
    frame.height = int32_t(lines.size());
    uint32_t segments = 0, pixels = 0;
    for (const auto &line : lines)
        for (const auto &s : line) {
            ++segments;
            pixels += uint32_t(s.argb.size());
        }
    const uint32_t size = uint32_t(lines.size()) * 8 + segments * 8 + pixels * 4;
    auto bytes = std::make_unique<uint8_t[]>(size);
    uint8_t *lineOut = bytes.get(), *segOut = lineOut + lines.size() * 8, *pixOut = segOut + segments * 8;
    for (const auto &line : lines) {
        LineEntry entry{0, uint16_t(line.size()), 0};
        std::memcpy(lineOut, &entry, 8);
        lineOut += 8;
        for (const auto &s : line) {
            bool blend = false;
            for (uint32_t v : s.argb) blend |= (v >> 24) != 255;
            SegmentEntry seg{0, SegmentEntry::makeWord(s.startX, s.startX + int32_t(s.argb.size()) - 1, blend, 4)};
            std::memcpy(segOut, &seg, 8);
            segOut += 8;
            for (uint32_t v : s.argb) {
                pixOut[0] = uint8_t(v);
                pixOut[1] = uint8_t(v >> 8);
                pixOut[2] = uint8_t(v >> 16);
                pixOut[3] = uint8_t(v >> 24);
                pixOut += 4;
            }
        }
    }
    frame.pixelBlock = PixelBlock::adopt(std::move(bytes), size, width, frame.height);
    return frame;
}

inline std::unique_ptr<SpriteAction> action(const char *name, uint32_t id, std::vector<SpriteFrame> frames,
                                            int16_t frameRate = 0) {
    auto a = std::make_unique<SpriteAction>(RtString(name), id);
    a->frames = std::move(frames);
    a->frameRate = frameRate;
    return a;
}

// A resource with one action "main" of one solid frame.
inline std::unique_ptr<SpriteResource> solidSprite(const char *name, int32_t width, int32_t height, uint32_t rgb,
                                                   int32_t offsetX = 0, int32_t offsetY = 0) {
    auto resource = std::make_unique<SpriteResource>(RtString(name), 1);
    std::vector<SpriteFrame> frames;
    frames.push_back(solidFrame(width, height, rgb, offsetX, offsetY));
    resource->addAction(action("main", 1, std::move(frames)));
    return resource;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface *s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

inline SurfacePtr screenSurface(int32_t width, int32_t height) {
    return SurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0));
}

inline uint32_t pixelAt(SDL_Surface *s, int32_t x, int32_t y) {
    const uint8_t *row = static_cast<const uint8_t *>(s->pixels) + y * s->pitch;
    uint32_t v;
    std::memcpy(&v, row + x * 4, 4);
    return v & 0x00FFFFFFu;
}

inline void fillSurface(SDL_Surface *s, uint32_t rgb) { SDL_FillRect(s, nullptr, rgb); }

// An engine on its own surface that records every window update.
struct RecordingEngine {
    explicit RecordingEngine(int32_t width, int32_t height)
        : surface(screenSurface(width, height)), engine(surface.get()) {
        engine.setScreenUpdate([this](SDL_Surface *, std::span<SDL_Rect> rects) {
            std::vector<Rect> call;
            for (const SDL_Rect &r : rects) call.push_back(Rect{r.x, r.y, r.x + r.w - 1, r.y + r.h - 1});
            updates.push_back(std::move(call));
        });
    }
    // Draws one frame and returns the rectangles handed to the window update (empty when not called).
    std::vector<Rect> frame() {
        size_t before = updates.size();
        engine.draw();
        return updates.size() > before ? updates.back() : std::vector<Rect>{};
    }
    size_t updateCalls() const { return updates.size(); }

    SurfacePtr surface;
    SpriteEngine engine;
    std::vector<std::vector<Rect>> updates;
};

// The set of pixels covered by some rectangles, as a mask over a width x height window.
inline std::vector<uint8_t> coverage(const std::vector<Rect> &rects, int32_t width, int32_t height) {
    std::vector<uint8_t> mask(size_t(width * height), 0);
    for (const Rect &r : rects)
        for (int32_t y = std::max(0, r.y0); y <= std::min(height - 1, r.y1); ++y)
            for (int32_t x = std::max(0, r.x0); x <= std::min(width - 1, r.x1); ++x)
                mask[size_t(y) * size_t(width) + size_t(x)] = 1;
    return mask;
}

}  // namespace tessary::test
