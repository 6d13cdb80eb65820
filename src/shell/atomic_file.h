#pragma once
// Replacing a file so that a crash, a kill or a full disk at any moment leaves either the old file
// or the new one, whole.

#include <cstdint>
#include <span>
#include <string>

namespace tessary {

// Writes `bytes` to a new temporary file beside `path`, syncs it to the disk and renames it over
// `path`. False, with the temporary file removed and `path` untouched, when any step fails.
bool replaceFileAtomically(const std::string &path, std::span<const uint8_t> bytes);

}  // namespace tessary
