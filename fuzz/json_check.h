#pragma once
// Readers of the JSON the targets produce: whether a text is JSON that any strict reader accepts
// (UTF-8 included), and the value it holds.

#include <cstdint>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tessary::fuzz {

bool isStrictJson(std::string_view text);

// False when the text is not JSON.
bool parseJson(std::span<const uint8_t> text, nlohmann::json &value);

}  // namespace tessary::fuzz
