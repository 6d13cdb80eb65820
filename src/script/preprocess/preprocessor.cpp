/*
 * Drives preprocessing of script units. Each unit is pushed on the input stack with its own
 * conditional stack, and nextLine reads logical lines from the top input until it produces one
 * output line. Inactive lines are dropped, directives go to PreprocessorDirectives, ':' command
 * lines pass through unchanged, and other lines are macro-expanded. At the end of a unit,
 * finishUnit reports an open conditional and emits a single end-of-input line.
 */
#include "script/preprocess/preprocessor.h"

#include "script/preprocess/conditional_stack.h"
#include "script/preprocess/input_source_stack.h"
#include "script/preprocess/logical_line_reader.h"
#include "script/preprocess/macro_definition.h"
#include "script/preprocess/macro_expander.h"
#include "script/preprocess/preprocessor_directives.h"
#include "script/preprocess/text_scan.h"

namespace tessary {

ScriptPreprocessor::ScriptPreprocessor(ScriptDiagnostics &diagnostics)
    : diagnostics_(diagnostics), inputs_(std::make_unique<InputSourceStack>()) {
    // An empty text input is pushed before any unit. The four dynamic macros are entered with no
    // body and no parameters, and __STDC__ is defined through the same path as host definitions.
    inputs_->push(InputSource::fromText({}, "::script::"));
    const std::pair<const char *, MacroKind> dynamic[] = {{"__FILE__", MacroKind::File},
                                                          {"__LINE__", MacroKind::Line},
                                                          {"__DATE__", MacroKind::Date},
                                                          {"__TIME__", MacroKind::Time}};
    for (const auto &[name, kind] : dynamic) {
        MacroEntry entry;
        entry.name = name;
        entry.kind = kind;
        entry.definingFile = "::script::";
        macros_.define(std::move(entry));
    }
    defineHostMacro("__STDC__=1");
}

ScriptPreprocessor::~ScriptPreprocessor() = default;

void ScriptPreprocessor::pushUnit(std::string_view text, std::string_view name) {
    inputs_->push(InputSource::fromText(text, std::string(name)));
    // The unit records the input depth it starts at, so included inputs above it can be told apart
    // from the unit's own input.
    units_.push_back({inputs_->depth(), std::make_unique<ConditionalStack>()});
    diagnostics_.beginUnit();
}

void ScriptPreprocessor::discardUnit() {
    if (units_.empty()) return;
    while (inputs_->depth() >= units_.back().depth) inputs_->pop();
    units_.pop_back();
}

ConditionalStack &ScriptPreprocessor::conditionals() { return *units_.back().conditionals; }

const std::string &ScriptPreprocessor::currentInputName() const { return inputs_->top().name(); }

int ScriptPreprocessor::currentLine() const { return currentLine_; }

// True when no pointer default has been pushed; otherwise the most recent one.
bool ScriptPreprocessor::pointersSafeByDefault() const { return pointerDefaults_.empty() || pointerDefaults_.back(); }

void ScriptPreprocessor::reportError(std::string_view message) {
    diagnostics_.preprocessorError(currentLine_, message);
}

// An ended included input is popped and reading continues in its includer. An ended unit input
// yields the end-of-unit line. Lines consumed by directives or skipped produce nothing and the
// loop goes on. The result is false only when no unit is open.
bool ScriptPreprocessor::nextLine(SourceLine &out) {
    LogicalLine line;
    while (!units_.empty()) {
        InputSource &input = inputs_->top();
        if (!readLogicalLine(input, line)) {
            if (inputs_->depth() > units_.back().depth) {
                inputs_->pop();  // an included file ended: back to its includer
                continue;
            }
            finishUnit(out);
            return true;
        }
        currentLine_ = line.firstLine;
        if (processLine(line, out)) {
            // A logical line cut off by the end of the input is still returned, then reported at
            // the input's last line.
            if (line.endedInContinuation) {
                currentLine_ = input.lastLine();
                reportError("Unexpected end of file");
            }
            return true;
        }
        if (line.endedInContinuation) {
            currentLine_ = input.lastLine();
            reportError("Unexpected end of file");
        }
    }
    return false;
}

bool ScriptPreprocessor::processLine(const LogicalLine &line, SourceLine &out) {
    const bool active = conditionals().active();
    const std::size_t first = text_scan::skipBlanks(line.text, 0);
    const bool directive = first < line.text.size() && line.text[first] == '#';
    // In an inactive region only directives are processed, and they receive active as false.
    if (!active && !directive) return false;  // skipped: an open quote is closed silently
    if (active && line.openQuote != 0) {
        reportError(line.openQuote == '"' ? "unbalanced \"" : "unbalanced '");
    }
    if (directive) {
        PreprocessorDirectives(*this).run(std::string_view(line.text).substr(first + 1), active);
        return false;
    }
    out.line = line.firstLine;
    out.endOfUnit = false;
    out.text.clear();
    // Only a ':' in the first column makes a command; blanks before it do not.
    out.command = !line.text.empty() && line.text[0] == ':';
    if (out.command) {
        out.text = line.text;  // a host command is passed on exactly as written
        return true;
    }
    // After a fatal expansion error the line is emitted empty rather than half-expanded.
    if (!expandText(line.text, true, out.text)) out.text.clear();
    return true;
}

bool ScriptPreprocessor::fetchContinuationLine(std::string &more) {
    LogicalLine line;
    if (!readLogicalLine(inputs_->top(), line)) return false;
    more = std::move(line.text);
    return true;
}

bool ScriptPreprocessor::expandText(std::string_view text, bool fromLineOfInput, std::string &out) {
    MacroExpansionContext context;
    if (fromLineOfInput) {
        // Only text read from a file may pull in more lines for an open argument list, and an
        // in-memory unit refuses. Text not from a line of input keeps the default MissingParen.
        if (inputs_->top().isFile()) {
            context.continuation = ArgumentContinuation::FetchLines;
            context.moreText = [this](std::string &more) { return fetchContinuationLine(more); };
        } else {
            context.continuation = ArgumentContinuation::Refuse;
        }
    }
    context.error = [this](std::string_view message) { reportError(message); };
    context.fileName = currentInputName();
    context.line = currentLine_;
    return MacroExpander(macros_).expand(text, context, out);
}

void ScriptPreprocessor::finishUnit(SourceLine &out) {
    InputSource &input = inputs_->top();
    const int last = input.lastLine();
    if (!conditionals().empty()) {
        currentLine_ = last;
        reportError("unterminated `#if' conditional");
    }
    inputs_->pop();
    units_.pop_back();
    // The end-of-unit line holds only kEndOfInputMarker and carries the unit's last line number.
    out.text.assign(1, kEndOfInputMarker);
    out.line = last;
    out.command = false;
    out.endOfUnit = true;
    currentLine_ = inputs_->top().line();
}

// Turns NAME=VALUE into NAME VALUE and a bare NAME into NAME 1, as a #define body; __STDC__=1
// becomes __STDC__ 1. Only the first '=' is replaced.
bool ScriptPreprocessor::defineHostMacro(std::string_view text) {
    if (units_.empty()) diagnostics_.clearErrorLine();  // each host definition is a text of its own
    std::string definition(text);
    const std::size_t equals = definition.find('=');
    if (equals != std::string::npos) {
        definition[equals] = ' ';
    } else {
        definition += " 1";
    }
    return PreprocessorDirectives(*this).define(definition);
}

}  // namespace tessary
