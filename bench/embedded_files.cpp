// Opening and reading 1000 small embedded files through the container against reading the same
// bytes from one open file: the price of the per-file streams, the name search and the lock.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/container_writer.h"
#include "data/data_file.h"
#include "data/embedded_file.h"
#include "ratio_report.h"

namespace {

constexpr int kFiles = 1000;

struct Fixture {
    std::string path;
    std::vector<std::string> names;
    std::vector<tessary::EmbeddedFileEntry> entries;
    uint32_t filesBase = 0;
    SDL_RWops *container = nullptr;

    // Builds a container holding all the files, writes it to a temporary file, then registers its
    // file table on an open stream so openDataFile can find the names.
    Fixture() {
        tessary::ContainerDescription game;
        game.programImage.assign(4096, 0x90);
        game.gameFile = {29, 0, 0, 0};
        game.tableNames = tessary::containerNameState(game.archive, 29);
        for (int i = 0; i < kFiles; ++i) {
            names.push_back("data\\level" + std::to_string(i) + ".txt");
            // Sizes 200 + (i % 7) * 300 run from 200 to 2000 bytes, all below the 4096-byte read
            // buffer, so one read takes a whole file.
            std::vector<uint8_t> bytes(200 + size_t(i % 7) * 300, uint8_t('a' + i % 26));
            game.files.push_back(tessary::embeddedFile(tessary::RtString(names.back().c_str()), bytes));
        }
        tessary::ContainerLayout layout;
        path = (std::filesystem::temp_directory_path() / "tessary-bench-embedded.dat").string();
        std::vector<uint8_t> image = tessary::writeContainer(game, &layout);
        std::FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(image.data(), 1, image.size(), f);
        std::fclose(f);
        filesBase = layout.filesBase;
        // Offsets are a running sum of the sizes, relative to layout.filesBase, in the order the
        // files were added.
        uint32_t offset = 0;
        for (int i = 0; i < kFiles; ++i) {
            uint32_t size = uint32_t(game.files[size_t(i)].bytes.size());
            entries.push_back({offset, size, names[size_t(i)]});
            offset += size;
        }
        container = SDL_RWFromFile(path.c_str(), "rb");
        tessary::registerEmbeddedFiles(container, filesBase, entries);
    }
    // The container is forgotten before its stream is closed, then the temporary file is deleted.
    ~Fixture() {
        tessary::forgetEmbeddedContainer(container);
        SDL_RWclose(container);
        std::filesystem::remove(path);
    }
};

Fixture &fixture() {
    // A static local: built on first use, shared by both benchmarks and destroyed at program exit.
    static Fixture f;
    return f;
}

void embeddedOpenAndRead(benchmark::State &state) {
    Fixture &f = fixture();
    std::vector<uint8_t> buffer(4096);
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string &name : f.names) {
            // Each iteration opens every file by name, paying the name search and a new stream per
            // file.
            SDL_RWops *rw = tessary::openDataFile(name.c_str(), "rb");
            if (!rw) {
                state.SkipWithError("embedded file missing");
                break;
            }
            // Asks for 4096 bytes; the total counts what the reads return.
            total += size_t(SDL_RWread(rw, buffer.data(), 1, int(buffer.size())));
            SDL_RWclose(rw);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(embeddedOpenAndRead)->Unit(benchmark::kMicrosecond);

void oneOpenFile(benchmark::State &state) {
    Fixture &f = fixture();
    std::vector<uint8_t> buffer(4096);
    // Opened once outside the timed loop, so only seeks and reads are timed.
    SDL_RWops *rw = SDL_RWFromFile(f.path.c_str(), "rb");
    for (auto _ : state) {
        size_t total = 0;
        for (const tessary::EmbeddedFileEntry &entry : f.entries) {
            // Absolute position of a file is the files' base plus its offset.
            SDL_RWseek(rw, int(f.filesBase + entry.offset), RW_SEEK_SET);
            total += size_t(SDL_RWread(rw, buffer.data(), 1, int(entry.size)));
        }
        benchmark::DoNotOptimize(total);
    }
    SDL_RWclose(rw);
}
BENCHMARK(oneOpenFile)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
    // The ratio line puts the per-name opening time over the single open file.
    return tessary::bench::runAndReportRatios(argc, argv,
                                              {{"embedded_1000_files", "embeddedOpenAndRead", "oneOpenFile"}});
}
