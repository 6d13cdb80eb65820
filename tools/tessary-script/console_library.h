#pragma once
// What the console offers ordinary C programs beyond the player's library: printf, puts, putchar,
// exit, the standard streams, and answers to #include of the usual C headers.

#include <cstdint>
#include <string>

namespace tessary {

class ScriptEngine;

class ConsoleLibrary {
public:
    explicit ConsoleLibrary(ScriptEngine &engine) : engine_(engine) {}
    ~ConsoleLibrary();
    ConsoleLibrary(const ConsoleLibrary &) = delete;
    ConsoleLibrary &operator=(const ConsoleLibrary &) = delete;

    // Registers the C library and the console's own functions; false when that could not be done.
    bool install();

    // The directory that answers #include of the standard C headers; searched after the user's own.
    const std::string &headerDirectory() const { return headerDir_; }

    // exit() was called: the console stops and leaves with this status.
    bool exitRequested() const { return exitRequested_; }
    int exitStatus() const { return exitStatus_; }

private:
    bool writeHeaders();

    ScriptEngine &engine_;
    std::string headerDir_;
    bool exitRequested_ = false;
    int exitStatus_ = 0;
};

}  // namespace tessary
