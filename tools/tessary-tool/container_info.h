#pragma once
// The structure of a game container as JSON: trailer, archive index, game file position and the
// embedded files.

#include <nlohmann/json.hpp>

#include <string>

namespace tessary::tool {

// False, with a one-line reason in `error`, when the file is not a container or is corrupt.
bool describeContainer(const std::string &path, nlohmann::ordered_json &out, std::string &error);

}  // namespace tessary::tool
