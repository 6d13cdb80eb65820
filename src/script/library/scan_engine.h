#pragma once
// The script library's own scanf-style scanner over an abstract input and abstract destinations.

#include "script/vm/script_value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessary {

// Characters to scan: get() returns -1 at the end; at most one character is ever pushed back.
class ScanInput {
public:
    virtual ~ScanInput() = default;
    virtual int get() = 0;
    virtual void unget(int c) = 0;
};

class StringScanInput : public ScanInput {
public:
    explicit StringScanInput(std::string_view text) : text_(text) {}
    int get() override { return position_ < text_.size() ? (unsigned char)text_[position_++] : -1; }
    void unget(int c) override {
        if (c >= 0 && position_ > 0) --position_;
    }
    size_t position() const { return position_; }

private:
    std::string_view text_;
    size_t position_ = 0;
};

// Where converted items go: the pointer arguments in order, and stores through them. A store returns
// false when the destination refused it (it then wrote nothing outside its bounds); scanning stops.
class ScanTargets {
public:
    virtual ~ScanTargets() = default;
    virtual SafePointer nextPointer() = 0;
    virtual bool storeInteger(const SafePointer &p, uint32_t value, int bytes) = 0;
    virtual bool storeFloating(const SafePointer &p, double value, bool asDouble) = 0;
    // Stores the characters, then a terminator when `terminate` is set.
    virtual bool storeText(const SafePointer &p, std::string_view text, bool terminate) = 0;
};

// Scans `input` by `format`; returns the number of items assigned, or -1 when the input ended before
// the first conversion.
int scanText(std::string_view format, ScanInput &input, ScanTargets &targets);

}  // namespace tessary
