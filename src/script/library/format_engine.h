#pragma once
// The script library's own printf-style formatter. It reads its arguments from an abstract source (the
// builtin's argument cells in the engine, a table in tests) and writes to a sink that may refuse to grow.

#include "script/vm/script_value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessary {

// The arguments of one formatting call, taken in order.
class FormatArguments {
public:
    virtual ~FormatArguments() = default;
    // The next argument read as a 32-bit integer (signed or unsigned conversions, `*` widths, `%c`).
    virtual int32_t nextInt() = 0;
    virtual double nextDouble() = 0;
    virtual SafePointer nextPointer() = 0;
    // The zero-terminated text at `p`, read no further than its bounds and at most `maxLength` bytes.
    virtual std::string textAt(const SafePointer &p, size_t maxLength) = 0;
    // `%n`: stores `count` through `p` as an integer of `bytes` bytes (1, 2 or 4).
    virtual void storeCount(const SafePointer &p, int32_t count, int bytes) = 0;
};

// Where formatted text goes.
class FormatSink {
public:
    virtual ~FormatSink() = default;
    virtual void write(const char *text, size_t length) = 0;
    // `count` copies of `c`; sinks that drop text past their end override this to skip the work.
    virtual void fill(char c, size_t count);
};

// Keeps the text in memory, dropping whatever would pass `limit` bytes.
class StringSink : public FormatSink {
public:
    explicit StringSink(size_t limit = size_t(1) << 24) : limit_(limit) {}
    void write(const char *text, size_t length) override;
    void fill(char c, size_t count) override;
    const std::string &text() const { return text_; }
    bool truncated() const { return truncated_; }

private:
    std::string text_;
    size_t limit_;
    bool truncated_ = false;
};

// Writes into a fixed buffer of `capacity` bytes and never past it; the rest is only counted.
class BufferSink : public FormatSink {
public:
    BufferSink(unsigned char *buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}
    void write(const char *text, size_t length) override;
    void fill(char c, size_t count) override;
    size_t stored() const { return stored_; }
    bool overflowed() const { return overflowed_; }

private:
    unsigned char *buffer_;
    size_t capacity_;
    size_t stored_ = 0;
    bool overflowed_ = false;
};

// Formats `format` into `sink` and returns the number of characters produced (what `%n` and the
// result of the script's printf functions count), whether or not the sink kept them all.
int64_t formatText(std::string_view format, FormatArguments &arguments, FormatSink &sink);

}  // namespace tessary
