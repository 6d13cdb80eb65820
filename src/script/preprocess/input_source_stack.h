#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// One input of the preprocessor: an in-memory text or an open file, read a byte at a time, with
// its name and the number of the line being read.
class InputSource {
public:
    static std::unique_ptr<InputSource> fromText(std::string_view text, std::string name);
    // Null when the file cannot be opened.
    static std::unique_ptr<InputSource> openFile(const std::string &path);
    ~InputSource();
    InputSource(const InputSource &) = delete;
    InputSource &operator=(const InputSource &) = delete;

    // The next byte (0 to 255), or -1 at the end. A newline advances the line number.
    int get() {
        const int c = peek();
        if (c < 0) return c;
        ++pos_;
        if (c == '\n') {
            ++line_;
            lastNewline_ = true;
        } else if (c != '\r') {
            lastNewline_ = false;
        }
        return c;
    }
    int peek() {
        if (pos_ >= buffer_.size() && !refill()) return -1;
        return static_cast<unsigned char>(buffer_[pos_]);
    }

    const std::string &name() const { return name_; }
    bool isFile() const { return file_ != nullptr; }
    // The line the next byte belongs to.
    int line() const { return line_; }
    // The last line that held any byte: where "end of input" diagnostics point.
    int lastLine() const { return lastNewline_ && line_ > 1 ? line_ - 1 : line_; }

private:
    InputSource(std::string name, std::FILE *file, std::string text);
    bool refill();

    std::string name_;
    std::FILE *file_ = nullptr;
    std::string buffer_;  // the whole text, or the current block of a file
    std::size_t pos_ = 0;
    int line_ = 1;
    bool lastNewline_ = false;
};

// The inputs being read: the engine's own first input at the bottom, then each unit and the files
// it includes. Reading always happens at the top.
class InputSourceStack {
public:
    void push(std::unique_ptr<InputSource> input) { inputs_.push_back(std::move(input)); }
    void pop() {
        if (!inputs_.empty()) inputs_.pop_back();
    }
    InputSource &top() { return *inputs_.back(); }
    const InputSource &top() const { return *inputs_.back(); }
    std::size_t depth() const { return inputs_.size(); }
    bool empty() const { return inputs_.empty(); }

private:
    std::vector<std::unique_ptr<InputSource>> inputs_;
};

}  // namespace tessary
