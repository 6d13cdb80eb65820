#pragma once
// Scripts open files the way the player does: embedded files first, then the disk.

#include "script/library/file_table.h"

namespace tessary {

std::unique_ptr<ScriptFile> openScriptDataFile(const std::string &name, const std::string &mode);

}  // namespace tessary
