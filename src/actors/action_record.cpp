/*
 * Reads and writes the little-endian fields of an action record by offset. Numbers are assembled
 * byte by byte, so no alignment is needed, and each text field is bounded by its width.
 */
#include "actors/action_record.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "data/stream.h"

namespace tessary {

uint16_t ActionRecord::u16(uint16_t offset) const { return uint16_t(bytes[offset] | bytes[offset + 1] << 8); }

uint32_t ActionRecord::u32(uint16_t offset) const { return u32At(bytes.data() + offset); }

// Builds the double from two 32-bit halves, low half first, then copies the bits into the value,
// so the stored bit pattern is kept exactly.
double ActionRecord::f64(uint16_t offset) const {
    uint64_t bits = uint64_t(u32(offset)) | uint64_t(u32(offset + 4)) << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

namespace {

// Stops at the first zero within the width; a field with no zero yields all of its width bytes.
std::string_view fieldText(const uint8_t *field, size_t width) {
    const char *start = reinterpret_cast<const char *>(field);
    const void *zero = std::memchr(start, 0, width);
    return {start, zero ? size_t(static_cast<const char *>(zero) - start) : width};
}

}  // namespace

RtString ActionRecord::text(TextField field) const {
    const std::string_view t = fieldText(bytes.data() + field.offset, field.width);
    return RtString::fromBytes(t.data(), int32_t(t.size()));
}

// A target equal to one of the four role names returns the shared constant and leaves built
// untouched. Any other text is copied into built, so the returned reference is valid only while
// the caller's built lives.
const RtString &ActionRecord::target(RtString &built) const {
    static const RtString roles[] = {RtString("Event Actor"), RtString("Collide Actor"), RtString("Parent Actor"),
                                     RtString("Creator Actor")};
    const std::string_view t = fieldText(bytes.data() + action_field::target.offset, action_field::target.width);
    for (const RtString &role : roles)
        if (t == std::string_view(role.c_str(), size_t(role.length()))) return role;
    built = RtString::fromBytes(t.data(), int32_t(t.size()));
    return built;
}

void ActionRecord::setU16(uint16_t offset, uint16_t value) {
    bytes[offset] = uint8_t(value);
    bytes[offset + 1] = uint8_t(value >> 8);
}

void ActionRecord::setU32(uint16_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(value >> (8 * i));
}

void ActionRecord::setF64(uint16_t offset, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    setU32(offset, uint32_t(bits));
    setU32(offset + 4, uint32_t(bits >> 32));
}

void ActionRecord::setText(TextField field, const RtString &value) {
    std::fill_n(bytes.begin() + field.offset, field.width, uint8_t(0));
    std::string narrow = value.str();
    // One unit of the width always stays zero, so a 32-byte field keeps at most 31 bytes and
    // longer values are cut.
    size_t count = std::min<size_t>(narrow.size(), field.width - 1u);
    std::memcpy(bytes.data() + field.offset, narrow.data(), count);
}

RtString ActionRecord::eventName() const {
    return text(eventKind() == EventKind::collision ? action_field::collisionName : action_field::eventName);
}

// A stored count byte of 200, for example, reads as 10.
uint8_t ActionRecord::waitFrameCount() const { return std::min(u8(action_field::waitFrameCount), kMaxWaitFrames); }

uint16_t ActionRecord::waitFrame(uint8_t index) const {
    return index < waitFrameCount() ? u16(uint16_t(action_field::waitFrames + 2 * index)) : 0;
}

}  // namespace tessary
