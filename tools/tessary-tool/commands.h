#pragma once
// The subcommands of tessary-tool. Each adds itself to the application and runs when chosen; the
// exit status it leaves in `status` is the program's.

#include <CLI/CLI.hpp>

namespace tessary::tool {

void addInfoCommand(CLI::App &app, int &status);
void addPackCommand(CLI::App &app, int &status);
void addUnpackCommand(CLI::App &app, int &status);

}  // namespace tessary::tool
