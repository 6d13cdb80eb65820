/*
 * Reads the text and binary resource kinds from an archive payload, checking a binary block's
 * stated size against what is left of the payload before allocating for it.
 */
#include "data/data_resources.h"

#include "data/stream.h"

namespace tessary {

namespace {

// Bytes of the payload not yet read, when the stream can tell.
int64_t payloadLeft(const ResourcePayload &payload, int start) {
    int here = SDL_RWtell(payload.stream);
    if (here < 0 || start < 0) return -1;
    // Example: with rawSize 100, reading began at 40 and now stands at 52, which leaves 88.
    return int64_t(payload.rawSize) - (int64_t(here) - start);
}

}  // namespace

std::unique_ptr<Resource> readTextData(const ResourcePayload &payload) {
    auto text = std::make_unique<TextData>();
    readResourceHeader(payload.stream, *text);
    text->text = readName(payload.stream);
    return text;
}

std::unique_ptr<Resource> readBinaryData(const ResourcePayload &payload) {
    int start = SDL_RWtell(payload.stream);
    auto data = std::make_unique<BinaryData>();
    readResourceHeader(payload.stream, *data);
    uint32_t size = readU32(payload.stream);
    int64_t left = payloadLeft(payload, start);
    // A corrupt size fails here instead of resizing the vector to it.
    if (left < 0 || int64_t(size) > left) return nullptr;
    data->bytes.resize(size);
    if (readBytes(payload.stream, data->bytes.data(), size) != size) return nullptr;
    return data;
}

}  // namespace tessary
