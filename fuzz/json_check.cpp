#include "json_check.h"

#include <nlohmann/json.hpp>

namespace tessary::fuzz {

// This file is built without coverage (see CMakeLists.txt): the reader here judges the output and is
// not what is fuzzed, so its branches would only steer the fuzzer toward texts and slow every run.
bool isStrictJson(std::string_view text) { return nlohmann::json::accept(text.begin(), text.end()); }

}  // namespace tessary::fuzz
