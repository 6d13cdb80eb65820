/*
 * Describes a game container file as JSON. describeContainer checks for the trailer, reads its
 * positions and loads the resource archive found at the archive position. It then describes the
 * archive index, the game file that follows the archive, and the embedded file table. Once loaded,
 * the archive owns the stream, and every later read goes through archive.ownedStream(). Any
 * failing step leaves a one-line reason in `error` and returns false without touching `out`.
 */
#include "container_info.h"

#include "game_file_info.h"
#include "text_encoding.h"

#include <vector>

#include "data/container.h"
#include "data/data_file.h"
#include "data/embedded_file.h"
#include "data/game_file_sections.h"
#include "data/resource_archive.h"
#include "data/stream.h"

namespace tessary::tool {

namespace {

using Json = nlohmann::ordered_json;

bool describeArchive(ResourceArchive &archive, Json &out, std::string &error) {
    Json entries = Json::array();
    bool ok = true;
    // forEach visits every entry even after a failure, so `ok` makes the rest return at once and
    // `error` keeps the first entry that failed.
    archive.index().forEach([&](const RtString &name, uint32_t position) {
        ArchiveEntryHeader header;
        if (!ok) return;
        if (!archive.readEntryHeader(position, header)) {
            error = "archive entry \"" + toUtf8(name) + "\" lies outside the file";
            ok = false;
            return;
        }
        entries.push_back({{"name", toUtf8(name)},
                           {"kind", header.kind},
                           {"type", resourceTypeName(header.kind).str()},
                           {"position", position},
                           {"storedSize", header.storedSize},
                           {"rawSize", header.rawSize}});
    });
    // Filled even when an entry failed; the caller discards it when false is returned.
    out = {{"magic", windows1252ToUtf8(archive.magic())},
           {"version", toUtf8(archive.version())},
           {"gameStart", archive.gameStart()},
           {"entries", std::move(entries)}};
    return ok;
}

}  // namespace

bool describeContainer(const std::string &path, Json &out, std::string &error) {
    RWopsPtr stream(openDiskFile(path.c_str(), "rb"));
    if (!stream) {
        error = "cannot open the file";
        return false;
    }
    ExecutableDataTrailer trailer;
    int64_t size = 0;
    // Presence of the trailer is tested before its positions are read, so a plain file and a
    // damaged trailer give different reasons.
    if (!hasContainerTrailer(stream.get())) {
        error = "not a game container (no \"TSYX\" trailer)";
        return false;
    }
    if (!readExecutableDataTrailer(stream.get(), trailer, size)) {
        error = "corrupt trailer: its positions lie outside the file";
        return false;
    }

    ResourceArchive archive;
    // Seeks to the trailer's archive position so the archive is loaded from there.
    SDL_RWseek(stream.get(), int(trailer.archivePosition), RW_SEEK_SET);
    if (LoadResult loaded = archive.loadArchive(stream); !loaded) {
        error = "corrupt or unknown resource archive: " + loaded.reason();
        return false;
    }
    // When the stream is still held here after loading, the archive is given it, so the stream
    // fetched below is the one used for the rest.
    if (stream) archive.keepContainerStream(std::move(stream));
    SDL_RWops *rw = archive.ownedStream();
    // The game file is taken to begin where loading left the stream, just after the archive.
    uint32_t gameStart = uint32_t(SDL_RWtell(rw));

    Json archiveJson;
    if (!describeArchive(archive, archiveJson, error)) return false;

    // The embedded table's names follow the game file's name rules, which reading it publishes.
    Json gameJson = describeGameFile(rw, gameStart);
    std::vector<EmbeddedFileEntry> files;
    // The table is read within the file up to the start of the trailer; entry offsets count from
    // filesBase.
    if (!readEmbeddedFileTable(rw, trailer.tablePosition, uint32_t(size - kTrailerSize), trailer.filesBase, files)) {
        error = "corrupt embedded file table";
        return false;
    }
    Json filesJson = Json::array();
    for (const EmbeddedFileEntry &file : files)
        filesJson.push_back({{"name", windows1252ToUtf8(file.name)}, {"offset", file.offset}, {"size", file.size}});

    // Assigned only after every part succeeded.
    out = {{"path", path},
           {"size", size},
           {"trailer",
            {{"archive", trailer.archivePosition}, {"filesBase", trailer.filesBase}, {"table", trailer.tablePosition}}},
           {"archive", std::move(archiveJson)},
           {"gameFile", std::move(gameJson)},
           {"embeddedFiles", std::move(filesJson)}};
    return true;
}

}  // namespace tessary::tool
