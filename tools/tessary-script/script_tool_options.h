#pragma once

#include <string>
#include <vector>

namespace tessary {

// One compilation unit named on the command line: the text of an -e option, or a file.
struct ScriptUnitSource {
    bool isFile = false;
    std::string value;  // the text, or the file's path
};

struct ScriptToolOptions {
    bool preprocessOnly = false;  // -E
    bool verbose = false;         // -v: trace include searches
    std::vector<std::string> includeDirs;
    std::vector<ScriptUnitSource> units;  // in command-line order
};

// The text handed to the engine for a unit: -e text as it is, a file through #include so that it
// is read as a file (macro arguments may span its lines) and reports its own name.
std::string unitText(const ScriptUnitSource &unit);

}  // namespace tessary
