#pragma once
// The string of every name and text: 8-bit or 16-bit characters with a cached hash for short strings.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

class RtString {
public:
    static constexpr int32_t npos = -1;
    // Short strings keep a zero-padded block of this size, so equality can compare whole words.
    static constexpr int32_t kShortSize = 32;

    enum Kind : int32_t { Undetermined = -1, Narrow = 0, Wide = 1 };

    RtString() = default;
    RtString(const char *text, int32_t maxCount = 0);
    RtString(std::string_view text);
    RtString(const uint16_t *text, int32_t maxCount = 0);
    explicit RtString(char c);
    // Builds from units that are already counted (stored strings, wide literals); narrows when possible.
    static RtString fromWide(const uint16_t *units, int32_t count);
    static RtString fromBytes(const char *bytes, int32_t count);

    RtString(const RtString &) = default;
    RtString(RtString &&) noexcept = default;
    RtString &operator=(const RtString &other);
    RtString &operator=(RtString &&) noexcept = default;

    RtString &append(const RtString &other);
    RtString &append(const char *text);
    RtString &append(char c);
    RtString &operator+=(const RtString &other) { return append(other); }
    RtString &operator+=(const char *text) { return append(text); }
    RtString &operator+=(char c) { return append(c); }
    friend RtString operator+(const RtString &a, const RtString &b) { return RtString(a).append(b); }
    friend RtString operator+(const RtString &a, const char *b) { return RtString(a).append(b); }
    friend RtString operator+(const RtString &a, char b) { return RtString(a).append(b); }

    int32_t find(const char *text, int32_t from = 0) const;
    int32_t find(const RtString &text, int32_t from = 0) const;
    int32_t find(char c, int32_t from = 0) const;
    int32_t findLast(const char *text) const;
    int32_t findLast(char c) const;
    RtString substring(int32_t start, int32_t count = 0) const;
    RtString fileName() const;

    const char *c_str() const;
    const uint16_t *wideText() const;
    std::string str() const { return std::string(c_str(), size_t(length_)); }

    int32_t length() const { return length_; }
    bool empty() const { return length_ == 0; }
    Kind kind() const { return kind_; }
    bool isWide() const { return kind_ == Wide; }
    // The character at i as a 16-bit value (narrow bytes sign-extended, as in hashing and widening).
    uint16_t unitAt(int32_t i) const;

    uint32_t hash() const;
    static uint32_t hashOf(const char *text, int32_t length);

    bool operator==(const char *text) const;
    bool operator==(const RtString &other) const;
    bool operator!=(const RtString &other) const { return !(*this == other); }
    bool operator!=(const char *text) const { return !(*this == text); }

private:
    void setNarrow(const char *bytes, int32_t count);
    void setWide(const uint16_t *units, int32_t count);
    void narrowIfPossible();
    void widen();
    void updateHash();

    // Narrow text, zero-terminated, at least kShortSize bytes and zero-filled past the text.
    std::vector<char> narrow_;
    // Wide text, zero-terminated; filled on demand for a narrow string that is asked for it.
    mutable std::vector<uint16_t> wide_;
    // Narrow copy of a wide string, produced on demand by c_str().
    mutable std::vector<char> narrowedCache_;
    int32_t length_ = 0;
    Kind kind_ = Narrow;
    uint32_t cachedHash_ = 0;
};

}  // namespace tessary
