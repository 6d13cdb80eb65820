#pragma once
// The archive's factory: makes a resource of a stored kind from its payload. The data kinds are
// built in; the rendering engine adds sprites and fonts with setResourceCreator.

#include <SDL/SDL.h>

#include <cstdint>
#include <memory>

#include "data/resource.h"

namespace tessary {

struct ResourcePayload {
    uint32_t kind = 0;
    uint32_t rawSize = 0;
    // Positioned at the payload: the archive stream itself for an entry stored raw, else a memory
    // stream over the expanded bytes.
    SDL_RWops *stream = nullptr;
    // The archive's own open stream, which deferred sprite frames read from later.
    SDL_RWops *archiveStream = nullptr;
};

using ResourceCreator = std::unique_ptr<Resource> (*)(const ResourcePayload &payload);

// Process-wide: replaces the creator of one kind (null removes it).
void setResourceCreator(uint32_t kind, ResourceCreator creator);
// Null for kinds without a creator and for payloads the creator refuses.
std::unique_ptr<Resource> createResource(const ResourcePayload &payload);

// Reads the name (its file-name part) and id every payload begins with.
void readResourceHeader(SDL_RWops *stream, Resource &resource);

}  // namespace tessary
