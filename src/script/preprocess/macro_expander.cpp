/*
 * Expands macros in a line of text by walking a stack of frames: the input text at the bottom and,
 * above it, each replacement still being read. MacroExpander::expand builds one MacroExpansion.
 * Its run loop copies literals and numbers through, looks up each identifier, and pushes a macro's
 * substituted body as a new frame, so the body is rescanned together with the text after it.
 * Arguments are collected across frames and expanded in a nested MacroExpansion that keeps the
 * outer stack's macros disabled. The stopped_ flag and the size and depth limits end the whole
 * expansion after a fatal error.
 */
#include "script/preprocess/macro_expander.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "script/preprocess/text_scan.h"

namespace tessary {

using namespace text_scan;

namespace {

const char *const kTooComplex = "Macro expansion too complex";

// Builds the string literal for '#'. Outer blanks are trimmed, each inner run of blanks or
// newlines becomes one space, and '"' and '\\' get a backslash, so x   "y" becomes "x \"y\"".
std::string stringize(std::string_view argument) {
    argument = trim(argument);
    std::string result = "\"";
    bool blank = false;
    for (char c : argument) {
        if (isBlank(c) || c == '\n') {
            blank = true;
            continue;
        }
        // A pending space is written only when a visible character follows, so a run of blanks at
        // the end adds nothing.
        if (blank) result += ' ';
        blank = false;
        if (c == '"' || c == '\\') result += '\\';
        result += c;
    }
    result += '"';
    return result;
}

}  // namespace

// __FILE__ gives the name in double quotes with no escaping, and __LINE__ gives the bare number.
// Date gives a quoted month abbreviation, two-digit day and four-digit year, and Time a quoted
// hh:mm:ss. Both read the local clock at each call.
std::string dynamicMacroValue(MacroKind kind, std::string_view fileName, int line) {
    static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (kind == MacroKind::File) return "\"" + std::string(fileName) + "\"";
    if (kind == MacroKind::Line) return std::to_string(line);
    // replaceIdentifier calls this only for non-Plain kinds; any kind that is not File, Line or
    // Date is formatted as a time.
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    if (kind == MacroKind::Date) {
        // The % 12 keeps the index within the twelve table entries.
        std::snprintf(text, sizeof text, "\"%s %02d %04d\"", kMonths[parts.tm_mon % 12], parts.tm_mday,
                      parts.tm_year + 1900);
    } else {
        std::snprintf(text, sizeof text, "\"%02d:%02d:%02d\"", parts.tm_hour, parts.tm_min, parts.tm_sec);
    }
    return text;
}

// One expansion of one text. Replacement texts are read from a stack of frames on top of the
// original text; while a frame is on the stack its macro is not expanded again.
class MacroExpansion {
public:
    // disabled lists macros that must stay unexpanded even though no frame of this expansion holds
    // them; nested argument expansions receive the outer stack's macros this way. argumentDepth
    // counts the enclosing argument expansions.
    MacroExpansion(const MacroExpander &owner, const MacroExpansionContext &context,
                   std::vector<const MacroEntry *> disabled, int argumentDepth)
        : table_(owner.table_),
          owner_(owner),
          context_(context),
          disabled_(std::move(disabled)),
          argumentDepth_(argumentDepth) {}

    bool run(std::string_view text, std::string &out);

private:
    // text is the text being read and pos its next unread character. macro is the macro whose
    // replacement this is, or null for the bottom frame that holds the input text.
    struct Frame {
        std::string text;
        std::size_t pos;
        const MacroEntry *macro;
    };

    void popExhausted();
    bool isDisabled(const MacroEntry *macro) const;
    bool replaceIdentifier(std::string_view name, std::string &out);
    bool findOpenParen();
    bool collectArguments(std::vector<std::string> &arguments, std::string &raw);
    bool substitute(const MacroEntry &macro, const std::vector<std::string> &arguments, std::string &result);
    bool expandArgument(std::string_view argument, std::string &result);
    void fail(std::string_view message) {
        if (context_.error) context_.error(message);
    }

    const MacroTable &table_;
    const MacroExpander &owner_;
    const MacroExpansionContext &context_;
    std::vector<const MacroEntry *> disabled_;
    int argumentDepth_;
    std::vector<Frame> frames_;
    // Set by failures inside argument collection, argument expansion or substitution; each level
    // checks it so that every enclosing expansion ends as well.
    bool stopped_ = false;
};

// Drops finished replacement frames from the top, which also re-enables their macros for
// isDisabled. The bottom frame stays even when exhausted, so run can see the end of the text.
void MacroExpansion::popExhausted() {
    while (frames_.size() > 1 && frames_.back().pos >= frames_.back().text.size()) frames_.pop_back();
}

// A macro is disabled while any frame on the stack is its replacement, or when an enclosing
// expansion passed it in. This is what keeps a macro A whose body is A from looping.
bool MacroExpansion::isDisabled(const MacroEntry *macro) const {
    for (const Frame &f : frames_) {
        if (f.macro == macro) return true;
    }
    return std::find(disabled_.begin(), disabled_.end(), macro) != disabled_.end();
}

// Quoted literals and pp-numbers are copied whole, so names inside them are never looked up.
// Identifiers go through replaceIdentifier, and every other character is copied alone. Output size
// is checked after each step, counted from where this run began appending.
bool MacroExpansion::run(std::string_view text, std::string &out) {
    frames_.push_back({std::string(text), 0, nullptr});
    const std::size_t outStart = out.size();
    while (!stopped_) {
        popExhausted();
        Frame &f = frames_.back();
        if (f.pos >= f.text.size()) break;
        const std::string_view t = f.text;
        const char c = t[f.pos];
        std::size_t end = f.pos + 1;
        if (c == '"' || c == '\'') {
            end = literalEnd(t, f.pos);
        } else if (isDigit(c) || (c == '.' && f.pos + 1 < t.size() && isDigit(t[f.pos + 1]))) {
            end = ppNumberEnd(t, f.pos);
        } else if (isIdentifierStart(c)) {
            end = identifierEnd(t, f.pos);
            const std::string name(t.substr(f.pos, end - f.pos));
            // pos moves past the name before any replacement frame is pushed, so reading resumes
            // after the name once that frame is exhausted.
            f.pos = end;
            if (!replaceIdentifier(name, out)) return false;
            if (out.size() - outStart > MacroExpander::kMaxExpansionSize) {
                fail(kTooComplex);
                return false;
            }
            continue;
        }
        out.append(t.substr(f.pos, end - f.pos));
        f.pos = end;
        if (out.size() - outStart > MacroExpander::kMaxExpansionSize) {
            fail(kTooComplex);
            return false;
        }
    }
    return !stopped_;
}

// Unknown or disabled names are copied as written. Dynamic macros are replaced directly without a
// frame, so their value is not rescanned. Other macros get their substituted body pushed as a
// frame.
bool MacroExpansion::replaceIdentifier(std::string_view name, std::string &out) {
    const MacroEntry *macro = table_.find(name);
    if (macro == nullptr || isDisabled(macro)) {
        out.append(name);
        return true;
    }
    if (macro->kind != MacroKind::Plain) {
        out += dynamicMacroValue(macro->kind, context_.fileName, context_.line);
        return true;
    }
    std::vector<std::string> arguments;
    if (macro->functionLike()) {
        // A function-like name with no '(' after it, e.g. f followed by ';', stays an ordinary
        // identifier.
        if (!findOpenParen()) {
            out.append(name);
            return true;
        }
        std::string raw;
        const bool collected = collectArguments(arguments, raw);
        // f( ) collects one blank argument; for a macro with no parameters it is dropped so that
        // the count matches zero.
        if (collected && macro->parameterCount == 0 && arguments.size() == 1 && trim(arguments[0]).empty()) {
            arguments.clear();
        }
        // A wrong count, e.g. two arguments for a one-parameter macro, is reported, and only this
        // invocation is left unexpanded.
        if (collected && arguments.size() != static_cast<std::size_t>(macro->parameterCount)) {
            fail("Macro syntax error");
        }
        if (!collected || arguments.size() != static_cast<std::size_t>(macro->parameterCount)) {
            // The invocation is passed on as it was written.
            out.append(name);
            out += '(';
            out += raw;
            // raw already ends with ')' when collection succeeded. Running out of text leaves
            // stopped_ unset, so the expansion goes on; hitting the size limit sets it and ends
            // the expansion.
            return !stopped_;
        }
    }
    std::string replacement;
    if (!substitute(*macro, arguments, replacement)) return false;
    // The frame goes above the text that follows the invocation, so a result ending in a
    // function-like name can take its '(' from that text.
    frames_.push_back({std::move(replacement), 0, macro});
    return true;
}

// Searches downward from the top frame for the next non-blank character, passing over frames that
// hold only blanks. On '(' it discards the frames above the one holding it, which re-enables their
// macros, and positions just after the '('. Nothing moves when another character comes first or
// the frames run out.
bool MacroExpansion::findOpenParen() {
    for (std::size_t k = frames_.size(); k-- > 0;) {
        Frame &f = frames_[k];
        const std::size_t p = skipBlanks(f.text, f.pos);
        if (p >= f.text.size()) continue;  // only blanks left here: the '(' may follow outside
        if (f.text[p] != '(') return false;
        frames_.resize(k + 1);
        frames_.back().pos = p + 1;
        return true;
    }
    return false;
}

// Splits the list at top-level commas until the matching ')'. '(' and '{' count as nesting, so
// f({a,b}) has one argument. Literals are copied whole so their commas do not split. raw keeps
// everything read, commas and ')' included, so the invocation can be passed on unchanged.
bool MacroExpansion::collectArguments(std::vector<std::string> &arguments, std::string &raw) {
    std::string current;
    int depth = 0;
    while (true) {
        popExhausted();
        Frame &f = frames_.back();
        // Only the bottom frame can be exhausted here. With FetchLines, the next input line is
        // appended to it after a space and reading resumes. Otherwise the message depends on the
        // continuation mode.
        if (f.pos >= f.text.size()) {
            std::string more;
            if (context_.continuation == ArgumentContinuation::FetchLines && context_.moreText &&
                context_.moreText(more)) {
                f.text += ' ';
                f.text += more;
                continue;
            }
            fail(context_.continuation == ArgumentContinuation::Refuse
                     ? "Illegal line continuation during macro expansion"
                     : "Missing `)'");
            return false;
        }
        const char c = f.text[f.pos];
        if (c == '"' || c == '\'') {
            const std::size_t end = literalEnd(f.text, f.pos);
            current.append(f.text, f.pos, end - f.pos);
            raw.append(f.text, f.pos, end - f.pos);
            f.pos = end;
            continue;
        }
        ++f.pos;
        raw += c;
        // At depth 0, ')' ends the list and ',' ends one argument; neither is kept in the argument
        // text.
        if (c == ')' && depth == 0) {
            arguments.push_back(std::move(current));
            return true;
        }
        if (c == ',' && depth == 0) {
            arguments.push_back(std::move(current));
            current.clear();
            continue;
        }
        if (c == '(' || c == '{') ++depth;
        if ((c == ')' || c == '}') && depth > 0) --depth;
        current += c;
        // Only raw is checked, since current never grows larger than it.
        if (raw.size() > MacroExpander::kMaxExpansionSize) {
            fail(kTooComplex);
            stopped_ = true;
            return false;
        }
    }
}

// Fully expands one argument in a separate MacroExpansion over its trimmed text. Every macro with
// a frame here joins the nested disabled list. The nested run uses MissingParen because nothing
// follows an argument. Each nesting adds one to the depth, up to kMaxArgumentDepth.
bool MacroExpansion::expandArgument(std::string_view argument, std::string &result) {
    if (argumentDepth_ >= MacroExpander::kMaxArgumentDepth) {
        fail(kTooComplex);
        stopped_ = true;
        return false;
    }
    std::vector<const MacroEntry *> disabled = disabled_;
    for (const Frame &f : frames_) {
        if (f.macro != nullptr) disabled.push_back(f.macro);
    }
    MacroExpansionContext inner = context_;
    inner.continuation = ArgumentContinuation::MissingParen;
    MacroExpansion nested(owner_, inner, std::move(disabled), argumentDepth_ + 1);
    // A nested failure stops this level too, and each outer level in turn.
    if (!nested.run(trim(argument), result)) {
        stopped_ = true;
        return false;
    }
    return true;
}

// Builds the replacement from the stored body. Literals are copied whole, '##' joins its
// neighbours, and '#' before a parameter stringizes the raw argument. Any other parameter marker
// becomes its expanded argument, with each argument expanded at most once and cached in expanded.
bool MacroExpansion::substitute(const MacroEntry &macro, const std::vector<std::string> &arguments,
                                std::string &result) {
    const std::string &body = macro.body;
    std::vector<std::optional<std::string>> expanded(arguments.size());
    auto argumentAt = [&](std::size_t i) -> std::size_t {
        // The byte after the marker holds the index plus one, so marker then byte 2 refers to
        // arguments[1]. The min clamps a larger index to the last argument.
        const auto index = static_cast<std::size_t>(static_cast<unsigned char>(body[i + 1]) - 1);
        return std::min(index, arguments.empty() ? 0 : arguments.size() - 1);
    };
    auto isMarker = [&](std::size_t i) {
        // With no arguments, markers are never recognised and are copied like ordinary bytes.
        return i + 1 < body.size() && body[i] == kParameterMarker && !arguments.empty();
    };

    std::size_t i = 0;
    while (i < body.size()) {
        const char c = body[i];
        if (c == '"' || c == '\'') {
            const std::size_t end = literalEnd(body, i);
            result.append(body, i, end - i);
            i = end;
        } else if (c == '#' && i + 1 < body.size() && body[i + 1] == '#') {
            // Paste: the blanks on both sides go, a parameter on the right is taken as written.
            while (!result.empty() && result.back() == ' ') result.pop_back();
            // Skips '##' and the blanks after it. A non-parameter token on the right is then
            // appended by the next iteration with nothing in between.
            i += 2;
            while (i < body.size() && body[i] == ' ') ++i;
            // A right-hand parameter is inserted trimmed and unexpanded.
            if (isMarker(i)) {
                result.append(trim(arguments[argumentAt(i)]));
                i += 2;
            }
        } else if (c == '#' && macro.functionLike() &&
                   isMarker(i + 1 < body.size() && body[i + 1] == ' ' ? i + 2 : i + 1)) {
            // '#' stringizes only in a function-like macro and only when a parameter follows, with
            // at most one blank between.
            const std::size_t m = body[i + 1] == ' ' ? i + 2 : i + 1;
            result += stringize(arguments[argumentAt(m)]);
            i = m + 2;
        } else if (isMarker(i)) {
            // A parameter followed by '##', with at most one blank between, is inserted as
            // written; elsewhere it gets the expanded argument.
            const std::size_t index = argumentAt(i);
            i += 2;
            std::size_t j = i;
            if (j < body.size() && body[j] == ' ') ++j;
            if (j + 1 < body.size() && body[j] == '#' && body[j + 1] == '#') {
                result.append(trim(arguments[index]));
            } else {
                // Thanks to the cache, a parameter used twice, as in x + x, has its argument
                // expanded only once.
                if (!expanded[index]) {
                    std::string value;
                    if (!expandArgument(arguments[index], value)) return false;
                    expanded[index] = std::move(value);
                }
                result += *expanded[index];
            }
        } else {
            result += c;
            ++i;
        }
        // Checked after every step, so a body that repeats a large argument many times stops at
        // the limit.
        if (result.size() > MacroExpander::kMaxExpansionSize) {
            fail(kTooComplex);
            stopped_ = true;
            return false;
        }
    }
    return true;
}

bool MacroExpander::expand(std::string_view text, const MacroExpansionContext &context, std::string &out) const {
    // Each top-level call starts with no disabled macros and argument depth 0.
    MacroExpansion expansion(*this, context, {}, 0);
    return expansion.run(text, out);
}

}  // namespace tessary
