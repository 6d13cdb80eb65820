/*
 * Decodes path records field by field from the raw SDL stream behind a GuardedReadStream, checking
 * the guard once after the header and once after the keys instead of after every field. readPathAt
 * wraps readPath with a seek to an absolute position while holding the container lock, then puts
 * the stream back at its earlier offset whether or not the record was read.
 */
#include "actors/path_record_reader.h"

#include <vector>

#include "data/embedded_file.h"
#include "data/stream.h"

namespace tessary {

namespace {

PathKey readKey(SDL_RWops *rw) {
    PathKey key;
    key.x = readF64(rw);
    key.y = readF64(rw);
    key.tension = readF64(rw);
    key.continuity = readF64(rw);
    key.bias = readF64(rw);
    key.linear = readU16(rw);
    key.frame = readU16(rw);
    key.reserved = readU32(rw);
    return key;
}

PathStoredSettings readSettings(SDL_RWops *rw) {
    PathStoredSettings settings;
    // The 16 raw bytes come first, then two 16-bit and three 32-bit fields, the last three
    // reinterpreted as signed.
    readBytes(rw, settings.raw.data(), settings.raw.size());
    settings.first = readU16(rw);
    settings.second = readU16(rw);
    settings.third = int32_t(readU32(rw));
    settings.fourth = int32_t(readU32(rw));
    settings.fifth = int32_t(readU32(rw));
    return settings;
}

}  // namespace

std::unique_ptr<MotionPath> readPath(GuardedReadStream &in) {
    SDL_RWops *rw = in.rw();
    RtString name = readStoredString(rw);
    uint16_t dimension = readU16(rw);
    uint16_t keyCount = readU16(rw);
    uint16_t frameCount = readU16(rw);
    PathStoredSettings settings = readSettings(rw);
    // The key count is checked against the bytes the stream still holds before reserving, so a
    // count of up to 65535 that the file cannot back fails here instead of allocating and reading
    // 48-byte keys past the end.
    if (in.failed() || !in.countFits(keyCount, kStoredPathKeySize, "Path key count larger than the file"))
        return nullptr;
    std::vector<PathKey> keys;
    keys.reserve(keyCount);
    for (uint16_t i = 0; i < keyCount; ++i) keys.push_back(readKey(rw));
    // The trailing byte is read and discarded; a stream that ends before it still fails the
    // record.
    readU8(rw);
    if (in.failed()) return nullptr;
    return std::make_unique<MotionPath>(std::move(name), frameCount, std::move(keys), dimension, settings);
}

std::unique_ptr<MotionPath> readPathAt(SDL_RWops *stream, uint32_t position) {
    // The game stream may be the container's, which music reads on the audio thread.
    auto containerLock = lockContainerStream();
    // The offset to return to, restored at the end on success and failure alike.
    int before = SDL_RWtell(stream);
    std::unique_ptr<MotionPath> path;
    {
        GuardedReadStream in(stream);
        // A position at or past the stream's size, or a seek that fails, records the failure
        // without reading anything.
        if (int64_t(position) < in.size() && SDL_RWseek(stream, int(position), RW_SEEK_SET) >= 0)
            path = readPath(in);
        else
            in.fail("Path record outside the file");
    }
    SDL_RWseek(stream, before, RW_SEEK_SET);
    return path;
}

}  // namespace tessary
