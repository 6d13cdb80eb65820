#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessary {

enum class EscapeError { None, OctalValue, HexValue, UnknownEscape };

// Decodes the escape whose backslash has just been read: text[pos] is the character after it.
// Advances pos past the escape and sets value (0 to 255 when there is no error).
EscapeError decodeEscape(std::string_view text, std::size_t &pos, int &value);

// "Illegal character octal value", "Illegal character hex value" or
// "Illegal character escape sequence `\c'" for the character that followed the backslash.
std::string escapeErrorMessage(EscapeError error, char escaped);

}  // namespace tessary
