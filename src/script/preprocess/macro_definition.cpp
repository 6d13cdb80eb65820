/*
 * Parses the text after #define into a macro entry: the name, an optional parameter list and a
 * stored body. The list is read only when '(' directly follows the name, so F (x) defines an
 * object-like macro whose body is (x). In the body each parameter becomes the marker byte plus its
 * 1-based index, and blank runs shrink to one blank. Literals and numbers are copied whole, and a
 * body that starts or ends with ## is refused.
 */
#include "script/preprocess/macro_definition.h"

#include <string>
#include <vector>

#include "script/preprocess/text_scan.h"

namespace tessary {

using namespace text_scan;

namespace {

// Reads "(a, b, c)" starting just past the '('. Returns the position after ')' or npos.
std::size_t parseParameters(std::string_view text, std::size_t pos, std::vector<std::string_view> &names) {
    pos = skipBlanks(text, pos);
    // An empty list gives zero parameters, distinct from the -1 of a macro without parentheses.
    if (pos < text.size() && text[pos] == ')') return pos + 1;
    while (true) {
        pos = skipBlanks(text, pos);
        // A name must come first and after every comma, so (a,) and (,a) are refused.
        if (pos >= text.size() || !isMacroNameStart(text[pos])) return std::string_view::npos;
        const std::size_t end = identifierEnd(text, pos);
        const std::string_view name = text.substr(pos, end - pos);
        for (std::string_view other : names) {
            // A repeated name makes the whole definition illegal, as in (a, a).
            if (other == name) return std::string_view::npos;
        }
        // A list longer than kMaxMacroParameters is refused.
        if (names.size() >= static_cast<std::size_t>(kMaxMacroParameters)) return std::string_view::npos;
        names.push_back(name);
        pos = skipBlanks(text, end);
        if (pos >= text.size()) return std::string_view::npos;
        if (text[pos] == ')') return pos + 1;
        if (text[pos] != ',') return std::string_view::npos;
        ++pos;
    }
}

// Linear search over the names; gives the parameter's position or -1.
int parameterIndex(const std::vector<std::string_view> &names, std::string_view word) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == word) return static_cast<int>(i);
    }
    return -1;
}

// Builds the stored body: one blank for each run of blanks outside literals, parameter markers.
MacroDefinitionError buildBody(std::string_view text, const std::vector<std::string_view> &names, std::string &body) {
    text = trim(text);
    body.clear();
    body.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (isBlank(c) || c == '\n' || c == kParameterMarker) {
            // A stray marker byte in the text must not be taken for a parameter.
            pos = skipBlanks(text, pos + 1);
            // A blank run collapses to one blank, so a  \t b is stored as a b, while each stray
            // marker byte becomes a blank of its own.
            if (c == kParameterMarker || body.empty() || body.back() != ' ') body += ' ';
            continue;
        }
        if (c == '"' || c == '\'') {
            bool closed = false;
            const std::size_t end = literalEnd(text, pos, &closed);
            // An unclosed literal fails the definition with the error for its own quote kind.
            if (!closed) {
                return c == '"' ? MacroDefinitionError::MissingDoubleQuote : MacroDefinitionError::MissingSingleQuote;
            }
            body.append(text.substr(pos, end - pos));
            pos = end;
            continue;
        }
        if (isDigit(c)) {
            const std::size_t end = ppNumberEnd(text, pos);
            body.append(text.substr(pos, end - pos));
            pos = end;
            continue;
        }
        if (isIdentifierStart(c)) {
            const std::size_t end = identifierEnd(text, pos);
            const int index = parameterIndex(names, text.substr(pos, end - pos));
            if (index >= 0) {
                body += kParameterMarker;
                // The index is stored 1-based, so the byte after the marker is never 0. With
                // parameters (x, y), the body x+y becomes marker,1,'+',marker,2.
                body += static_cast<char>(index + 1);
            } else {
                body.append(text.substr(pos, end - pos));
            }
            pos = end;
            continue;
        }
        body += c;
        ++pos;
    }
    // The paste checks run on the built body, which has no leading or trailing blanks, so both ##
    // x and x ## are caught.
    if (body.size() >= 2 && body[0] == '#' && body[1] == '#') return MacroDefinitionError::BeginsWithPaste;
    if (body.size() >= 2 && body[body.size() - 1] == '#' && body[body.size() - 2] == '#') {
        return MacroDefinitionError::EndsWithPaste;
    }
    return MacroDefinitionError::None;
}

}  // namespace

const char *macroDefinitionMessage(MacroDefinitionError error) {
    switch (error) {
    case MacroDefinitionError::Empty: return "empty '#define' directive";
    case MacroDefinitionError::Illegal: return "Illegal macro definition";
    case MacroDefinitionError::BeginsWithPaste: return "macro definition begins with ##";
    case MacroDefinitionError::EndsWithPaste: return "macro definition ends with ##";
    case MacroDefinitionError::MissingDoubleQuote: return "Missing end \" in macro token sequence";
    case MacroDefinitionError::MissingSingleQuote: return "Missing end ' in macro token sequence";
    case MacroDefinitionError::None: break;
    }
    return "";
}

MacroDefinitionError parseMacroDefinition(std::string_view text, MacroEntry &entry) {
    std::size_t pos = skipBlanks(text, 0);
    if (pos >= text.size()) return MacroDefinitionError::Empty;
    // A definition that does not begin with a valid macro name is illegal.
    if (!isMacroNameStart(text[pos])) return MacroDefinitionError::Illegal;
    const std::size_t nameEnd = identifierEnd(text, pos);
    entry.name.assign(text.substr(pos, nameEnd - pos));
    pos = nameEnd;

    std::vector<std::string_view> names;
    // -1 marks a macro without a parameter list.
    entry.parameterCount = -1;
    if (pos < text.size() && text[pos] == '(') {
        pos = parseParameters(text, pos + 1, names);
        if (pos == std::string_view::npos) return MacroDefinitionError::Illegal;
        entry.parameterCount = static_cast<int>(names.size());
    }
    // The body is everything after the closing ')' or, for an object-like macro, after the name.
    return buildBody(text.substr(pos), names, entry.body);
}

}  // namespace tessary
