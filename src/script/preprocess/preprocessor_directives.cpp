/*
 * Carries out the preprocessor's directives for the ScriptPreprocessor it is bound to, reaching
 * through friendship into that object's macro table, include paths, input stack, unit list,
 * conditional stack and pointer-default stack. run splits off the directive word and dispatches on
 * it. Conditional directives are handled even in skipped regions so the conditional stack stays
 * balanced; the others act only where lines are kept. Errors are reported through the owner and
 * the caller carries on with the next line.
 */
#include "script/preprocess/preprocessor_directives.h"

#include <string>

#include "script/preprocess/conditional_stack.h"
#include "script/preprocess/if_expression.h"
#include "script/preprocess/input_source_stack.h"
#include "script/preprocess/macro_definition.h"
#include "script/preprocess/macro_expander.h"
#include "script/preprocess/preprocessor.h"
#include "script/preprocess/text_scan.h"

namespace tessary {

using namespace text_scan;

namespace {

// Includes nested deeper than this are refused, so a file that includes itself cannot exhaust memory.
constexpr std::size_t kMaxIncludeDepth = 64;

}  // namespace

// The directive word ends at the first non-identifier character, so "include<x.h>" splits into
// "include" and "<x.h>"; rest keeps any leading blanks for the handlers to skip.
void PreprocessorDirectives::run(std::string_view text, bool active) {
    const std::size_t start = skipBlanks(text, 0);
    const std::size_t end = identifierEnd(text, start);
    const std::string_view word = text.substr(start, end - start);
    const std::string_view rest = text.substr(end);
    ConditionalStack &conditionals = pp_.conditionals();

    // Conditionals are dispatched before the activity check because a skipped region must still
    // see its nested #if/#endif pairs and its own #elif/#else/#endif, or the line that ends the
    // skip would never be found.
    if (word == "if" || word == "ifdef" || word == "ifndef") {
        if (!active) {
            conditionals.pushIf(false);  // nested in a skipped region: skipped whole
        } else if (word == "if") {
            ifDirective(rest);
        } else {
            ifdef(rest, word == "ifdef");
        }
    } else if (word == "elif") {
        elif (rest);
    } else if (word == "else") {
        if (!conditionals.elseBranch()) pp_.reportError("Unmatched #else");
    } else if (word == "endif") {
        if (!conditionals.endIf()) pp_.reportError("Unmatched #endif");
    } else if (!active) {
        return;  // every other directive is ignored where lines are skipped
    } else if (word == "define") {
        define(rest);
    } else if (word == "undef") {
        undef(rest);
    } else if (word == "include") {
        include(rest);
    } else if (word == "error") {
        error(rest);
    } else if (word == "pragma") {
        pragma(rest);
    } else if (!word.empty() || skipBlanks(text, end) < text.size()) {
        pp_.reportError("undefined or invalid # directive");  // a lone '#' is allowed
    }
}

// The defining file is taken from the current input once parsing succeeds, and the name is copied
// beforehand because entry is moved into the table.
bool PreprocessorDirectives::define(std::string_view text) {
    MacroEntry entry;
    const MacroDefinitionError result = parseMacroDefinition(text, entry);
    if (result != MacroDefinitionError::None) {
        pp_.reportError(macroDefinitionMessage(result));
        return false;
    }
    entry.definingFile = pp_.currentInputName();
    const std::string name = entry.name;
    if (pp_.macros_.define(std::move(entry)) == MacroTable::DefineResult::Conflict) {
        pp_.reportError("Re-declaration of macro " + name);
        return false;
    }
    return true;
}

// Only the leading identifier is used; anything after it on the line is ignored.
void PreprocessorDirectives::undef(std::string_view text) {
    const std::size_t start = skipBlanks(text, 0);
    if (start >= text.size() || !isMacroNameStart(text[start])) {
        pp_.reportError("Illegal macro identifier");
        return;
    }
    pp_.macros_.undefine(text.substr(start, identifierEnd(text, start) - start));
}

// A quoted name is tried as given and then under each include path, an angle-bracket name only
// under the include paths; any other operand is macro-expanded once and must then take one of
// these two forms. Text after the closing delimiter is ignored.
void PreprocessorDirectives::include(std::string_view text) {
    std::string operand(trim(text));
    if (operand.empty()) {
        pp_.reportError("empty '#include' directive");
        return;
    }
    if (operand[0] != '"' && operand[0] != '<') {
        // A macro that expands to either form of name.
        std::string expanded;
        if (!pp_.expandText(operand, false, expanded)) return;
        operand.assign(trim(expanded));
        if (operand.empty()) {
            pp_.reportError("empty '#include' directive");
            return;
        }
    }
    const bool quoted = operand[0] == '"';
    const char close = quoted ? '"' : '>';
    const std::size_t end = operand.find(close, 1);
    // After expansion the operand may start with neither delimiter; that case is reported as a
    // missing quote.
    if ((operand[0] != '"' && operand[0] != '<') || end == std::string::npos) {
        pp_.reportError(quoted || operand[0] != '<' ? "Missing \"" : "Missing >");
        return;
    }
    const std::string name = operand.substr(1, end - 1);
    if (!openInclude(name, quoted)) pp_.reportError("failed to open include file " + name);
}

bool PreprocessorDirectives::openInclude(std::string_view name, bool quoted) {
    InputSourceStack &inputs = *pp_.inputs_;
    // Depth counts only the inputs above the unit's own, so each unit gets its own allowance of
    // kMaxIncludeDepth nested includes. An empty name fails here and the caller reports it as an
    // open failure. A unit must be on units_.
    if (name.empty() || inputs.depth() - pp_.units_.back().depth >= kMaxIncludeDepth) return false;
    std::vector<std::string> candidates;
    if (quoted) candidates.emplace_back(name);
    for (const std::string &dir : pp_.includePaths_.paths()) candidates.push_back(dir + "/" + std::string(name));
    const int depth = static_cast<int>(inputs.depth() - pp_.units_.back().depth);
    // The first candidate that opens is pushed, so its lines are read next. With paths "a" and
    // "b", #include "x.h" tries x.h, a/x.h and b/x.h in that order.
    for (const std::string &path : candidates) {
        if (pp_.trace_) pp_.trace_("looking for " + path + ":" + std::to_string(depth) + "\n");
        if (auto file = InputSource::openFile(path)) {
            inputs.push(std::move(file));
            return true;
        }
    }
    return false;
}

// defined operators are replaced before expansion so that their operands are tested by name and
// not expanded. Any error, whether it comes from the expander's callback or from a false return,
// makes the condition false, so the branch is skipped.
bool PreprocessorDirectives::evaluateCondition(std::string_view text) {
    if (trim(text).empty()) {
        pp_.reportError("empty '#if' directive");
        return false;
    }
    std::string withDefined;
    std::string message;
    if (!replaceDefinedOperators(text, pp_.macros_, withDefined, message)) {
        pp_.reportError(message);
        return false;
    }
    bool expansionFailed = false;
    std::string expanded;
    MacroExpansionContext context;
    context.error = [&](std::string_view m) {
        expansionFailed = true;
        pp_.reportError(m);
    };
    context.fileName = pp_.currentInputName();
    context.line = pp_.currentLine_;
    if (!MacroExpander(pp_.macros_).expand(withDefined, context, expanded) || expansionFailed) return false;
    bool value = false;
    if (!evaluateIfExpression(expanded, value, message)) {
        pp_.reportError(message);
        return false;
    }
    return value;
}

void PreprocessorDirectives::ifDirective(std::string_view text) { pp_.conditionals().pushIf(evaluateCondition(text)); }

void PreprocessorDirectives::ifdef(std::string_view text, bool wantDefined) {
    const std::size_t start = skipBlanks(text, 0);
    if (start >= text.size() || !isMacroNameStart(text[start])) {
        pp_.reportError("Illegal macro identifier");
        pp_.conditionals().pushIf(false);  // the chain still needs its #endif
        return;
    }
    // wantDefined selects the sense: #ifdef keeps the branch when the name is found, #ifndef when
    // it is not.
    const bool defined = pp_.macros_.find(text.substr(start, identifierEnd(text, start) - start)) != nullptr;
    pp_.conditionals().pushIf(defined == wantDefined);
}

void PreprocessorDirectives::elif (std::string_view text) {
    ConditionalStack &conditionals = pp_.conditionals();
    // The condition is only worth evaluating when no branch of the chain has been taken yet.
    const bool condition = conditionals.elifNeedsCondition() && evaluateCondition(text);
    if (!conditionals.elseIf(condition)) pp_.reportError("Unmatched #else");
}

// The operand is macro-expanded before it is reported, so "#error VERSION" reports the macro's
// value and not its name.
void PreprocessorDirectives::error(std::string_view text) {
    std::string expanded;
    pp_.expandText(trim(text), false, expanded);
    pp_.reportError(trim(expanded));
}

void PreprocessorDirectives::pragma(std::string_view text) {
    const std::string_view pragmaText = trim(text);
    std::vector<bool> &defaults = pp_.pointerDefaults_;
    if (pragmaText.find("push_safeptr") != std::string_view::npos) {
        defaults.push_back(true);
    } else if (pragmaText.find("push_unsafeptr") != std::string_view::npos) {
        defaults.push_back(false);
    } else if (pragmaText.find("pop_ptr") != std::string_view::npos) {
        if (!defaults.empty()) defaults.pop_back();
    } else {
        pp_.diagnostics_.warningText("Warning: Unrecognised pragma (" + std::string(pragmaText) + "): " +
                                     pp_.currentInputName() + " line  " + std::to_string(pp_.currentLine_) + "\n");
    }
}

}  // namespace tessary
