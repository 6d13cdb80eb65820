#include "project/json_values.h"

#include <cstdio>
#include <cstdlib>

namespace tessary {

std::string colourText(uint32_t colour) {
    char buffer[16];
    if (colour >> 24)
        std::snprintf(buffer, sizeof buffer, "#%08x", colour);
    else
        std::snprintf(buffer, sizeof buffer, "#%06x", colour);
    return buffer;
}

uint32_t colourValue(const std::string &text) {
    return uint32_t(std::strtoul(text.c_str() + 1, nullptr, 16));
}

}  // namespace tessary
