#pragma once
// Small conversions between game.json values and the records' fields.

#include <cstdint>
#include <string>
#include <vector>

#include "data/rt_string.h"
#include "project/project_section.h"

namespace tessary {

// "#rrggbb" for colours whose top byte is 0, "#aarrggbb" otherwise.
std::string colourText(uint32_t colour);
uint32_t colourValue(const std::string &text);

// Stored names and texts are 8-bit, as Windows games wrote them; game.json is UTF-8. Characters up
// to 255 map one to one, so every stored text survives unpack and pack unchanged.
std::string latin1ToUtf8(const std::string &bytes);
// UTF-8 whose characters all fit in one byte becomes those bytes; any other text stays as it is.
std::string utf8ToLatin1(const std::string &text);

inline RtString rtText(const std::string &value) { return RtString(utf8ToLatin1(value)); }
inline RtString rtText(const Json &value) { return rtText(value.get<std::string>()); }
inline std::string text(const RtString &value) { return latin1ToUtf8(value.str()); }

// Bytes as pairs of lower-case hexadecimal digits, and back (false for text that is not such pairs).
std::string hexOf(const uint8_t *bytes, size_t count);
[[nodiscard]] bool bytesOfHex(const std::string &hex, std::vector<uint8_t> &out);

template <typename T>
T field(const Json &object, const char *key, T fallback) {
    auto found = object.find(key);
    return found == object.end() ? fallback : found->template get<T>();
}

}  // namespace tessary
