/*
 * Opens a container and fills a GameContents from it in a fixed order: trailer, resource archive,
 * game file, embedded files, the four record indexes, then every archive entry expanded. After the
 * archive loads, all reads go through the archive's stream, and the game file is taken to begin
 * where the archive load left that stream. The first failure sets the error with the part and what
 * was expected, and returns at once, so `contents` may be left partly filled. The stored-string
 * state captured here is what the sections later use to re-read and rewrite records.
 */
#include "project/game_contents.h"

#include <algorithm>

#include "data/container.h"
#include "data/data_file.h"
#include "data/embedded_file.h"
#include "data/game_file_sections.h"
#include "data/resource_archive.h"

namespace tessary {

namespace {

// The vector is resized before anything is read, so a zero-size range gives an empty vector with
// no seek. The read fails when the seek lands anywhere but `position` or when fewer than `size`
// bytes come back.
bool readRange(SDL_RWops *rw, uint32_t position, uint32_t size, std::vector<uint8_t> &bytes) {
    bytes.resize(size);
    if (size == 0) return true;
    return SDL_RWseek(rw, int(position), RW_SEEK_SET) == int(position) && readBytes(rw, bytes.data(), size) == size;
}

// Each record runs from its position to the next record's position or the end of the game file.
bool readRecords(SDL_RWops *rw, const GameFileContents &game, uint32_t gameEnd, GameContents &contents) {
    // Starts are gathered from all four indexes together, so a record ends at the nearest later
    // record of any kind. Example: a path at 100, a script at 160, and gameEnd 200 give the path
    // 60 bytes and the script 40.
    std::vector<uint32_t> starts;
    for (const auto *index : {&game.eventSets, &game.paths, &game.scripts, &game.actors})
        for (const GameFileIndexEntry &entry : *index)
            if (entry.position) starts.push_back(entry.position);
    std::sort(starts.begin(), starts.end());
    auto read = [&](const std::vector<GameFileIndexEntry> &index, std::vector<StoredRecord> &out) {
        for (const GameFileIndexEntry &entry : index) {
            StoredRecord record{entry.name, {}};
            // An entry with position 0 still gets a record, with empty bytes, so each output list
            // keeps the same order and count as its index.
            if (entry.position) {
                // upper_bound skips every start equal to this one, so entries that share a
                // position each get the bytes up to the next distinct start.
                auto next = std::upper_bound(starts.begin(), starts.end(), entry.position);
                uint32_t end = next == starts.end() ? gameEnd : *next;
                // When the end lies before the record, the read fails instead of letting the
                // unsigned subtraction wrap.
                if (end < entry.position || !readRange(rw, entry.position, end - entry.position, record.bytes))
                    return false;
            }
            out.push_back(std::move(record));
        }
        return true;
    };
    // The && chain stops at the first index that fails, and lists already read stay in `contents`.
    return read(game.eventSets, contents.eventSets) && read(game.paths, contents.paths) &&
           read(game.scripts, contents.scripts) && read(game.actors, contents.actors);
}

}  // namespace

bool readGameContents(const std::string &path, GameContents &contents, ProjectError &error) {
    RWopsPtr stream(openDiskFile(path.c_str(), "rb"));
    if (!stream) return error.set(path, "", "a readable file");
    if (!hasContainerTrailer(stream.get())) return error.set(path, "", "a game container (it has no \"TSYX\" trailer)");
    ExecutableDataTrailer trailer;
    int64_t size = 0;
    if (!readExecutableDataTrailer(stream.get(), trailer, size))
        return error.set(path, "trailer", "positions inside the file");

    ResourceArchive archive;
    // The archive is read from the position the trailer gives.
    SDL_RWseek(stream.get(), int(trailer.archivePosition), RW_SEEK_SET);
    if (!archive.loadArchive(stream) || archive.magic() != "TSYI")
        return error.set(path, "resource archive", "an indexed (\"TSYI\") resource archive");
    SDL_RWops *rw = archive.ownedStream();
    contents.archiveVersion = archive.version().str();
    // Frames of older archives carry no pixels, so no project could pack the game again.
    if (archiveVersionRule(archive.version()).formatIndex < 2)
        return error.set(
            path, "resource archive",
            "version \"2.1.2\" to \"2.1.5\", not \"" + contents.archiveVersion + "\" (its frames carry no pixels)");
    std::copy_n(archive.headerValues(), 3, contents.archiveHeader);

    // The game file starts at the stream position left after the archive and its index were read.
    uint32_t gameStart = uint32_t(SDL_RWtell(rw));
    if (!readGameFileContents(rw, gameStart, contents.game)) {
        // A version that was read, is nonzero, and is not above kLastSequential is reported as
        // unsupported. Anything else, including a version of 0, is reported as a corrupt or
        // truncated file.
        if (contents.game.formatVersion != 0 && contents.game.formatVersion <= game_format::kLastSequential)
            return error.set(path, "game file",
                             "format version 9 to 29, not " + std::to_string(contents.game.formatVersion));
        return error.set(path, "game file", "a complete game file (it is corrupt or cut short)");
    }
    // Captures the global stored-string state as reading the game file left it. describedPath
    // swaps this state in while it re-reads a record.
    contents.containerNames = storedStringState();

    std::vector<EmbeddedFileEntry> files;
    // Table entries must lie before the trailer (size minus kTrailerSize), and file offsets are
    // relative to filesBase.
    if (!readEmbeddedFileTable(rw, trailer.tablePosition, uint32_t(size - kTrailerSize), trailer.filesBase, files))
        return error.set(path, "embedded file table", "entries inside the file");
    for (const EmbeddedFileEntry &file : files) {
        EmbeddedFileContents out{RtString(file.name.c_str()), {}};
        if (!readRange(rw, trailer.filesBase + file.offset, file.size, out.bytes))
            return error.set(path, "embedded file \"" + file.name + "\"", "bytes inside the file");
        contents.files.push_back(std::move(out));
    }
    // filesBase serves as the end of the game file, so the last record runs up to the first
    // embedded file.
    if (!readRecords(rw, contents.game, trailer.filesBase, contents))
        return error.set(path, "game file", "records inside the game file");

    bool ok = true;
    std::string bad;
    // forEach cannot stop early, so once `ok` is false every later callback returns at once, and
    // `bad` keeps the name of the first entry that failed.
    archive.index().forEach([&](const RtString &name, uint32_t position) {
        if (!ok) return;
        ArchiveEntryContents entry;
        ArchiveEntryHeader header;
        entry.name = name;
        if (!archive.readEntryPayload(position, header, entry.payload)) {
            ok = false;
            bad = name.str();
            return;
        }
        entry.kind = header.kind;
        // An entry counts as compressed only when its stored and raw sizes differ, so a compressed
        // entry that did not shrink reads as uncompressed.
        entry.compressed = header.storedSize != header.rawSize;
        contents.entries.push_back(std::move(entry));
    });
    if (!ok) return error.set(path, "archive entry \"" + bad + "\"", "a payload inside the file that expands");
    return true;
}

}  // namespace tessary
