#pragma once
// Small conversions between game.json values and the records' fields.

#include <cstdint>
#include <string>

#include "data/rt_string.h"
#include "project/project_section.h"

namespace tessary {

// "#rrggbb" for colours whose top byte is 0, "#aarrggbb" otherwise.
std::string colourText(uint32_t colour);
uint32_t colourValue(const std::string &text);

inline RtString rtText(const Json &value) { return RtString(value.get<std::string>()); }
inline std::string text(const RtString &value) { return value.str(); }

template <typename T>
T field(const Json &object, const char *key, T fallback) {
    auto found = object.find(key);
    return found == object.end() ? fallback : found->template get<T>();
}

}  // namespace tessary
