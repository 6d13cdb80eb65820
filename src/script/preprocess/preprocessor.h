#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/diagnostics/script_diagnostics.h"
#include "script/preprocess/include_path_list.h"
#include "script/preprocess/line_source.h"
#include "script/preprocess/macro_table.h"

namespace tessary {

class InputSourceStack;
class ConditionalStack;
struct LogicalLine;

// Runs in front of the lexer: reads logical lines from the current input, carries out directives,
// keeps or skips lines by the conditionals, expands macros and hands on every kept line. Lives as
// long as the engine; macros, include paths and the pointer-default stack persist across units.
class ScriptPreprocessor : public LineSource {
public:
    explicit ScriptPreprocessor(ScriptDiagnostics &diagnostics);
    ~ScriptPreprocessor() override;

    // Pushes a compilation unit as an in-memory input. Its lines come out of nextLine(), followed
    // by a last line holding only kEndOfInputMarker; after that the previous input resumes.
    void pushUnit(std::string_view text, std::string_view name = "STRING");
    // Drops whatever is left of the current unit (its input and the files it included).
    void discardUnit();

    // The next kept line: macro-expanded, or passed on as it is when it is a command line.
    // Directives and skipped lines are consumed here. False when no unit is being read.
    bool nextLine(SourceLine &out) override;

    // A host definition: "NAME=value" is defined as "NAME value", "NAME" alone as "NAME 1".
    // False (after reporting) when the definition is refused.
    bool defineHostMacro(std::string_view text);

    MacroTable &macros() { return macros_; }
    const MacroTable &macros() const { return macros_; }
    IncludePathList &includePaths() { return includePaths_; }

    // The default for pointer levels written without safe/unsafe, as left by the pragmas so far.
    bool pointersSafeByDefault() const;

    // Name and line number of the input being read ("::script::" outside any unit).
    const std::string &currentInputName() const;
    int currentLine() const;

    // Verbose tracing of include searches ("looking for %s:%d\n"); off unless a sink is given.
    void setTrace(std::function<void(std::string_view)> trace) { trace_ = std::move(trace); }

private:
    friend class PreprocessorDirectives;

    struct UnitState {
        std::size_t depth;  // stack depth of the unit's own input
        std::unique_ptr<ConditionalStack> conditionals;
    };

    bool processLine(const LogicalLine &line, SourceLine &out);
    void finishUnit(SourceLine &out);
    // Expands a kept line or a directive operand; false after an error that stopped the expansion.
    bool expandText(std::string_view text, bool fromLineOfInput, std::string &out);
    bool fetchContinuationLine(std::string &more);
    void reportError(std::string_view message);
    ConditionalStack &conditionals();

    ScriptDiagnostics &diagnostics_;
    MacroTable macros_;
    IncludePathList includePaths_;
    std::unique_ptr<InputSourceStack> inputs_;
    std::vector<UnitState> units_;
    std::vector<bool> pointerDefaults_;  // pushed entries, true for safe
    std::function<void(std::string_view)> trace_;
    int currentLine_ = 1;
};

}  // namespace tessary
