// tessary-tool info PATH: the structure of a game container as JSON on standard output.

#include <iostream>
#include <string>

#include "commands.h"
#include "container_info.h"
#include "game_file_info.h"

namespace tessary::tool {

void addInfoCommand(CLI::App &app, int &status) {
    CLI::App *info = app.add_subcommand("info", "Print the structure of a game container or game file as JSON");
    auto path = std::make_shared<std::string>();
    info->add_option("PATH", *path, "An executable with a game appended, a .dat file or a game file")->required();
    info->callback([path, &status] {
        nlohmann::ordered_json out;
        std::string error;
        bool described = isStandAloneGameFile(*path) ? describeGameFileAt(*path, out, error)
                                                     : describeContainer(*path, out, error);
        if (!described) {
            std::cerr << "tessary-tool: " << *path << ": " << error << "\n";
            status = 1;
            return;
        }
        std::cout << out.dump(2) << "\n";
        status = 0;
    });
}

}  // namespace tessary::tool
