// A resource archive and every resource in it, loaded as each kind it may answer to; every frame
// of every sprite is drawn into a memory target, opaque and faded, and hit-tested.
//
// Input: one byte giving the game format version the entries load under (it picks the block
// method and the name layout, as the game file does in a container), then the archive.

#include "fuzz_support.h"

#include <utility>

#include "data/resource.h"
#include "data/resource_archive.h"
#include "render/paint_info.h"
#include "render/sprite_node.h"
#include "render/sprite_resource.h"

namespace tessary::fuzz {
namespace {

constexpr int32_t kTargetSize = 48;
constexpr int kGameVersions = 30;

void actAsGameLoader(int version) {
    StoredStringState &state = storedStringState();
    state.gameFormatVersion = version;
    state.lengthPrefixed = version > 14;
    state.scrambled = version > 15;
}

void drawSprite(SpriteResource &sprite, PaintInfo &paint) {
    ColorTransform faded;
    faded.identity = 0;
    faded.hasAlpha = 1;
    faded.alpha = 128;
    for (const auto &action : sprite.actions()) {
        for (int32_t i = 0; i < action->frameCount(); ++i) {
            SpriteFrame &frame = action->frame(i);
            drawFrame(paint, frame, 0, 0, ColorTransform{}, paint.bounds());
            drawFrame(paint, frame, kTargetSize / 2, kTargetSize / 3, faded, Rect{4, 4, 40, 30});
            (void)frame.rect(INT32_MAX, INT32_MIN);
            for (int32_t p : {0, 1, 7, 100}) (void)framePointTest(frame, p, p);
        }
    }
}

}  // namespace
}  // namespace tessary::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary;
    using namespace tessary::fuzz;
    if (size < 1) return 0;
    startDummySdl();
    registerSpriteResourceCreator();
    resetReaderState();
    int version = data[0] % kGameVersions;
    InputStream input(data + 1, size - 1);
    if (!input.ok()) return 0;
    RWopsPtr stream = input.take();
    ResourceArchive archive;
    if (!archive.loadArchive(stream)) return 0;
    actAsGameLoader(version);

    static uint32_t pixels[kTargetSize * kTargetSize];
    PaintInfo paint;
    if (!paint.bindMemory(pixels, kTargetSize, kTargetSize)) return 0;
    std::vector<std::pair<RtString, uint32_t>> entries;
    archive.index().forEach([&](const RtString &name, uint32_t position) { entries.emplace_back(name, position); });
    for (const auto &[name, position] : entries) {
        // Each entry is asked for as the kind it says it is (an entry that fails to load is read
        // again on every request, so asking for every kind would only repeat the same work).
        ArchiveEntryHeader header;
        if (!archive.readEntryHeader(position, header)) continue;
        Resource *resource = archive.findResource(name, header.kind);
        if (SpriteResource *sprite = resource ? resource->asSprite() : nullptr) drawSprite(*sprite, paint);
        if (resource) (void)archive.findResource(name, ResourceKindSprite);
    }
    return 0;
}
