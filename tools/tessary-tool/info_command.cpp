// tessary-tool info PATH: the structure of a game container as JSON on standard output.

#include <iostream>
#include <memory>
#include <string>

#include "commands.h"
#include "info_report.h"

namespace tessary::tool {

void addInfoCommand(CLI::App &app, int &status) {
    CLI::App *info = app.add_subcommand("info", "Print the structure of a game container or game file as JSON");
    auto path = std::make_shared<std::string>();
    info->add_option("PATH", *path, "An executable with a game appended, a .dat file or a game file")->required();
    info->callback([path, &status] { status = writeInfoReport(*path, std::cout, std::cerr); });
}

}  // namespace tessary::tool
