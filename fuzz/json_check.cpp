#include "json_check.h"

namespace tessary::fuzz {

// nlohmann's reader is built here without coverage (see CMakeLists.txt): these checks judge the output
// and are not what is fuzzed, so its branches would only steer the fuzzer toward texts and slow every run.
bool isStrictJson(std::string_view text) { return nlohmann::json::accept(text.begin(), text.end()); }

bool parseJson(std::span<const uint8_t> text, nlohmann::json &value) {
    value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    return !value.is_discarded();
}

}  // namespace tessary::fuzz
