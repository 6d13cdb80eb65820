/*
 * Reads and writes little-endian integers and doubles over SDL streams, and implements the
 * stored-string format. A stored string is a 16-bit length, an optional kind byte and 8- or 16-bit
 * characters hidden by an exclusive-or chain. How strings are read depends on the process-wide
 * StoredStringState, which the loaders set before reading. The writer always emits the kind-byte
 * layout, scrambled. MemoryWriteStream plugs four static callbacks into an SDL_RWops, which reach
 * the object through its hidden data pointer.
 */
#include "data/stream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace tessary {

namespace {
// The start of the scramble chain, the same for 8-bit and 16-bit characters.
constexpr uint16_t kScrambleStart = 0x00A7;
}  // namespace

uint8_t readU8(SDL_RWops *stream) {
    uint8_t value = 0;
    SDL_RWread(stream, &value, 1, 1);
    return value;
}

// The buffer starts zeroed, so a short read yields zero for the missing bytes rather than garbage.
uint16_t readU16(SDL_RWops *stream) {
    uint8_t b[2] = {};
    SDL_RWread(stream, b, 1, 2);
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t readU32(SDL_RWops *stream) {
    uint8_t b[4] = {};
    SDL_RWread(stream, b, 1, 4);
    return u32At(b);
}

// The low 32-bit word comes first, matching writeF64.
double readF64(SDL_RWops *stream) {
    uint64_t low = readU32(stream);
    uint64_t high = readU32(stream);
    return std::bit_cast<double>(low | (high << 32));
}

size_t readBytes(SDL_RWops *stream, void *out, size_t count) {
    // An empty vector's data() may be null, and memset must not be handed a null pointer.
    if (count == 0) return 0;
    std::memset(out, 0, count);
    size_t done = 0;
    auto *bytes = static_cast<uint8_t *>(out);
    while (done < count) {
        // SDL_RWread takes an int count, so large reads go in chunks of at most 1 << 30 bytes.
        int chunk = int(std::min<size_t>(count - done, 1 << 30));
        int got = SDL_RWread(stream, bytes + done, 1, chunk);
        // Stops at end of stream or error; the bytes not read stay zero from the memset.
        if (got <= 0) break;
        done += size_t(got);
    }
    return done;
}

void writeU8(SDL_RWops *stream, uint8_t value) { SDL_RWwrite(stream, &value, 1, 1); }

void writeU16(SDL_RWops *stream, uint16_t value) {
    uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
    SDL_RWwrite(stream, b, 1, 2);
}

void writeU32(SDL_RWops *stream, uint32_t value) {
    uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    SDL_RWwrite(stream, b, 1, 4);
}

void writeF64(SDL_RWops *stream, double value) {
    uint64_t bits = std::bit_cast<uint64_t>(value);
    writeU32(stream, uint32_t(bits));
    writeU32(stream, uint32_t(bits >> 32));
}

StoredStringState &storedStringState() {
    static StoredStringState state;
    return state;
}

void setNameMode(bool lengthPrefixed) { storedStringState().lengthPrefixed = lengthPrefixed; }

// Each byte is XORed with the previous scrambled byte, the first with the chain start S: plain
// bytes 1, 2 become S^1, then S^1^2 = S^3.
void scrambleBytes(uint8_t *chars, size_t count) {
    uint8_t prev = uint8_t(kScrambleStart);
    for (size_t i = 0; i < count; ++i) prev = chars[i] ^= prev;
}

void unscrambleBytes(uint8_t *chars, size_t count) {
    if (count == 0) return;
    // Runs backwards so chars[i - 1] is still scrambled when chars[i] is restored: (S^3)^(S^1)
    // gives 2, then (S^1)^S gives 1.
    for (size_t i = count - 1; i > 0; --i) chars[i] ^= chars[i - 1];
    chars[0] ^= uint8_t(kScrambleStart);
}

void scrambleUnits(uint16_t *chars, size_t count) {
    uint16_t prev = kScrambleStart;
    for (size_t i = 0; i < count; ++i) prev = chars[i] ^= prev;
}

void unscrambleUnits(uint16_t *chars, size_t count) {
    if (count == 0) return;
    for (size_t i = count - 1; i > 0; --i) chars[i] ^= chars[i - 1];
    chars[0] ^= kScrambleStart;
}

namespace {

enum class StoredLayout { KindByte, NarrowOnly, WideOnly };

// A game version of at least 28 or an archive index of at least 4 means a kind byte per string.
// Below 26 and below 3 means narrow only. Everything else is wide: game version 27 with archive 0,
// or archive 3 with game version 0, reads wide.
StoredLayout storedLayout(const StoredStringState &state) {
    if (state.gameFormatVersion >= 28 || state.archiveFormatIndex >= 4) return StoredLayout::KindByte;
    if (state.gameFormatVersion < 26 && state.archiveFormatIndex < 3) return StoredLayout::NarrowOnly;
    return StoredLayout::WideOnly;
}

// A short read leaves the missing characters zero. Zeros past the first unscramble to zeros, so
// the loops stop there: a damaged length may promise far more characters than the stream holds.
RtString readNarrowChars(SDL_RWops *stream, uint16_t length, bool scrambled) {
    // The caller has already rejected length 0, so chars[n - 1] below is in range.
    std::vector<uint8_t> chars(length);
    size_t got = readBytes(stream, chars.data(), length);
    size_t n = length;
    // A trailing stored zero is the terminator the writer adds, and it is dropped before
    // unscrambling.
    if (chars[n - 1] == 0) --n;
    if (scrambled) unscrambleBytes(chars.data(), std::min(n, got + 1));
    return RtString::fromBytes(reinterpret_cast<const char *>(chars.data()), int32_t(n));
}

RtString readWideChars(SDL_RWops *stream, uint16_t length, bool scrambled) {
    // One read for the whole name: a long name cut short by the end of the file costs one call.
    std::vector<uint8_t> bytes(size_t(length) * 2);
    // An odd byte count rounds up, so the half unit is kept with a zero high byte: 5 bytes read
    // gives 3 units.
    size_t got = (readBytes(stream, bytes.data(), bytes.size()) + 1) / 2;
    std::vector<uint16_t> chars(length);
    for (size_t i = 0; i < got; ++i) chars[i] = uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    size_t n = length;
    if (chars[n - 1] == 0) --n;
    if (scrambled) unscrambleUnits(chars.data(), std::min(n, got + 1));
    return RtString::fromWide(chars.data(), int32_t(n));
}

}  // namespace

RtString readStoredString(SDL_RWops *stream) {
    const StoredStringState &state = storedStringState();
    uint16_t length = readU16(stream);
    // An empty string has no kind byte and no characters after its length.
    if (length == 0) return RtString();
    bool wide = false;
    switch (storedLayout(state)) {
    case StoredLayout::KindByte: wide = readU8(stream) != 0; break;
    case StoredLayout::NarrowOnly: wide = false; break;
    case StoredLayout::WideOnly: wide = true; break;
    }
    // Whether characters are unscrambled follows `state.scrambled`; the choice of width follows
    // the layout above.
    return wide ? readWideChars(stream, length, state.scrambled) : readNarrowChars(stream, length, state.scrambled);
}

void writeStoredString(SDL_RWops *stream, const RtString &text) {
    // One unit is kept free for a terminator: a scrambled name can end in 0, which the reader
    // would take for a stored terminator and drop.
    int32_t length = std::min<int32_t>(text.length(), 0xFFFE);
    if (length == 0) {
        writeU16(stream, 0);
        return;
    }
    // Writes the kind byte (1 wide, 0 narrow) and scrambles whatever the StoredStringState says.
    // The written length counts the extra terminator when one is added.
    if (text.isWide()) {
        std::vector<uint16_t> chars(text.wideText(), text.wideText() + length);
        scrambleUnits(chars.data(), chars.size());
        if (chars.back() == 0) chars.push_back(0);
        writeU16(stream, uint16_t(chars.size()));
        writeU8(stream, 1);
        // Wide units are written one at a time, each little-endian through writeU16.
        for (uint16_t c : chars) writeU16(stream, c);
    } else {
        std::vector<uint8_t> chars(text.c_str(), text.c_str() + length);
        scrambleBytes(chars.data(), chars.size());
        if (chars.back() == 0) chars.push_back(0);
        writeU16(stream, uint16_t(chars.size()));
        writeU8(stream, 0);
        SDL_RWwrite(stream, chars.data(), 1, int(chars.size()));
    }
}

RtString readName(SDL_RWops *stream) {
    // Without length prefixes a name is raw bytes up to a zero byte or the end of the stream, and
    // it is not unscrambled.
    if (storedStringState().lengthPrefixed) return readStoredString(stream);
    std::string bytes;
    for (;;) {
        uint8_t c = 0;
        if (SDL_RWread(stream, &c, 1, 1) != 1 || c == 0) break;
        bytes.push_back(char(c));
    }
    return RtString(std::string_view(bytes));
}

// SDL calls back through plain functions; the stream object rides in the hidden data pointer.
struct MemoryWriteStreamOps {
    static MemoryWriteStream *self(SDL_RWops *rw) { return static_cast<MemoryWriteStream *>(rw->hidden.unknown.data1); }

    // Targets below zero clamp to 0. A position past the end is allowed, and a later write fills
    // the gap with zeros through resize.
    static int seek(SDL_RWops *rw, int offset, int whence) {
        MemoryWriteStream *s = self(rw);
        int64_t base = whence == RW_SEEK_SET   ? 0
                       : whence == RW_SEEK_CUR ? int64_t(s->position_)
                                               : int64_t(s->bytes_.size());
        int64_t target = std::max<int64_t>(0, base + offset);
        s->position_ = size_t(target);
        return int(target);
    }
    static int read(SDL_RWops *rw, void *ptr, int size, int maxnum) {
        MemoryWriteStream *s = self(rw);
        if (size <= 0 || maxnum <= 0 || s->position_ >= s->bytes_.size()) return 0;
        // Only whole items of `size` bytes are copied, and the return counts items, as SDL
        // expects.
        size_t available = (s->bytes_.size() - s->position_) / size_t(size);
        size_t count = std::min<size_t>(available, size_t(maxnum));
        std::memcpy(ptr, s->bytes_.data() + s->position_, count * size_t(size));
        s->position_ += count * size_t(size);
        return int(count);
    }
    static int write(SDL_RWops *rw, const void *ptr, int size, int num) {
        MemoryWriteStream *s = self(rw);
        if (size <= 0 || num <= 0) return 0;
        size_t n = size_t(size) * size_t(num);
        // Writing at or past the end grows the buffer; a write inside it overwrites in place.
        if (s->position_ + n > s->bytes_.size()) s->bytes_.resize(s->position_ + n);
        std::memcpy(s->bytes_.data() + s->position_, ptr, n);
        s->position_ += n;
        return num;
    }
    static int close(SDL_RWops *) { return 0; }
};

// The RWops stores `this`, so the object must stay at one address; copying is deleted and no move
// is declared.
MemoryWriteStream::MemoryWriteStream() : rw_(SDL_AllocRW()) {
    rw_->seek = MemoryWriteStreamOps::seek;
    rw_->read = MemoryWriteStreamOps::read;
    rw_->write = MemoryWriteStreamOps::write;
    rw_->close = MemoryWriteStreamOps::close;
    rw_->hidden.unknown.data1 = this;
}

// Frees only the SDL struct without calling close; the bytes belong to the object.
MemoryWriteStream::~MemoryWriteStream() { SDL_FreeRW(rw_); }

// Hands the buffer over, leaving the stream empty at position 0 and still usable.
std::vector<uint8_t> MemoryWriteStream::take() {
    position_ = 0;
    return std::exchange(bytes_, {});
}

}  // namespace tessary
