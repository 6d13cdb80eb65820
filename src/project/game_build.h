#pragma once
// The two sides a project section translates between: what the writers take to build a container
// (GameBuild) and what the readers found in one (GameContents).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "authoring/archive_writer.h"
#include "authoring/container_writer.h"
#include "authoring/game_file_writer.h"
#include "data/decompress.h"
#include "data/game_file_format.h"
#include "data/stream.h"

namespace tessary {

// The archive version a game file of format `version` is shipped with: frames carry pixels from
// "2.1.2" on, and each later archive version goes with the game versions of its time.
std::string archiveVersionForFormat(uint32_t version);

// Where a script record came from, for compiler messages: a script file, or a JSON path in game.json
// when `file` is empty.
struct ScriptOrigin {
    std::string file;
    std::string where;
};

struct GameBuild {
    GameFileDescription game;
    std::string archiveVersion = "2.1.5";
    uint32_t archiveHeader[3] = {0, 0, 0};
    std::vector<ArchiveEntrySpec> entries;
    std::vector<EmbeddedFileSpec> files;
    // Where each global code item came from, for compiler messages: a script file, or "" when its
    // text stands in game.json.
    std::vector<std::string> globalCodeFiles;
    // Where each record of game.scripts came from, in the same order.
    std::vector<ScriptOrigin> scriptOrigins;
    // Archive index names taken so far, shared by every section that adds entries.
    std::set<std::string> entryNames;

    // The stored-string state of resource payloads and the embedded table in a container.
    StoredStringState containerNames() const;
    // The block method of archive entries and sounds for this format version.
    DecompressMethod blockMethod() const { return decompressMethodForVersion(int(game.formatVersion)); }
};

struct ArchiveEntryContents {
    RtString name;
    uint32_t kind = 0;
    bool compressed = false;
    std::vector<uint8_t> payload;  // expanded
};

struct StoredRecord {
    RtString name;
    std::vector<uint8_t> bytes;
};

struct EmbeddedFileContents {
    RtString name;
    std::vector<uint8_t> bytes;  // as stored
};

struct GameContents {
    GameFileContents game;
    std::string archiveVersion;
    uint32_t archiveHeader[3] = {0, 0, 0};
    std::vector<ArchiveEntryContents> entries;
    std::vector<EmbeddedFileContents> files;
    // Records of the four indexes, each the bytes from its position to the next record or the end of
    // the game file.
    std::vector<StoredRecord> eventSets, paths, scripts, actors;
    StoredStringState containerNames;
};

}  // namespace tessary
