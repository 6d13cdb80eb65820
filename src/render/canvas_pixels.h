#pragma once
// The pixels of a drawing canvas: a 32-bit 0xAARRGGBB buffer, whether its alpha byte matters,
// and one saved copy.

#include <SDL/SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tessary {

class CanvasPixels {
public:
    static constexpr uint32_t kFlagAlpha = 1;
    // What the actor layer fills a fresh canvas with: black with an alpha of 1.
    static constexpr uint32_t kFresh = 0x01000000u;
    // Pixels with an alpha up to this are not drawn on a canvas with the alpha flag (they still
    // count for hit tests and collisions).
    static constexpr uint32_t kUnpaintedAlpha = 1;
    // Canvases larger than this many pixels are refused (a 16384 x 16384 picture is far beyond
    // any screen, and keeps the buffer under 1 GiB).
    static constexpr uint64_t kMaxPixels = uint64_t(1) << 28;

    CanvasPixels() = default;
    // Every pixel 0 with the alpha flag, 0xFF000000 without. Sizes below 0 count as 0; sizes whose
    // product passes kMaxPixels make an empty canvas.
    CanvasPixels(int32_t width, int32_t height, bool alpha);
    // The same size rules, with every pixel `fill`: a canvas filled at once is written once.
    CanvasPixels(int32_t width, int32_t height, bool alpha, uint32_t fill);

    // Flags, width, height, stored size, then that many bytes expanding to width x height x 4.
    // The stream's own pixel record decides the size; nothing is allocated that the stored bytes
    // cannot fill, and the stream must hold every stored byte. False leaves the pixels unchanged.
    [[nodiscard]] bool read(SDL_RWops *stream);
    // Takes pixels already read (an actor record's); false, changing nothing, unless there are
    // exactly width x height of them within the size limit.
    [[nodiscard]] bool assign(uint32_t newFlags, int64_t width, int64_t height, std::vector<uint32_t> values);

    bool alpha() const { return (flags & kFlagAlpha) != 0; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    uint32_t *data() { return pixels_.data(); }
    const uint32_t *data() const { return pixels_.data(); }
    const std::vector<uint32_t> &pixels() const { return pixels_; }
    uint32_t at(int32_t x, int32_t y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    void set(int32_t x, int32_t y, uint32_t value) { pixels_[size_t(y) * size_t(width_) + size_t(x)] = value; }
    bool inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    void fill(uint32_t value);
    // Keeps pixels inside both sizes; new ones are kFresh. The saved copy is dropped.
    void resize(int32_t width, int32_t height);
    void save();
    // Copies the saved pixels back and drops them; false when there were none.
    bool restore();
    bool hasSaved() const { return saved_.has_value(); }

    uint32_t flags = 0;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint32_t> pixels_;
    std::optional<std::vector<uint32_t>> saved_;
};

}  // namespace tessary
