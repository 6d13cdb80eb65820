#pragma once
// Turns RGBA pictures into sprite resources: named actions of frames, each frame encoded as
// run-length segments whose pixel format is chosen per segment.

#include <SDL/SDL.h>

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "data/rt_string.h"
#include "data/stream.h"

namespace tessary {

// Pixels top row first, four bytes each: red, green, blue, alpha.
struct RgbaImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;

    RgbaImage() = default;
    RgbaImage(int32_t w, int32_t h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    uint8_t *at(int32_t x, int32_t y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t *at(int32_t x, int32_t y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    void set(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        uint8_t *p = at(x, y);
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
};

// Reads a PNG (or any picture stb_image knows) as RGBA. False with `error` set when it cannot.
bool loadRgbaImage(const std::string &path, RgbaImage &image, std::string *error = nullptr);
// The same for a picture file's bytes already in memory.
bool decodeRgbaImage(std::span<const uint8_t> bytes, RgbaImage &image, std::string *error = nullptr);

struct SpriteEncodeOptions {
    // Format of segments whose pixels are all opaque: 3 (blue, green, red), 2 (5-6-5) or 4.
    // Segments with partly transparent pixels are always 4-byte with the blend bit.
    int opaqueBytes = 3;
    // Transparent runs up to this long between visible pixels stay inside one segment
    // (as alpha-0 pixels, which makes the segment 4-byte with the blend bit).
    int32_t mergeGap = 0;
    // Store each pixel block NRV2B-compressed when that is smaller.
    bool compress = false;
    // Mark frames deferred: the player rereads them from the archive for every use. Only valid
    // in archive entries stored uncompressed.
    bool deferred = false;
    // The stored-string state the player reads the names under when it loads the resource: the
    // archive's own for a lone archive, the game file's in a container. Newest layout by default.
    StoredStringState names{true, true, 5, 0};
};

struct SpriteFrameSource {
    RgbaImage image;
    int32_t hotX = 0;  // hot spot in picture pixels: the frame is drawn with this pixel at the node position
    int32_t hotY = 0;
    int32_t stepX = 0;
    int32_t stepY = 0;
};

struct SpriteActionSource {
    RtString name;
    uint32_t id = 0;
    std::deque<SpriteFrameSource> frames;  // a deque keeps references from addFrame valid
};

// The expanded run-length block of a picture (line table, segment table, pixels); empty for a
// picture of height 0, without visible pixels, or wider or taller than a frame can be.
std::vector<uint8_t> encodePixelBlock(const RgbaImage &image, const SpriteEncodeOptions &options);

// Writes one frame record in the newest layout (one flag byte, six values, the block).
void writeSpriteFrame(SDL_RWops *out, const SpriteFrameSource &frame, const SpriteEncodeOptions &options);

class SpriteEncoder {
public:
    SpriteEncoder(RtString name, uint32_t id) : name_(std::move(name)), id_(id) {}

    SpriteActionSource &addAction(RtString actionName, uint32_t actionId);
    SpriteFrameSource &addFrame(SpriteActionSource &action, RgbaImage image, int32_t hotX = 0, int32_t hotY = 0,
                                int32_t stepX = 0, int32_t stepY = 0);

    // The archive entry payload of a sprite resource: name, id, then every action and frame.
    std::vector<uint8_t> payload(const SpriteEncodeOptions &options) const;
    // The body after name and id, shared with fonts.
    void writeBody(SDL_RWops *out, const SpriteEncodeOptions &options) const;

    const RtString &name() const { return name_; }
    uint32_t id() const { return id_; }

private:
    RtString name_;
    uint32_t id_;
    std::deque<SpriteActionSource> actions_;
};

}  // namespace tessary
