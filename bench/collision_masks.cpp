// Pair tests of two overlapping sprites: masks compared 32 pixels at a time with population counts
// against the same count taken pixel by pixel, on the same frames and placement.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "authoring/sprite_encoder.h"
#include "data/stream.h"
#include "ratio_report.h"
#include "render/collision_map.h"
#include "render/collision_query.h"
#include "render/image_tree.h"
#include "render/sprite_node.h"
#include "render/sprite_resource.h"

namespace {

using namespace tessary;

constexpr int kSide = 128;

// Two sprites of a speckled disc overlapping by most of their area at an offset that is not a
// multiple of 32, so every word straddles two.
struct Scene {
    std::vector<std::vector<uint8_t>> payloads;
    std::vector<RWopsPtr> streams;
    std::vector<std::unique_ptr<SpriteResource>> sprites;
    ImageTree tree;
    SpriteNode *a = nullptr;
    SpriteNode *b = nullptr;

    Scene() {
        storedStringState() = StoredStringState{true, true, 5, 0};
        tree.setScreen(nullptr, Rect{0, 0, 639, 479});
        a = addSprite(0, 100, 100);
        b = addSprite(1, 137, 121);
        tree.walk();
    }

    SpriteNode *addSprite(int seed, int32_t x, int32_t y) {
        RgbaImage image(kSide, kSide);
        for (int py = 0; py < kSide; ++py)
            for (int px = 0; px < kSide; ++px) {
                int dx = px - kSide / 2, dy = py - kSide / 2;
                if (dx * dx + dy * dy < kSide * kSide / 4 && (px * 7 + py * 13 + seed) % 5 != 0)
                    image.set(px, py, 10, 20, 30, 255);
            }
        SpriteEncoder encoder("disc", 1);
        encoder.addFrame(encoder.addAction("a", 1), image);
        payloads.push_back(encoder.payload(SpriteEncodeOptions{}));
        streams.emplace_back(SDL_RWFromConstMem(payloads.back().data(), int(payloads.back().size())));
        sprites.push_back(readSpriteResource(streams.back().get(), streams.back().get()));
        SpriteNode *node = tree.add(nullptr, std::make_unique<SpriteNode>(sprites.back().get(), nullptr));
        node->setPosition(x, y);
        return node;
    }
};

// The reference: every window pixel of the overlap looked up in both masks.
int64_t pixelByPixel(SpriteNode *a, SpriteNode *b) {
    CollisionMap *ma = collisionMapOf(a);
    CollisionMap *mb = collisionMapOf(b);
    Rect overlap = a->bounds().intersection(b->bounds());
    int64_t count = 0;
    for (int32_t y = overlap.y0; y <= overlap.y1; ++y)
        for (int32_t x = overlap.x0; x <= overlap.x1; ++x)
            count +=
                ma->solid(x - a->bounds().x0, y - a->bounds().y0) && mb->solid(x - b->bounds().x0, y - b->bounds().y0);
    return count;
}

void checkSameCount(Scene &scene) {
    int64_t words = collisionTest(scene.a, scene.b);
    int64_t pixels = pixelByPixel(scene.a, scene.b);
    if (words != pixels || words == 0) {
        std::fprintf(stderr, "counts differ: %lld by words, %lld by pixels\n", (long long)words, (long long)pixels);
        std::exit(1);
    }
}

void maskWords(benchmark::State &state) {
    Scene scene;
    checkSameCount(scene);
    for (auto _ : state) benchmark::DoNotOptimize(collisionTest(scene.a, scene.b));
}

void maskPixels(benchmark::State &state) {
    Scene scene;
    checkSameCount(scene);
    for (auto _ : state) benchmark::DoNotOptimize(pixelByPixel(scene.a, scene.b));
}

BENCHMARK(maskWords);
BENCHMARK(maskPixels);

}  // namespace

int main(int argc, char **argv) {
    return tessary::bench::runAndReportRatios(argc, argv, {{"collision_words_vs_pixels", "maskWords", "maskPixels"}});
}
