/*
 * Encodes RGBA pictures into the sprite resource format. Each line of a frame is split into runs
 * of visible pixels. encodePixelBlock builds a zeroed line table and segment table, fills them in,
 * and appends each run's pixels in a format chosen per run. writeSpriteFrame writes a frame header
 * and then the block, NRV2B-compressed when that is smaller. SpriteEncoder keeps actions and
 * frames in deques and writes them, in the order they were added, after the name and id. The
 * loaders convert every picture to four channels through stb_image.
 */
#include "authoring/sprite_encoder.h"

#include <stb/stb_image.h>

#include <cstring>

#include "authoring/nrv2b_compress.h"
#include "authoring/stored_string_writer.h"
#include "data/stream.h"
#include "render/pixel_block.h"
#include "render/sprite_frame.h"

namespace tessary {

namespace {

struct Run {
    int32_t start, end;  // inclusive columns
};

// Visible runs of one line; transparent gaps up to `mergeGap` long stay inside a run.
std::vector<Run> lineRuns(const RgbaImage &image, int32_t y, int32_t mergeGap) {
    std::vector<Run> runs;
    for (int32_t x = 0; x < image.width; ++x) {
        if (image.at(x, y)[3] == 0) continue;
        // The gap is x - end - 1 transparent pixels. With mergeGap 1 and visible pixels at 2, 3
        // and 5, the gap before 5 is 1, so one run covers 2..5. With mergeGap 0 the runs are 2..3
        // and 5..5.
        if (!runs.empty() && x - runs.back().end - 1 <= mergeGap)
            runs.back().end = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

void appendU32(std::vector<uint8_t> &out, size_t at, uint32_t v) {
    // Overwrites four bytes at `at`, least significant first, so the space must already exist.
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

void appendPixel(std::vector<uint8_t> &out, const uint8_t *p, int bytes) {
    if (bytes == 2) {
        // Keeps the top 5 bits of red, the top 6 of green and the top 5 of blue. Example:
        // (255,0,0) gives 0xF800, written as 00 F8.
        uint32_t v = uint32_t(p[0] >> 3) << 11 | uint32_t(p[1] >> 2) << 5 | uint32_t(p[2] >> 3);
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
        return;
    }
    // The 3- and 4-byte forms store blue, green, red, and then alpha in the 4-byte form.
    out.push_back(p[2]);
    out.push_back(p[1]);
    out.push_back(p[0]);
    if (bytes == 4) out.push_back(p[3]);
}

}  // namespace

bool loadRgbaImage(const std::string &path, RgbaImage &image, std::string *error) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb_image return RGBA whatever the file holds, so the copy of
    // w*h*4 bytes below matches the buffer.
    stbi_uc *data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = std::string("cannot read ") + path + ": " + stbi_failure_reason();
        return false;
    }
    image = RgbaImage(w, h);
    std::memcpy(image.rgba.data(), data, image.rgba.size());
    stbi_image_free(data);
    return true;
}

bool decodeRgbaImage(std::span<const uint8_t> bytes, RgbaImage &image, std::string *error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc *data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = std::string("cannot decode the picture: ") + stbi_failure_reason();
        return false;
    }
    image = RgbaImage(w, h);
    std::memcpy(image.rgba.data(), data, image.rgba.size());
    stbi_image_free(data);
    return true;
}

std::vector<uint8_t> encodePixelBlock(const RgbaImage &image, const SpriteEncodeOptions &options) {
    if (image.height <= 0 || image.width <= 0 || image.width > SpriteFrame::kMaxSide ||
        image.height > SpriteFrame::kMaxSide)
        return {};
    std::vector<std::vector<Run>> lines;
    size_t segmentTotal = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        lines.push_back(lineRuns(image, y, options.mergeGap));
        segmentTotal += lines.back().size();
    }
    // A picture with no pixel of nonzero alpha gives an empty block.
    if (segmentTotal == 0) return {};

    // The tables are sized up front and zero-filled. Every pixel byte is pushed after them, so the
    // pixel data follows all the tables.
    std::vector<uint8_t> block(size_t(image.height) * sizeof(LineEntry) + segmentTotal * sizeof(SegmentEntry), 0);
    size_t segmentAt = size_t(image.height) * sizeof(LineEntry);
    // Any opaqueBytes other than 2 or 4 falls back to 3.
    int opaqueBytes = options.opaqueBytes == 2 || options.opaqueBytes == 4 ? options.opaqueBytes : 3;
    for (int32_t y = 0; y < image.height; ++y) {
        size_t lineAt = size_t(y) * sizeof(LineEntry);
        // The run count goes into bytes 2 and 3 of the line entry, low byte first. The entry's
        // other bytes stay zero.
        block[lineAt + 2] = uint8_t(lines[y].size());
        block[lineAt + 3] = uint8_t(lines[y].size() >> 8);
        for (const Run &run : lines[y]) {
            bool partial = false;
            // One pixel with alpha below 255 makes the whole segment 4-byte, and this includes the
            // alpha-0 pixels of a merged gap.
            for (int32_t x = run.start; x <= run.end; ++x) partial |= image.at(x, y)[3] != 255;
            int bytes = partial ? 4 : opaqueBytes;
            // The segment word sits at offset 4 of its entry. Entries are filled in line order,
            // one per run.
            appendU32(block, segmentAt + 4, SegmentEntry::makeWord(run.start, run.end, partial, bytes));
            segmentAt += sizeof(SegmentEntry);
            for (int32_t x = run.start; x <= run.end; ++x) appendPixel(block, image.at(x, y), bytes);
        }
    }
    return block;
}

void writeSpriteFrame(SDL_RWops *out, const SpriteFrameSource &frame, const SpriteEncodeOptions &options) {
    writeU8(out, options.deferred ? SpriteFrame::kFlagDeferred : 0);
    // The hot spot is stored negated, and each value goes out as a 32-bit two's-complement word.
    const int32_t fields[] = {-frame.hotX,        -frame.hotY, frame.image.width,
                              frame.image.height, frame.stepX, frame.stepY};
    for (int32_t v : fields) writeU32(out, uint32_t(v));
    std::vector<uint8_t> block = encodePixelBlock(frame.image, options);
    std::vector<uint8_t> packed;
    if (options.compress && !block.empty()) packed = compressNrv2b(block);
    // The expanded block is kept when compression is off, fails, or does not make it smaller.
    const std::vector<uint8_t> &stored = !packed.empty() && packed.size() < block.size() ? packed : block;
    // Expanded size, then stored size; the two are equal when the block is stored uncompressed.
    writeU32(out, uint32_t(block.size()));
    writeU32(out, uint32_t(stored.size()));
    if (!stored.empty()) SDL_RWwrite(out, stored.data(), 1, int(stored.size()));
}

SpriteActionSource &SpriteEncoder::addAction(RtString actionName, uint32_t actionId) {
    // A deque keeps earlier actions in place on push_back, so a returned action stays valid for
    // addFrame after later addAction calls.
    actions_.push_back(SpriteActionSource{std::move(actionName), actionId, {}});
    return actions_.back();
}

SpriteFrameSource &SpriteEncoder::addFrame(SpriteActionSource &action, RgbaImage image, int32_t hotX, int32_t hotY,
                                           int32_t stepX, int32_t stepY) {
    action.frames.push_back(SpriteFrameSource{std::move(image), hotX, hotY, stepX, stepY});
    return action.frames.back();
}

void SpriteEncoder::writeBody(SDL_RWops *out, const SpriteEncodeOptions &options) const {
    writeU32(out, uint32_t(actions_.size()));
    for (const SpriteActionSource &action : actions_) {
        writeNameFor(out, action.name, options.names);
        writeU32(out, action.id);
        writeU32(out, uint32_t(action.frames.size()));
        for (const SpriteFrameSource &frame : action.frames) writeSpriteFrame(out, frame, options);
    }
}

std::vector<uint8_t> SpriteEncoder::payload(const SpriteEncodeOptions &options) const {
    MemoryWriteStream stream;
    // The resource name is written under the same stored-string state as the action names.
    writeNameFor(stream.rw(), name_, options.names);
    writeU32(stream.rw(), id_);
    writeBody(stream.rw(), options);
    return stream.take();
}

}  // namespace tessary
