/*
 * Stores each string either as zero-padded 8-bit bytes or as 16-bit units, and narrows wide input
 * whose units all fit in a byte. Every setter goes through setNarrow or setWide, which reset the
 * other form, drop the narrowed cache and recompute the cached hash. Narrow bytes are
 * sign-extended wherever a unit is read. c_str and wideText fill mutable caches on demand, and
 * equality tries the padded block or the cached hashes before it compares unit by unit.
 */
#include "data/rt_string.h"

#include <algorithm>
#include <cstring>

namespace tessary {

namespace {

const char kEmptyNarrow[RtString::kShortSize] = {};
const uint16_t kEmptyWide[1] = {0};

// Sign-extends: byte 0xE9 becomes 0xFFE9, while ASCII bytes keep their value.
inline uint16_t widenByte(char c) { return uint16_t(int16_t(int8_t(c))); }

// A maxCount of zero or less means no limit; null text counts as empty.
int32_t boundedLength(const char *text, int32_t maxCount) {
    if (!text) return 0;
    int32_t n = 0;
    while (text[n] && (maxCount <= 0 || n < maxCount)) ++n;
    return n;
}

int32_t boundedLength(const uint16_t *text, int32_t maxCount) {
    if (!text) return 0;
    int32_t n = 0;
    while (text[n] && (maxCount <= 0 || n < maxCount)) ++n;
    return n;
}

}  // namespace

RtString::RtString(const char *text, int32_t maxCount) { setNarrow(text, boundedLength(text, maxCount)); }

RtString::RtString(std::string_view text) { setNarrow(text.data(), int32_t(text.size())); }

RtString::RtString(const uint16_t *text, int32_t maxCount) {
    setWide(text, boundedLength(text, maxCount));
    narrowIfPossible();
}

RtString::RtString(char c) { setNarrow(&c, 1); }

RtString RtString::fromWide(const uint16_t *units, int32_t count) {
    RtString s;
    s.setWide(units, count);
    s.narrowIfPossible();
    return s;
}

RtString RtString::fromBytes(const char *bytes, int32_t count) {
    RtString s;
    s.setNarrow(bytes, count);
    return s;
}

// The narrowed cache is not copied; c_str rebuilds it from the copied wide text when it is needed.
RtString &RtString::operator=(const RtString &other) {
    if (this != &other) {
        narrow_ = other.narrow_;
        wide_ = other.wide_;
        narrowedCache_.clear();
        length_ = other.length_;
        kind_ = other.kind_;
        cachedHash_ = other.cachedHash_;
    }
    return *this;
}

void RtString::setNarrow(const char *bytes, int32_t count) {
    wide_.clear();
    narrowedCache_.clear();
    kind_ = Narrow;
    length_ = bytes ? std::max(count, 0) : 0;
    narrow_.clear();
    if (length_ > 0) {
        // The block holds at least kShortSize bytes and one zero past the text: 3 bytes get a
        // 32-byte block, and 40 bytes get a 41-byte block.
        narrow_.assign(size_t(std::max(kShortSize, length_ + 1)), 0);
        std::memcpy(narrow_.data(), bytes, size_t(length_));
    }
    updateHash();
}

void RtString::setWide(const uint16_t *units, int32_t count) {
    narrow_.clear();
    narrowedCache_.clear();
    kind_ = Wide;
    length_ = units ? std::max(count, 0) : 0;
    wide_.assign(units, units + length_);
    wide_.push_back(0);
    updateHash();
}

void RtString::narrowIfPossible() {
    if (kind_ != Wide) return;
    for (int32_t i = 0; i < length_; ++i)
        if (wide_[size_t(i)] > 255) return;
    std::vector<char> bytes(static_cast<size_t>(length_));
    for (int32_t i = 0; i < length_; ++i) bytes[size_t(i)] = char(wide_[size_t(i)]);
    setNarrow(bytes.data(), length_);
}

void RtString::widen() {
    if (kind_ == Wide) return;
    std::vector<uint16_t> units(static_cast<size_t>(length_));
    for (int32_t i = 0; i < length_; ++i) units[size_t(i)] = widenByte(narrow_[size_t(i)]);
    setWide(units.data(), length_);
}

void RtString::updateHash() {
    cachedHash_ = 0;
    // Only lengths 1 to 31 are cached. Each unit is ORed in after a one-bit shift, so "ab" gives
    // (0x61 << 1) | 0x62 = 0xE2. A cached value of 0 is read as uncached.
    if (length_ > 0 && length_ < kShortSize) {
        uint32_t h = 0;
        for (int32_t i = 0; i < length_; ++i) h = (h << 1) | unitAt(i);
        cachedHash_ = h;
    }
}

uint16_t RtString::unitAt(int32_t i) const {
    if (i < 0 || i >= length_) return 0;
    return kind_ == Wide ? wide_[size_t(i)] : widenByte(narrow_[size_t(i)]);
}

// Uses the same formula as hash over at most the first kShortSize bytes, so it equals the hash of
// a narrow string made from those bytes.
uint32_t RtString::hashOf(const char *text, int32_t length) {
    uint32_t h = 0;
    int32_t n = std::min(length, kShortSize);
    for (int32_t i = 0; i < n; ++i) h = (h << 1) | widenByte(text[i]);
    return h;
}

uint32_t RtString::hash() const {
    if (cachedHash_) return cachedHash_;
    uint32_t h = 0;
    int32_t n = std::min(length_, kShortSize);
    for (int32_t i = 0; i < n; ++i) h = (h << 1) | unitAt(i);
    return h;
}

RtString &RtString::append(const RtString &other) {
    if (other.length_ == 0) return *this;
    // Two narrow strings join as narrow. If either is wide, this string is widened first, and the
    // other's units are appended, with narrow bytes sign-extended.
    if (kind_ != Wide && other.kind_ != Wide) {
        std::vector<char> joined(size_t(length_ + other.length_));
        if (length_) std::memcpy(joined.data(), narrow_.data(), size_t(length_));
        std::memcpy(joined.data() + length_, other.narrow_.data(), size_t(other.length_));
        setNarrow(joined.data(), int32_t(joined.size()));
        return *this;
    }
    widen();
    std::vector<uint16_t> joined(wide_.begin(), wide_.begin() + length_);
    for (int32_t i = 0; i < other.length_; ++i) joined.push_back(other.unitAt(i));
    setWide(joined.data(), int32_t(joined.size()));
    return *this;
}

RtString &RtString::append(const char *text) { return append(RtString(text)); }

RtString &RtString::append(char c) { return append(RtString(c)); }

int32_t RtString::find(const RtString &text, int32_t from) const {
    if (from < 0) from = 0;
    if (from >= length_ || text.length_ == 0 || length_ == 0) return npos;
    // A narrow needle never matches a wide haystack, or the reverse, even when the characters are
    // equal; the const char* overload widens its needle to match.
    if (text.kind_ != kind_) return npos;
    for (int32_t i = from; i + text.length_ <= length_; ++i) {
        int32_t j = 0;
        while (j < text.length_ && unitAt(i + j) == text.unitAt(j)) ++j;
        if (j == text.length_) return i;
    }
    return npos;
}

int32_t RtString::find(const char *text, int32_t from) const {
    if (!text) return npos;
    RtString needle(text);
    if (kind_ == Wide) needle.widen();
    return find(needle, from);
}

int32_t RtString::find(char c, int32_t from) const {
    if (from < 0) from = 0;
    for (int32_t i = from; i < length_; ++i)
        if (unitAt(i) == widenByte(c)) return i;
    return npos;
}

int32_t RtString::findLast(const char *text) const {
    int32_t n = boundedLength(text, 0);
    if (n == 0 || n > length_) return npos;
    for (int32_t i = length_ - n; i >= 0; --i) {
        int32_t j = 0;
        while (j < n && unitAt(i + j) == widenByte(text[j])) ++j;
        if (j == n) return i;
    }
    return npos;
}

int32_t RtString::findLast(char c) const {
    for (int32_t i = length_ - 1; i >= 0; --i)
        if (unitAt(i) == widenByte(c)) return i;
    return npos;
}

RtString RtString::substring(int32_t start, int32_t count) const {
    if (start < 0) start = 0;
    if (start >= length_) return RtString();
    int32_t available = length_ - start;
    // A count of zero or less, or one past the end, takes the rest: substring(3, 10) of hello
    // gives lo.
    int32_t n = (count <= 0 || count > available) ? available : count;
    if (kind_ == Wide) return fromWide(wide_.data() + start, n);
    return fromBytes(narrow_.data() + start, n);
}

RtString RtString::fileName() const {
    // A backslash wins; the last forward slash is used only when there is no backslash, so a\b/c
    // gives b/c.
    int32_t slash = findLast('\\');
    if (slash == npos) slash = findLast('/');
    return slash == npos ? *this : substring(slash + 1);
}

const char *RtString::c_str() const {
    // A wide string's narrow form keeps the low byte of each unit; it is built once into
    // narrowedCache_ and padded like narrow_.
    if (kind_ != Wide) return narrow_.empty() ? kEmptyNarrow : narrow_.data();
    if (narrowedCache_.empty()) {
        narrowedCache_.assign(size_t(std::max(kShortSize, length_ + 1)), 0);
        for (int32_t i = 0; i < length_; ++i) narrowedCache_[size_t(i)] = char(wide_[size_t(i)] & 0xFF);
    }
    return narrowedCache_.data();
}

const uint16_t *RtString::wideText() const {
    if (kind_ == Wide) return wide_.data();
    if (length_ == 0) return kEmptyWide;
    // A narrow string fills wide_ with sign-extended units on the first request; later setters
    // clear it.
    if (wide_.empty()) {
        wide_.resize(size_t(length_) + 1, 0);
        for (int32_t i = 0; i < length_; ++i) wide_[size_t(i)] = widenByte(narrow_[size_t(i)]);
    }
    return wide_.data();
}

bool RtString::operator==(const char *text) const {
    if (!text) return length_ == 0 && narrow_.empty() && wide_.empty();
    if (length_ == 0) return text[0] == 0;
    if (unitAt(0) != widenByte(text[0])) return false;
    // Stops at the text's zero before reading past it, and the final check rejects a longer text.
    for (int32_t i = 0; i < length_; ++i)
        if (text[i] == 0 || unitAt(i) != widenByte(text[i])) return false;
    return text[length_] == 0;
}

bool RtString::operator==(const RtString &other) const {
    if (length_ != other.length_) return false;
    if (length_ == 0) return true;
    // Relies on setNarrow's zero padding: two short narrow strings of equal length are equal
    // exactly when their 32-byte blocks are equal.
    if (kind_ != Wide && other.kind_ != Wide && length_ < kShortSize) {
        // Both short narrow texts are zero-padded to the same block size.
        return std::memcmp(narrow_.data(), other.narrow_.data(), size_t(kShortSize)) == 0;
    }
    // Different cached hashes settle inequality only when both strings have one; otherwise the
    // units are compared one by one through unitAt, whatever the kinds.
    if (cachedHash_ && other.cachedHash_ && cachedHash_ != other.cachedHash_) return false;
    for (int32_t i = 0; i < length_; ++i)
        if (unitAt(i) != other.unitAt(i)) return false;
    return true;
}

}  // namespace tessary
