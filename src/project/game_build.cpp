/*
 * Picks an archive version by format-version threshold (format 20 gives "2.1.3") and derives
 * container name state through an archive writer of the build's archive version.
 */
#include "project/game_build.h"

namespace tessary {

std::string archiveVersionForFormat(uint32_t version) {
    if (version >= 25) return "2.1.5";
    if (version >= 22) return "2.1.4";
    if (version >= 18) return "2.1.3";
    return "2.1.2";
}

StoredStringState GameBuild::containerNames() const {
    ArchiveWriter archive{RtString(archiveVersion.c_str())};
    return containerNameState(archive, game.formatVersion);
}

}  // namespace tessary
