#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessary {

enum class NumberKind { Int, UnsignedInt, Long, UnsignedLong, Float, Double };

struct NumberLiteral {
    NumberKind kind = NumberKind::Int;
    std::uint32_t intValue = 0;  // integer kinds: the low 32 bits of the value
    double floatValue = 0.0;     // floating kinds
    std::size_t length = 0;      // characters consumed, suffix and any malformed tail included
    bool unsignedSuffix = false;
    bool malformed = false;  // a bad suffix or digit: "Declaration syntax error"

    bool floating() const { return kind == NumberKind::Float || kind == NumberKind::Double; }
};

// Scans the numeric literal starting at text[pos] (a digit, or '.' followed by a digit).
NumberLiteral scanNumberLiteral(std::string_view text, std::size_t pos);

}  // namespace tessary
