#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/compile/lexer.h"
#include "script/diagnostics/error_sink.h"
#include "script/diagnostics/script_diagnostics.h"
#include "script/preprocess/preprocessor.h"

namespace tessary::testing {

// One preprocessor with its diagnostics collected in a string, as an engine would own them.
struct PreprocessFixture {
    StringErrorSink sink;
    ScriptDiagnostics diagnostics{&sink};
    ScriptPreprocessor preprocessor{diagnostics};

    // Runs one unit and returns its kept lines (end marker excluded), each followed by '\n'.
    std::string run(std::string_view text) {
        std::string out;
        for (const SourceLine &line : lines(text)) out += line.text + "\n";
        return out;
    }

    std::vector<SourceLine> lines(std::string_view text) {
        preprocessor.pushUnit(text);
        std::vector<SourceLine> result;
        SourceLine line;
        while (preprocessor.nextLine(line)) {
            if (line.text.size() == 1 && line.text[0] == kEndOfInputMarker) break;
            result.push_back(line);
        }
        return result;
    }

    // Runs one unit through the lexer as well. Like the parser, it ends error recovery at every ';'.
    std::vector<Token> tokens(std::string_view text) {
        preprocessor.pushUnit(text);
        ScriptLexer lexer(preprocessor, diagnostics);
        std::vector<Token> result;
        while (lexer.next() != TokEnd) {
            result.push_back(lexer.current());
            if (lexer.kind() == ';') diagnostics.endRecovery();
        }
        return result;
    }

    const std::string &errors() const { return sink.text(); }
};

// Lines given directly to the lexer, for cases the preprocessor would already refuse.
class FixedLines : public LineSource {
public:
    explicit FixedLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool nextLine(SourceLine &out) override {
        if (next_ >= lines_.size()) return false;
        out.text = lines_[next_];
        out.line = static_cast<int>(++next_);
        out.command = !out.text.empty() && out.text[0] == ':';
        return true;
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

}  // namespace tessary::testing
