#include "info_report.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "container_info.h"
#include "game_file_info.h"

namespace tessary::tool {

int writeInfoReport(const std::string &path, std::ostream &out, std::ostream &err) {
    try {
        nlohmann::ordered_json description;
        std::string error;
        bool described = isStandAloneGameFile(path) ? describeGameFileAt(path, description, error)
                                                    : describeContainer(path, description, error);
        if (!described) {
            err << "tessary-tool: " << path << ": " << error << "\n";
            return 1;
        }
        // Every name is converted to UTF-8 already; the path itself is whatever bytes the user gave.
        out << description.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        return 0;
    } catch (const std::exception &e) {
        err << "tessary-tool: " << path << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace tessary::tool
