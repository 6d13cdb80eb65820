// `tessary-tool unpack` on one file, without writing the folder: the container is read with the
// player's readers, every section turns its records into game.json and files, and what comes out
// must be a game.json that the project schema accepts (so pack can read it back).

#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "project/game_contents.h"
#include "project/project_unpack.h"
#include "project/schema_check.h"

namespace {

// One scratch file per process, rewritten for every input: the reader opens files by path.
class ScratchFile {
public:
    ScratchFile() : path_((std::filesystem::temp_directory_path() / "tessary-fuzz-unpack-XXXXXX").string()) {
        int fd = mkstemp(path_.data());
        if (fd >= 0) close(fd);
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary;
    fuzz::resetReaderState();
    static const ScratchFile scratch;
    std::FILE *file = std::fopen(scratch.path().c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    GameContents contents;
    ProjectError error;
    ProjectFiles files;
    if (readGameContents(scratch.path(), contents, error) && unpackGame(contents, files, error)) {
        const std::vector<uint8_t> *text = files.find("game.json");
        if (!text) __builtin_trap();
        nlohmann::json game = nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
        if (game.is_discarded() || !checkAgainstSchema(game, error)) __builtin_trap();
    }
    fuzz::resetReaderState();
    return 0;
}
