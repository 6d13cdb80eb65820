/*
 * Sends each payload to the creator stored for its kind, in a table that is filled once, on first
 * use, with the text and binary data readers.
 */
#include "data/resource_factory.h"

#include <array>

#include "data/data_resources.h"
#include "data/stream.h"

namespace tessary {

namespace {

constexpr uint32_t kKinds = 16;

// Kinds 16 and up have no slot, so they can never get a creator.
std::array<ResourceCreator, kKinds> &creators() {
    static std::array<ResourceCreator, kKinds> table = [] {
        std::array<ResourceCreator, kKinds> t{};
        t[ResourceKindTextData] = readTextData;
        t[ResourceKindBinaryData] = readBinaryData;
        return t;
    }();
    return table;
}

}  // namespace

void setResourceCreator(uint32_t kind, ResourceCreator creator) {
    if (kind < kKinds) creators()[kind] = creator;
}

std::unique_ptr<Resource> createResource(const ResourcePayload &payload) {
    if (payload.kind >= kKinds || !payload.stream) return nullptr;
    ResourceCreator creator = creators()[payload.kind];
    return creator ? creator(payload) : nullptr;
}

void readResourceHeader(SDL_RWops *stream, Resource &resource) {
    // The name is read before the id.
    resource.name = readName(stream).fileName();
    resource.id = readU32(stream);
}

}  // namespace tessary
