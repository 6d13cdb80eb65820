#pragma once
// Whether a text is JSON that any strict reader accepts (UTF-8 included).

#include <string_view>

namespace tessary::fuzz {

bool isStrictJson(std::string_view text);

}  // namespace tessary::fuzz
