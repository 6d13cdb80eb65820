#include "run_mode.h"

#include "console_library.h"
#include "script/diagnostics/error_sink.h"
#include "script/script_engine.h"

#include <iostream>

namespace tessary {
namespace {

class StreamSink : public ErrorSink {
public:
    explicit StreamSink(std::ostream &stream) : stream_(stream) {}
    void receive(std::string_view text) override {
        // Script output through stdio and diagnostics must interleave as they happened.
        std::fflush(stdout);
        stream_ << text << std::flush;
    }

private:
    std::ostream &stream_;
};

// A path as the :-I switch reads it: blanks and backslashes are taken literally after a backslash.
std::string escapedPath(const std::string &path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '\t' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

int runUnits(const ScriptToolOptions &options, std::ostream &out, std::ostream &err) {
    (void)out;
    StreamSink sink(err);
    ScriptEngine engine(&sink);
    if (options.verbose) engine.setIncludeTrace(true);
    ConsoleLibrary console(engine);
    if (!console.install()) {
        err << "tessary-script: the console library could not be set up\n";
        return 2;
    }
    for (const std::string &dir : options.includeDirs) engine.compile(":-I " + escapedPath(dir));
    engine.compile(":-I " + escapedPath(console.headerDirectory()));
    engine.setRunFlag(true);
    bool failed = false;
    for (const ScriptUnitSource &unit : options.units) {
        if (!engine.compile(unitText(unit))) failed = true;
        if (console.exitRequested()) break;
    }
    int status = failed ? 1 : 0;
    if (!console.exitRequested() && engine.functionBody("main")) {
        int32_t result = 0;
        // A run that ended early (bounds, link error) has no result to give.
        status = engine.callFunction("main", &result) ? result : 1;
    }
    if (console.exitRequested()) status = console.exitStatus();
    std::fflush(stdout);
    return status;
}

}  // namespace tessary
