/*
 * Turns an SDL surface's visible pixels into packed 8-bit RGB, whatever its pixel format. Both the
 * frame hash and the PNG screenshot build on that one conversion, so the same pixels give the same
 * bytes in each.
 */
#include "shell/screen_capture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tessary {

namespace {

// Reads one raw pixel of 1 to 4 bytes. Three-byte pixels are assembled low byte first, and any
// other width is read as 32 bits.
Uint32 pixelAt(const SDL_Surface *surface, const uint8_t *row, int x) {
    const uint8_t *p = row + x * surface->format->BytesPerPixel;
    switch (surface->format->BytesPerPixel) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const uint16_t *>(p);
    case 3: return Uint32(p[0]) | (Uint32(p[1]) << 8) | (Uint32(p[2]) << 16);
    default: return *reinterpret_cast<const uint32_t *>(p);
    }
}

}  // namespace

std::vector<uint8_t> visibleRgb(SDL_Surface *surface) {
    std::vector<uint8_t> rgb;
    if (!surface) return rgb;
    rgb.reserve(size_t(surface->w) * size_t(surface->h) * 3);
    // locked is true only when this call took the lock, so the unlock below matches it.
    bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, which may be wider than w times the pixel size. The output
        // has no such padding.
        const uint8_t *row = static_cast<const uint8_t *>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(pixelAt(surface, row, x), surface->format, &r, &g, &b);
            rgb.push_back(r);
            rgb.push_back(g);
            rgb.push_back(b);
        }
    }
    if (locked) SDL_UnlockSurface(surface);
    return rgb;
}

uint64_t hashVisiblePixels(SDL_Surface *surface) {
    uint64_t hash = 0xcbf29ce484222325ull;
    // A null surface gives no bytes, so its hash is the starting value.
    for (uint8_t byte : visibleRgb(surface)) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

bool writeScreenshot(SDL_Surface *surface, const std::string &path) {
    if (!surface) return false;
    std::vector<uint8_t> rgb = visibleRgb(surface);
    // The stride is w * 3 because visibleRgb packs rows with no padding.
    return stbi_write_png(path.c_str(), surface->w, surface->h, 3, rgb.data(), surface->w * 3) != 0;
}

}  // namespace tessary
