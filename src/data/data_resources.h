#pragma once
// The two small resource kinds the archive reads itself: a text, and a block of bytes.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/resource.h"
#include "data/resource_factory.h"

namespace tessary {

class TextData : public Resource {
public:
    using Resource::Resource;
    uint32_t typeId() const override { return ResourceKindTextData; }
    TextData *asTextData() override { return this; }

    RtString text;
};

class BinaryData : public Resource {
public:
    using Resource::Resource;
    uint32_t typeId() const override { return ResourceKindBinaryData; }
    BinaryData *asBinaryData() override { return this; }

    std::vector<uint8_t> bytes;
};

// Name, id, then the text.
std::unique_ptr<Resource> readTextData(const ResourcePayload &payload);
// Name, id, a 32-bit size, then that many bytes. Null when the size exceeds the payload.
std::unique_ptr<Resource> readBinaryData(const ResourcePayload &payload);

}  // namespace tessary
