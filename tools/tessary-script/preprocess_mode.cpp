/*
 * Runs the preprocessor alone over each command-line unit and writes its output lines to `out`,
 * with diagnostics going to `err` as they arrive. One preprocessor and one diagnostics object
 * serve every unit in order, so the include paths added once apply to all of them.
 */
#include "preprocess_mode.h"

#include "script/diagnostics/error_sink.h"
#include "script/diagnostics/script_diagnostics.h"
#include "script/preprocess/preprocessor.h"

namespace tessary {
namespace {

class StreamErrorSink : public ErrorSink {
public:
    explicit StreamErrorSink(std::ostream &stream) : stream_(stream) {}
    void receive(std::string_view text) override { stream_ << text << std::flush; }

private:
    std::ostream &stream_;
};

}  // namespace

std::string unitText(const ScriptUnitSource &unit) {
    // A file unit becomes a one-line include: a value of a.c gives #include "a.c" and a newline.
    if (!unit.isFile) return unit.value;
    return "#include \"" + unit.value + "\"\n";
}

int runPreprocessOnly(const ScriptToolOptions &options, std::ostream &out, std::ostream &err) {
    StreamErrorSink sink(err);
    ScriptDiagnostics diagnostics(&sink);
    ScriptPreprocessor preprocessor(diagnostics);
    if (options.verbose) preprocessor.setTrace([&err](std::string_view text) { err << text; });
    for (const std::string &dir : options.includeDirs) preprocessor.includePaths().add(dir);

    bool failed = false;
    for (const ScriptUnitSource &unit : options.units) {
        preprocessor.pushUnit(unitText(unit));
        SourceLine line;
        while (preprocessor.nextLine(line)) {
            // A line holding only the end-of-input marker ends the unit and is not printed.
            if (line.text.size() == 1 && line.text[0] == kEndOfInputMarker) break;
            out << line.text << '\n';
        }
        out.flush();
        // The failure result is checked after each unit and kept once set.
        failed = failed || diagnostics.unitFailed();
    }
    return failed ? 1 : 0;
}

}  // namespace tessary
