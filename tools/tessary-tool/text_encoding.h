#pragma once
// Names in game data are bytes in a Windows code page (narrow) or UTF-16 units (wide); JSON wants UTF-8.

#include <string>
#include <string_view>

#include "data/rt_string.h"

namespace tessary::tool {

// Narrow text is read as Windows-1252, wide text as UTF-16. A byte or unit with no character
// (an unassigned code-page byte, a lone surrogate) becomes U+FFFD, so the result is always UTF-8.
std::string toUtf8(const RtString &text);
std::string windows1252ToUtf8(std::string_view bytes);

}  // namespace tessary::tool
