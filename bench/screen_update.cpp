// The engine's per-frame update (walk, dirty rectangles, repaint, window update) against the
// plain way of clearing the whole screen and drawing every node into it, with 1000 sprite nodes of
// 32 x 32 pixels on a 640 x 480 screen: all of them moving, and only 10 of them moving.

#include <SDL/SDL.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "authoring/sprite_encoder.h"
#include "data/stream.h"
#include "ratio_report.h"
#include "render/sprite_engine.h"
#include "render/sprite_node.h"
#include "render/sprite_resource.h"

namespace {

using namespace tessary;

constexpr int32_t kWidth = 640, kHeight = 480, kSide = 32, kNodes = 1000;

// A ball: a disc with a soft rim, so lines have blended and opaque segments.
std::vector<uint8_t> ballPayload() {
    RgbaImage image(kSide, kSide);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            int32_t d = (2 * x - kSide + 1) * (2 * x - kSide + 1) + (2 * y - kSide + 1) * (2 * y - kSide + 1);
            if (d <= 30 * 30)
                image.set(x, y, uint8_t(200 - x * 4), uint8_t(60 + y * 5), 90);
            else if (d <= 32 * 32)
                image.set(x, y, 255, 255, 255, 120);
        }
    SpriteEncoder encoder(RtString("ball"), 1);
    encoder.addFrame(encoder.addAction(RtString("a"), 1), image);
    return encoder.payload(SpriteEncodeOptions{});
}

struct Scene {
    std::vector<uint8_t> payload;
    RWopsPtr stream;
    std::unique_ptr<SpriteResource> ball;
    SDL_Surface *surface = nullptr;
    std::unique_ptr<SpriteEngine> engine;
    std::vector<SpriteNode *> nodes;
    std::vector<int32_t> dx, dy;

    Scene() {
        storedStringState() = StoredStringState{true, true, 5, 0};
        payload = ballPayload();
        stream.reset(SDL_RWFromConstMem(payload.data(), int(payload.size())));
        ball = readSpriteResource(stream.get(), stream.get());
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth, kHeight, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        engine = std::make_unique<SpriteEngine>(surface);
        engine->setScreenUpdate(
            [](SDL_Surface *, std::span<SDL_Rect> rects) { benchmark::DoNotOptimize(rects.data()); });
        std::mt19937 rng(7);
        for (int32_t i = 0; i < kNodes; ++i) {
            SpriteNode *node = engine->tree()->add(nullptr, std::make_unique<SpriteNode>(ball.get(), nullptr));
            node->setPosition(int32_t(rng() % (kWidth - kSide)), int32_t(rng() % (kHeight - kSide)));
            node->setDepth(int32_t(rng() % 8));
            nodes.push_back(node);
            dx.push_back(rng() % 2 ? 1 : -1);
            dy.push_back(rng() % 2 ? 1 : -1);
        }
        engine->draw();
    }
    ~Scene() {
        engine.reset();
        SDL_FreeSurface(surface);
    }

    // Moves the first `count` nodes by a pixel, bouncing at the edges.
    void move(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            SpriteNode *n = nodes[size_t(i)];
            int32_t x = n->localX() + dx[size_t(i)], y = n->localY() + dy[size_t(i)];
            if (x < 0 || x > kWidth - kSide) dx[size_t(i)] = -dx[size_t(i)];
            if (y < 0 || y > kHeight - kSide) dy[size_t(i)] = -dy[size_t(i)];
            n->setPosition(x, y);
        }
    }

    // The plain repaint: clear everything, draw every node in tree order into the whole screen.
    // Its walk records the changed areas, as a walk outside the engine's frame does, and drops them.
    void repaintEverything() {
        engine->tree()->walk();
        engine->dirtyList().clear();
        SDL_FillRect(surface, nullptr, 0);
        const Rect window = engine->windowRect();
        for (const auto &child : engine->tree()->mainRoot()->children())
            if (ImageNode *image = child->asImage()) image->draw(engine->screenPaintInfo(), window);
        SDL_Rect whole{0, 0, Uint16(kWidth), Uint16(kHeight)};
        benchmark::DoNotOptimize(whole);
    }
};

void allMovingUpdate(benchmark::State &state) {
    Scene scene;
    for (auto _ : state) {
        scene.move(kNodes);
        scene.engine->draw();
        benchmark::ClobberMemory();
    }
}

void allMovingFullRepaint(benchmark::State &state) {
    Scene scene;
    for (auto _ : state) {
        scene.move(kNodes);
        scene.repaintEverything();
        benchmark::ClobberMemory();
    }
}

void tenMovingUpdate(benchmark::State &state) {
    Scene scene;
    for (auto _ : state) {
        scene.move(10);
        scene.engine->draw();
        benchmark::ClobberMemory();
    }
}

void tenMovingFullRepaint(benchmark::State &state) {
    Scene scene;
    for (auto _ : state) {
        scene.move(10);
        scene.repaintEverything();
        benchmark::ClobberMemory();
    }
}

// A frame with no change at all: only the walk over 1000 nodes.
void idleUpdate(benchmark::State &state) {
    Scene scene;
    for (auto _ : state) {
        scene.engine->draw();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(allMovingUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(allMovingFullRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(tenMovingUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(tenMovingFullRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(idleUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
    return tessary::bench::runAndReportRatios(
        argc, argv,
        {{"all_moving_update_over_full_repaint", "allMovingUpdate", "allMovingFullRepaint"},
         {"ten_moving_update_over_full_repaint", "tenMovingUpdate", "tenMovingFullRepaint"},
         {"idle_update_over_full_repaint", "idleUpdate", "tenMovingFullRepaint"}});
}
