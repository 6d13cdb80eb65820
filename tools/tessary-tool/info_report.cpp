#include "info_report.h"

#include <cstdio>
#include <exception>

#include <nlohmann/json.hpp>

#include "container_info.h"
#include "game_file_info.h"

namespace tessary::tool {

namespace {

// A reason may quote a name from the file, which can hold line breaks and other control bytes:
// they are written as \xNN, so the reason stays one line.
std::string oneLine(const std::string &text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace

int writeInfoReport(const std::string &path, std::ostream &out, std::ostream &err) {
    try {
        nlohmann::ordered_json description;
        std::string error;
        bool described = isStandAloneGameFile(path) ? describeGameFileAt(path, description, error)
                                                    : describeContainer(path, description, error);
        if (!described) {
            err << "tessary-tool: " << oneLine(path) << ": " << oneLine(error) << "\n";
            return 1;
        }
        // Every name is converted to UTF-8 already; the path itself is whatever bytes the user gave.
        out << description.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        return 0;
    } catch (const std::exception &e) {
        err << "tessary-tool: " << oneLine(path) << ": " << oneLine(e.what()) << "\n";
        return 1;
    }
}

}  // namespace tessary::tool
