/*
 * Converts between game.json text and stored values: colours as "#" hex, 8-bit names as UTF-8, and
 * raw bytes as hex pairs.
 */
#include "project/json_values.h"

#include <cstdio>
#include <cstdlib>

namespace tessary {

std::string colourText(uint32_t colour) {
    char buffer[16];
    // A nonzero top byte gives eight digits: 0x80ff0000 becomes "#80ff0000", while 0x00ff8000
    // becomes "#ff8000".
    if (colour >> 24)
        std::snprintf(buffer, sizeof buffer, "#%08x", colour);
    else
        std::snprintf(buffer, sizeof buffer, "#%06x", colour);
    return buffer;
}

// The first character is skipped and the rest is parsed as hex. strtoul stops at the first non-hex
// character and gives 0 when there are no digits.
uint32_t colourValue(const std::string &text) { return uint32_t(std::strtoul(text.c_str() + 1, nullptr, 16)); }

std::string latin1ToUtf8(const std::string &bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += char(c);
        } else {
            // A byte from 0x80 up becomes two UTF-8 bytes, so 0xE9 becomes C3 A9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string utf8ToLatin1(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += char(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            out += char(((c & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            ++i;
        } else {
            // The whole input is returned, not the bytes converted so far.
            return text;  // characters beyond one byte: keep the UTF-8 as it is
        }
    }
    return out;
}

std::string hexOf(const uint8_t *bytes, size_t count) {
    std::string out;
    char digits[3];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        out += digits;
    }
    return out;
}

bool bytesOfHex(const std::string &hex, std::vector<uint8_t> &out) {
    // An odd length fails before `out` is cleared.
    if (hex.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        if (std::sscanf(hex.c_str() + i, "%2x", &value) != 1) return false;
        out.push_back(uint8_t(value));
    }
    return true;
}

}  // namespace tessary
