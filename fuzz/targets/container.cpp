// A game container: trailer, archive index, game file, window icon and the embedded file table,
// then every embedded file read through the one way the player opens files, plain and packed.

#include "fuzz_support.h"

#include "data/container.h"
#include "data/embedded_file.h"
#include "data/game_file_sections.h"
#include "data/packed_file.h"
#include "data/resource_archive.h"

namespace tessary::fuzz {
namespace {

class ReaderHost : public EmbeddedGameHost {
public:
    RtString programDirectory() const override { return RtString(""); }
    void setEmbedded(bool) override {}
    ResourceArchive &resourceArchive() override { return archive; }
    LoadResult loadGameData(SDL_RWops *stream, uint32_t baseOffset) override {
        GameFileContents contents;
        if (!readGameFileContents(stream, baseOffset, contents)) return LoadResult::failure("damaged game file");
        return LoadResult::success();
    }
    void enterGameMode() override {}

    ResourceArchive archive;
};

void readAll(SDL_RWops *stream) {
    if (!stream) return;
    uint8_t chunk[4096];
    while (SDL_RWread(stream, chunk, 1, sizeof chunk) > 0) {}
    SDL_RWclose(stream);
}

}  // namespace
}  // namespace tessary::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary;
    using namespace tessary::fuzz;
    startDummySdl();
    resetReaderState();
    InputStream input(data, size);
    if (!input.ok()) return 0;
    ReaderHost host;
    if (loadContainer(input.take(), host)) {
        std::vector<EmbeddedFileEntry> entries = embeddedFileTable().entries();
        for (const EmbeddedFileEntry &entry : entries) {
            // A name cut short by a zero byte would fall through to the disk: only the table is read.
            if (!embeddedFileTable().find(entry.name.c_str())) continue;
            readAll(openEmbeddedFile(entry.name.c_str()));
            readAll(openPackedFile(entry.name.c_str(), true));
        }
    }
    // The archive owns the container stream; closing it disables the table that borrows it.
    host.archive.unload();
    return 0;
}
