// Our frame drawing against SDL 1.2's own RLE blitters, on the same picture, the same screen surface
// and the same position: colour-keyed opaque blits (32-bit and 5-6-5 screens, runs with gaps, whole
// lines, runs of 1-4 pixels), per-surface alpha and per-pixel alpha. Before timing, both are drawn
// once over the same background and must leave the same pixels (the alpha blends round differently,
// so there the channels may differ by one step). Last, the memory the screen-format copies of a
// 1 000-frame game take.

#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "authoring/sprite_encoder.h"
#include "data/stream.h"
#include "ratio_report.h"
#include "render/paint_info.h"
#include "render/screen_copy.h"
#include "render/sprite_resource.h"

namespace {

using namespace tessary;

constexpr int32_t kScreenWidth = 640, kScreenHeight = 480, kAt = 100;
constexpr uint8_t kAlpha = 160;

struct SurfaceFree {
    void operator()(SDL_Surface *s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

SurfacePtr screenSurface(int depth) {
    if (depth == 16)
        return SurfacePtr(
            SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth, kScreenHeight, 16, 0xF800, 0x07E0, 0x001F, 0));
    return SurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth, kScreenHeight, 32, 0xFF0000, 0xFF00, 0xFF, 0));
}

// Three quarters opaque: every fourth 16 x 16 block is a gap, so lines have a few runs.
RgbaImage withGaps(int32_t side, uint8_t alpha = 255) {
    RgbaImage im(side, side);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            if ((x / 16 + y / 16) % 4 != 3) im.set(x, y, uint8_t(x * 2), uint8_t(y * 2), uint8_t(x ^ y), alpha);
    return im;
}

RgbaImage opaque(int32_t side) {
    RgbaImage im(side, side);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) im.set(x, y, uint8_t(x * 2), uint8_t(y * 2), uint8_t(x ^ y));
    return im;
}

// Runs of 1 to 4 pixels between gaps of 1 to 4.
RgbaImage shortRuns(int32_t side) {
    RgbaImage im(side, side);
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int32_t y = 0; y < side; ++y) {
        int32_t x = int32_t(next() % 4);
        while (x < side) {
            int32_t run = 1 + int32_t(next() % 4);
            for (int32_t i = 0; i < run && x < side; ++i, ++x)
                im.set(x, y, uint8_t(x * 2), uint8_t(y * 2), uint8_t(x ^ y));
            x += 1 + int32_t(next() % 4);
        }
    }
    return im;
}

// Opaque runs with soft ends, as anti-aliased pictures have them: the two pixels next to a gap are
// partly transparent.
RgbaImage softEdges(int32_t side) {
    RgbaImage im = withGaps(side);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            uint8_t *p = im.at(x, y);
            if (p[3] == 0) continue;
            for (int32_t d = 1; d <= 2; ++d) {
                bool gapNear = (x - d >= 0 && im.at(x - d, y)[3] == 0) || (x + d < side && im.at(x + d, y)[3] == 0);
                if (gapNear) {
                    p[3] = d == 1 ? 96 : 192;
                    break;
                }
            }
        }
    return im;
}

// Our side: the picture encoded as a game stores it (3-byte opaque pixels by default) and read back.
struct OurSprite {
    std::vector<uint8_t> payload;
    RWopsPtr stream;
    std::unique_ptr<SpriteResource> sprite;

    explicit OurSprite(const RgbaImage &picture) {
        storedStringState() = StoredStringState{true, true, 5, 0};
        SpriteEncoder encoder("bench", 1);
        encoder.addFrame(encoder.addAction("a", 1), picture);
        payload = encoder.payload(SpriteEncodeOptions{});
        stream.reset(SDL_RWFromConstMem(payload.data(), int(payload.size())));
        sprite = readSpriteResource(stream.get(), stream.get());
        shown = &sprite->findAction("a")->frame(0);
    }
    SpriteFrame &frame() { return *shown; }
    SpriteFrame *shown = nullptr;
};

enum class SdlMode { ColorKey, SurfaceAlpha, PixelAlpha };

// SDL's side: the same picture in the screen's format, transparent pixels set to the colour key
// (or, for per-pixel alpha, an ARGB surface), prepared for RLE acceleration as games do.
SurfacePtr sdlSprite(const RgbaImage &picture, const SDL_PixelFormat &screen, SdlMode mode) {
    SurfacePtr s;
    if (mode == SdlMode::PixelAlpha)
        s.reset(SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, picture.width, picture.height, 32, 0xFF0000, 0xFF00,
                                     0xFF, 0xFF000000u));
    else
        s.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, picture.width, picture.height, screen.BitsPerPixel, screen.Rmask,
                                     screen.Gmask, screen.Bmask, 0));
    if (!s) return s;
    const Uint32 key = SDL_MapRGB(s->format, 255, 0, 255);
    const int bpp = s->format->BytesPerPixel;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t *p = picture.at(x, y);
            Uint32 v = mode == SdlMode::PixelAlpha ? SDL_MapRGBA(s->format, p[0], p[1], p[2], p[3])
                       : p[3] == 0                 ? key
                                                   : SDL_MapRGB(s->format, p[0], p[1], p[2]);
            if (mode != SdlMode::PixelAlpha && p[3] != 0 && v == key) std::abort();  // the key must stay unused
            std::memcpy(static_cast<uint8_t *>(s->pixels) + y * s->pitch + x * bpp, &v, size_t(bpp));
        }
    if (mode == SdlMode::PixelAlpha) {
        SDL_SetAlpha(s.get(), SDL_SRCALPHA | SDL_RLEACCEL, 255);
    } else {
        SDL_SetColorKey(s.get(), SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
        if (mode == SdlMode::SurfaceAlpha) SDL_SetAlpha(s.get(), SDL_SRCALPHA | SDL_RLEACCEL, kAlpha);
    }
    return s;
}

void fillBackground(SDL_Surface *s) {
    for (int32_t y = 0; y < s->h; ++y)
        for (int32_t x = 0; x < s->w; ++x) {
            Uint32 v = SDL_MapRGB(s->format, uint8_t(x * 7 + y), uint8_t(y * 3), uint8_t(255 - x));
            std::memcpy(static_cast<uint8_t *>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel, &v,
                        s->format->BytesPerPixel);
        }
}

struct Case {
    std::string name;  // the ratio line
    RgbaImage picture;
    int depth;
    SdlMode mode;
    ColorTransform transform;  // ours
    RgbaImage sdlPicture;      // what SDL is given, when it differs (a colour change made beforehand)
};

struct Contest {
    OurSprite ours;
    SurfacePtr oursScreen, sdlScreen, sdlSource;
    PaintInfo paint;
    ColorTransform transform;
    SDL_Rect to{};

    explicit Contest(const Case &c)
        : ours(c.picture),
          oursScreen(screenSurface(c.depth)),
          sdlScreen(screenSurface(c.depth)),
          transform(c.transform) {
        sdlSource = sdlSprite(c.sdlPicture.width ? c.sdlPicture : c.picture, *sdlScreen->format, c.mode);
        paint.bindSurface(oursScreen.get());
    }
    void drawOurs() { drawFrame(paint, ours.frame(), kAt, kAt, transform, paint.bounds()); }
    void drawSdl() {
        to = SDL_Rect{kAt, kAt, 0, 0};
        SDL_BlitSurface(sdlSource.get(), nullptr, sdlScreen.get(), &to);
    }

    // The largest difference of one channel between the two screens after one draw each.
    int difference() {
        fillBackground(oursScreen.get());
        fillBackground(sdlScreen.get());
        drawOurs();
        drawSdl();
        int worst = 0;
        const SDL_PixelFormat &f = *oursScreen->format;
        for (int32_t y = 0; y < kScreenHeight; ++y)
            for (int32_t x = 0; x < kScreenWidth; ++x) {
                Uint32 a = 0, b = 0;
                std::memcpy(&a,
                            static_cast<uint8_t *>(oursScreen->pixels) + y * oursScreen->pitch + x * f.BytesPerPixel,
                            f.BytesPerPixel);
                std::memcpy(&b, static_cast<uint8_t *>(sdlScreen->pixels) + y * sdlScreen->pitch + x * f.BytesPerPixel,
                            f.BytesPerPixel);
                Uint8 ca[3], cb[3];
                SDL_GetRGB(a, oursScreen->format, &ca[0], &ca[1], &ca[2]);
                SDL_GetRGB(b, sdlScreen->format, &cb[0], &cb[1], &cb[2]);
                for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(int(ca[i]) - int(cb[i])));
            }
        return worst;
    }
};

ColorTransform fade(uint8_t alpha) {
    ColorTransform t;
    t.set(255, 0, 255, 0, 255, 0, alpha);
    return t;
}

ColorTransform tintedFade() {
    ColorTransform t;
    t.set(200, 0, 128, 0, 255, 0, kAlpha);
    return t;
}

// The tinted picture SDL is given: the same channel arithmetic, done once beforehand.
RgbaImage tinted(RgbaImage im) {
    for (size_t i = 0; i + 3 < im.rgba.size(); i += 4) {
        im.rgba[i] = uint8_t(im.rgba[i] * 200 / 256);
        im.rgba[i + 1] = uint8_t(im.rgba[i + 1] * 128 / 256);
        im.rgba[i + 2] = uint8_t(im.rgba[i + 2] * 255 / 256);  // a multiplier of 255 is not quite 1
    }
    return im;
}

std::vector<Case> cases() {
    std::vector<Case> list;
    list.push_back({"sprite_blit_over_sdl_rle_32", withGaps(128), 32, SdlMode::ColorKey, {}, {}});
    list.push_back({"sprite_blit_over_sdl_rle_64px", withGaps(64), 32, SdlMode::ColorKey, {}, {}});
    list.push_back({"sprite_blit_over_sdl_rle_opaque", opaque(128), 32, SdlMode::ColorKey, {}, {}});
    list.push_back({"sprite_blit_over_sdl_rle_short_runs", shortRuns(128), 32, SdlMode::ColorKey, {}, {}});
    list.push_back({"sprite_blit_over_sdl_rle_565", withGaps(128), 16, SdlMode::ColorKey, {}, {}});
    list.push_back({"sprite_alpha_over_sdl_alpha", withGaps(128), 32, SdlMode::SurfaceAlpha, fade(kAlpha), {}});
    list.push_back({"sprite_pixel_alpha_over_sdl_pixel_alpha", softEdges(128), 32, SdlMode::PixelAlpha, {}, {}});
    list.push_back({"sprite_tinted_fade_over_sdl_alpha", withGaps(128), 32, SdlMode::SurfaceAlpha, tintedFade(),
                    tinted(withGaps(128))});
    return list;
}

// Screen-format copies of a 1 000-frame game made of the 128 x 128 pictures with gaps, against the
// stored blocks they are made from.
void reportCopyMemory() {
    constexpr int kFrames = 1000;
    OurSprite sprite(withGaps(128));
    SurfacePtr screen = screenSurface(32);
    PaintInfo paint;
    paint.bindSurface(screen.get());
    drawFrame(paint, sprite.frame(), kAt, kAt, ColorTransform{}, paint.bounds());
    const double stored = double(sprite.frame().pixelBlock->size()) * kFrames;
    const double copies = double(screenCopyBytes(*sprite.frame().pixelBlock)) * kFrames;
    std::printf(
        "screen_copy_memory_over_stored_blocks: %.3f (copies %.1f MiB over stored blocks %.1f MiB, %d frames "
        "of 128 x 128 with gaps, 32-bit screen)\n",
        copies / stored, copies / 1048576.0, stored / 1048576.0, kFrames);
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<std::unique_ptr<Contest>> contests;
    std::vector<bench::Ratio> ratios;
    for (const Case &c : cases()) {
        auto contest = std::make_unique<Contest>(c);
        // Exact for opaque copies; the alpha blends of the two round differently by at most one step.
        const int allowed = c.mode == SdlMode::ColorKey ? 0 : 1;
        const int worst = contest->difference();
        if (worst > allowed) {
            std::printf("%s: pixels differ from SDL's by up to %d\n", c.name.c_str(), worst);
            return 1;
        }
        ratios.push_back({c.name, "ours/" + c.name, "sdl/" + c.name});
        contests.push_back(std::move(contest));
    }
    // Each side is timed in several rounds, the two taking turns, and keeps its best round: on a
    // machine shared with other work a busy spell then slows the worst rounds of both sides alike.
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round)
        for (size_t i = 0; i < contests.size(); ++i) {
            Contest *raw = contests[i].get();
            benchmark::RegisterBenchmark(ratios[i].numerator.c_str(), [raw](benchmark::State &state) {
                for (auto _ : state) {
                    raw->drawOurs();
                    benchmark::ClobberMemory();
                }
            });
            benchmark::RegisterBenchmark(ratios[i].denominator.c_str(), [raw](benchmark::State &state) {
                for (auto _ : state) {
                    raw->drawSdl();
                    benchmark::ClobberMemory();
                }
            });
        }
    int status = bench::runAndReportRatios(argc, argv, ratios);
    reportCopyMemory();
    return status;
}
