#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "script/preprocess/macro_table.h"

namespace tessary {

// What happens when a macro's argument list is still open at the end of the text.
enum class ArgumentContinuation {
    FetchLines,    // ask for the next line of the input (reading a file)
    Refuse,        // "Illegal line continuation during macro expansion" (an in-memory unit)
    MissingParen,  // "Missing `)'" (directives, arguments, where nothing can follow)
};

struct MacroExpansionContext {
    ArgumentContinuation continuation = ArgumentContinuation::MissingParen;
    // Supplies the next line for FetchLines; false when the input has ended.
    std::function<bool(std::string &)> moreText;
    std::function<void(std::string_view)> error;
    std::string_view fileName;  // for __FILE__
    int line = 0;               // for __LINE__
};

// Replaces the macros of a line of text. Identifiers are looked up outside literals; a macro being
// expanded is not expanded again inside its own replacement; a function-like macro needs a '(';
// arguments are expanded before substitution except next to '#' or '##'; the result of each
// substitution is rescanned together with the text that follows it.
class MacroExpander {
public:
    explicit MacroExpander(const MacroTable &table) : table_(table) {}

    // Appends the expansion of `text` to `out`. False after an error that stopped the expansion
    // (then `out` holds what was produced so far); argument errors only leave that invocation as
    // it was written.
    bool expand(std::string_view text, const MacroExpansionContext &context, std::string &out) const;

    // Upper bound on the text one expansion may produce, so runaway definitions cannot exhaust memory.
    static constexpr std::size_t kMaxExpansionSize = std::size_t{1} << 20;
    // Upper bound on arguments nested inside arguments.
    static constexpr int kMaxArgumentDepth = 200;

private:
    friend class MacroExpansion;
    const MacroTable &table_;
};

// The value of a predefined macro whose body is computed at each use.
std::string dynamicMacroValue(MacroKind kind, std::string_view fileName, int line);

}  // namespace tessary
