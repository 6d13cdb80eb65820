#pragma once

#include <string_view>

namespace tessary {

class ScriptPreprocessor;

// Carries out one directive line for the preprocessor that owns it.
class PreprocessorDirectives {
public:
    explicit PreprocessorDirectives(ScriptPreprocessor &owner) : pp_(owner) {}

    // `text` follows the '#'. In a skipped region (`active` false) only the conditional directives
    // are looked at.
    void run(std::string_view text, bool active);

    // #define with the text after the directive word; false when refused (after reporting).
    bool define(std::string_view text);

private:
    void undef(std::string_view text);
    void include(std::string_view text);
    void ifDirective(std::string_view text);
    void ifdef(std::string_view text, bool wantDefined);
    void elif (std::string_view text);
    void error(std::string_view text);
    void pragma(std::string_view text);
    bool evaluateCondition(std::string_view text);
    bool openInclude(std::string_view name, bool quoted);

    ScriptPreprocessor &pp_;
};

}  // namespace tessary
