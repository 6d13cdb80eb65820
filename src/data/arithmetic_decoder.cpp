// The adaptive binary arithmetic decoder of the oldest game formats: 62-bit registers, 255 bit
// contexts chosen by the bits already produced, and an input transform without a stored length.

#include <cstdint>

#include "data/arithmetic_model.h"
#include "data/decompress.h"

namespace tessary {

namespace {

using namespace arithmetic;

// Zero bits the decoder may shift in after the end marker: the encoder's final window is 62 bits
// wide, so a complete stream never needs more. Asking for more means the block claims more output
// than its input encodes.
constexpr uint32_t kMaxPaddingBits = 128;

// Code bits: each source byte plus one plus the carry of the byte before, least significant bit
// first. The last set bit of the last byte marks the end of the input; zero bits follow it. A
// source that runs out without its end marker, or a reader asked for more padding than any stream
// needs, is overrun.
class CodeBitReader {
public:
    enum Bit { Zero, One, End };

    CodeBitReader(const uint8_t *source, uint32_t size) : source_(source), size_(size) { lookAhead_ = fetch(); }

    bool overrun() const { return overrun_; }

    Bit read() {
        if (!hasSource_) {
            if (++paddingBits_ > kMaxPaddingBits) overrun_ = true;
            return Zero;
        }
        mask_ <<= 1;
        if (mask_ == 0x100) {
            if (lookAhead_ == -1) {
                hasSource_ = false;
                overrun_ = true;
                return Zero;
            }
            mask_ = 1;
            current_ = lookAhead_;
            lookAhead_ = fetch();
            current_ += carry_ + 1;
            if (current_ > 255) {
                current_ &= 0xFF;
                carry_ = 1;
            } else {
                carry_ = 0;
            }
            if (lookAhead_ == -1 && carry_ == 1) {
                lookAhead_ = 0;
                carry_ = 0;
            }
        }
        if ((current_ & int(mask_)) == 0) return Zero;
        current_ &= ~int(mask_);
        if (lookAhead_ == -1 && current_ == 0) {
            hasSource_ = false;
            return End;
        }
        return One;
    }

private:
    int fetch() { return next_ < size_ ? source_[next_++] : -1; }

    const uint8_t *source_;
    uint32_t size_;
    uint32_t next_ = 0;
    bool hasSource_ = true;
    bool overrun_ = false;
    uint32_t paddingBits_ = 0;
    unsigned mask_ = 0x80;
    int current_ = 0;
    int carry_ = 0;
    int lookAhead_ = -1;
};

// Output bits, most significant first. A and B remember a trailing 0x00 byte followed by 0x80,
// which decides whether a final lone 0x80 is written.
class OutputBits {
public:
    OutputBits(uint8_t *destination, uint32_t rawSize) : destination_(destination), rawSize_(rawSize) {}

    // True when this bit filled the destination.
    bool put(int bit) {
        mask_ >>= 1;
        if (mask_ == 0) mask_ = 0x80;
        if (bit) byte_ |= mask_;
        if (mask_ != 1) return false;
        if (byte_ == 0)
            zeroSeen_ = true;
        else if (byte_ != 0x80)
            zeroSeen_ = markerSeen_ = false;
        else if (zeroSeen_)
            markerSeen_ = true;
        bool full = append(uint8_t(byte_));
        byte_ = 0;
        return full;
    }

    void finish() {
        put(1);
        if (mask_ == 1) return;
        if (byte_ != 0x80 || (!zeroSeen_ && !markerSeen_)) append(uint8_t(byte_));
    }

    uint32_t count() const { return count_; }

private:
    bool append(uint8_t value) {
        if (count_ >= rawSize_) return false;
        destination_[count_++] = value;
        return count_ == rawSize_;
    }

    uint8_t *destination_;
    uint32_t rawSize_;
    uint32_t count_ = 0;
    unsigned mask_ = 0;
    unsigned byte_ = 0;
    bool zeroSeen_ = false;
    bool markerSeen_ = false;
};

class LegacyDecoder {
public:
    LegacyDecoder(const uint8_t *source, uint32_t sourceSize, uint8_t *destination, uint32_t rawSize)
        : input_(source, sourceSize), output_(destination, rawSize) {}

    // An overrun input stops the decoding short of the raw size, so the block fails.
    uint32_t run() {
        for (int i = 0; i < 62; ++i) value_ = 2 * value_ + nextBit();
        if (input_.overrun()) return output_.count();
        if (!(ended_ && value_ == kHalf)) decodeAll();
        if (input_.overrun()) return output_.count();
        output_.finish();
        return output_.count();
    }

private:
    int nextBit() {
        switch (input_.read()) {
        case CodeBitReader::Zero: return 0;
        case CodeBitReader::One: return 1;
        case CodeBitReader::End: ended_ = true; return 1;
        }
        return 0;
    }

    void decodeAll() {
        int inversion = 0;
        if (value_ < kHalf) {
            inversion = 1;
            value_ += kHalf;
        }
        high_ = kTop;
        low_ = kHalf - 1;
        BitContexts model;
        int context = kFirstContext;
        int bit = 1;
        for (;;) {
            if (input_.overrun()) break;
            if (ended_ && straddleClear_ && ((value_ == 0 && zero_ == 1) || value_ == kHalf)) break;
            if (output_.put(bit ^ inversion)) break;
            bit = decodeBit(model.threshold(low_, high_, context));
            model.count(bit, context);
            context = nextContext(context, bit ^ inversion);
        }
    }

    int decodeBit(uint64_t threshold) {
        int bit;
        if (value_ >= threshold) {
            bit = 1;
            low_ = threshold;
        } else {
            bit = 0;
            high_ = threshold - 1;
        }
        straddleClear_ = !(low_ < kHalf && kHalf <= high_);
        bool shifted = false;
        for (;;) {
            if (high_ >= kHalf) {
                if (low_ >= kHalf) {
                    value_ -= kHalf, low_ -= kHalf, high_ -= kHalf;
                    zero_ = 0;
                } else if (low_ >= kQuarter && high_ < kThreeQuarters) {
                    value_ -= kQuarter, low_ -= kQuarter, high_ -= kQuarter;
                    zero_ = 0;
                } else {
                    break;
                }
            }
            low_ = 2 * low_;
            high_ = 2 * high_ + 1;
            value_ = 2 * value_ + uint64_t(nextBit());
            shifted = true;
        }
        if (straddleClear_)
            zero_ = low_ != 0 ? 0 : zero_ == 0 ? 1 : 2;
        else if (shifted)
            zero_ = 0;
        return bit;
    }

    CodeBitReader input_;
    OutputBits output_;
    uint64_t value_ = 0;
    uint64_t high_ = 0;
    uint64_t low_ = 0;
    bool ended_ = false;
    bool straddleClear_ = true;
    int zero_ = 1;
};

}  // namespace

uint32_t legacyArithmeticDecode(const uint8_t *source, uint32_t sourceSize, uint8_t *destination, uint32_t rawSize) {
    if (rawSize == 0 || !destination) return 0;
    LegacyDecoder decoder(source, source ? sourceSize : 0, destination, rawSize);
    return decoder.run();
}

}  // namespace tessary
