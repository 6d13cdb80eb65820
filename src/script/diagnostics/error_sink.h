#pragma once

#include <string>
#include <string_view>

namespace tessary {

// The host's receiver of every diagnostic text the script engine produces: compile errors and
// warnings already formatted with their "Error: line N: " / "Warning: line N: " prefix, and run-time
// messages without one. A text is delivered exactly as it is to be shown (newline included).
class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    virtual void receive(std::string_view text) = 0;
};

// Appends every text it receives; what hosts and tests use to look at the diagnostics of a unit.
class StringErrorSink : public ErrorSink {
public:
    void receive(std::string_view text) override { text_.append(text); }
    const std::string &text() const { return text_; }
    void clear() { text_.clear(); }

private:
    std::string text_;
};

}  // namespace tessary
