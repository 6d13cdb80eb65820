/*
 * Decodes a sprite frame's run-length segments into an RGBA image, leaving transparent any pixel
 * no segment covers. While decoding, it records the first opaque segment's pixel size and the
 * longest transparent run inside a segment. Callers use these values to pick the encoder options
 * that will reproduce the frame.
 */
#include "project/frame_pixels.h"

#include <algorithm>

namespace tessary {

namespace {

// Two-byte pixels are little-endian 5-6-5 values widened by shifting, so 0xFFFF gives 248, 252,
// 248, 255. Three- and four-byte pixels are stored blue first and are swapped to red first.
void decodePixel(const uint8_t *in, int bytes, uint8_t *out) {
    if (bytes == 2) {
        uint32_t v = uint32_t(in[0]) | uint32_t(in[1]) << 8;
        out[0] = uint8_t((v >> 11) << 3);
        out[1] = uint8_t(((v >> 5) & 63) << 2);
        out[2] = uint8_t((v & 31) << 3);
        out[3] = 255;
        return;
    }
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    out[3] = bytes == 4 ? in[3] : 255;
}

}  // namespace

bool decodeFrame(SpriteFrame &frame, RgbaImage &image, FrameEncodingHints &hints) {
    if (!frame.sensibleSize()) return false;
    image = RgbaImage(frame.width, frame.height);
    // A deferred frame loads its block here, and releasePixels frees it again at the end.
    bool hasBlock = frame.deferred() ? frame.ensurePixels() : frame.pixelBlock != nullptr;
    if (!hasBlock) return true;  // no pixels: a blank frame
    const PixelBlock &block = *frame.pixelBlock;
    // Rows and columns are clipped to both the block and the frame, so segments reaching past the
    // frame are cut off.
    for (int32_t y = 0; y < block.height() && y < frame.height; ++y) {
        for (const SegmentEntry &segment : block.segments(y)) {
            int bytes = segment.bytesPerPixel();
            if (!segment.blend() && hints.opaqueBytes == 0) hints.opaqueBytes = bytes;
            const uint8_t *pixel = block.pixels(segment);
            int32_t gap = 0;
            for (int32_t x = segment.startX(); x <= segment.endX() && x < frame.width; ++x, pixel += bytes) {
                decodePixel(pixel, bytes, image.at(x, y));
                // Counts consecutive zero-alpha pixels within a segment; three in a row raise
                // mergeGap to at least 3.
                gap = image.at(x, y)[3] == 0 ? gap + 1 : 0;
                hints.mergeGap = std::max(hints.mergeGap, gap);
            }
        }
    }
    frame.releasePixels();
    return true;
}

}  // namespace tessary
