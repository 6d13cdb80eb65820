// A font entry's payload as the archive hands it to the font reader, under any archive format
// index and game format version; a font that reads lays out texts (with codes it lacks and its
// blank code) and draws every glyph into a memory target.
//
// Input: one byte (archive format index, byte mod 6), one byte (game format version, 1 + byte
// mod 29), then the payload.

#include "fuzz_support.h"

#include <cstdlib>

#include "authoring/stored_string_writer.h"
#include "render/font_resource.h"
#include "render/paint_info.h"
#include "render/sprite_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary;
    using namespace tessary::fuzz;
    if (size < 2) return 0;
    startDummySdl();
    resetReaderState();
    storedStringState() = gameStoredStringState(1 + data[1] % 29, data[0] % 6);
    InputStream input(data + 2, size - 2);
    if (!input.ok()) return 0;
    std::unique_ptr<FontResource> font = readFontResource(input.get(), input.get());
    if (font) {
        constexpr int32_t kTargetSize = 40;
        static uint32_t pixels[kTargetSize * kTargetSize];
        PaintInfo paint;
        if (!paint.bindMemory(pixels, kTargetSize, kTargetSize)) std::abort();
        std::vector<uint16_t> text(font->codes().begin(), font->codes().end());
        for (uint16_t extra : {uint16_t(0), uint16_t(10), uint16_t(' '), uint16_t(font->blankCode), uint16_t(0xFFFF)})
            text.push_back(extra);
        (void)font->textWidth(text);
        (void)font->textWidth(text, 3);
        (void)font->lineHeight();
        int32_t penX = 0;
        for (uint16_t code : text) {
            if (SpriteFrame *glyph = font->glyph(code, true)) {
                drawFrame(paint, *glyph, penX % kTargetSize, 4, ColorTransform{}, paint.bounds());
                (void)framePointTest(*glyph, 1, 1);
            }
            penX += font->advance(code) % kTargetSize;
        }
    }
    resetReaderState();
    return 0;
}
