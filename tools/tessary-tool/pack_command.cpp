// tessary-tool pack PROJECT -o OUT: a playable game from a project folder.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "commands.h"
#include "project/project_pack.h"

namespace tessary::tool {

namespace {

namespace fs = std::filesystem;

// One progress line on standard error, shown only once a pack has taken more than a second.
class StderrProgress : public PackProgress {
public:
    // The one-second delay counts from construction, and runPack builds this object just before
    // buildProject, so a pack finishing within a second never draws a progress line.
    explicit StderrProgress(bool quiet) : quiet_(quiet), start_(std::chrono::steady_clock::now()) {}
    // An exception leaving buildProject still ends a shown progress line here.
    ~StderrProgress() override { finish(); }
    // Ends the progress line before anything else is printed.
    void finish() {
        if (shown_) std::cerr << "\n";
        // Clearing the flag lets finish run twice: runPack's own call prints the newline, and the
        // destructor's call then prints nothing.
        shown_ = false;
    }
    void step(const std::string &what) override {
        // Steps are counted even while quiet or silent, so the first line shown reports every step
        // so far: 40 steps in the first 0.8 s, then a step at 1.1 s shows "41 done".
        ++steps_;
        if (quiet_ || std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1)) return;
        // The carriage return and the missing newline make each step overwrite the same line until
        // finish.
        std::cerr << "\rpacking: " << what << ", " << steps_ << " done" << std::flush;
        shown_ = true;
    }

private:
    bool quiet_;
    bool shown_ = false;
    size_t steps_ = 0;
    std::chrono::steady_clock::time_point start_;
};

// The player beside this tool: in an installation the same folder, in the build tree src/.
fs::path defaultPlayer() {
    std::error_code ec;
    // When the link cannot be read, ec is set and the search falls back to the current folder.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    fs::path folder = ec ? fs::path(".") : self.parent_path();
    for (const fs::path &candidate : {folder / "tessary", folder / ".." / "src" / "tessary"})
        if (fs::is_regular_file(candidate, ec)) return candidate;
    // With neither candidate present, the installed path is returned, so the read fails and the
    // error message names it.
    return folder / "tessary";
}

bool readWholeFile(const fs::path &path, std::vector<uint8_t> &bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching end of file is expected here; only bad() marks a failed read, and an empty file
    // gives zero bytes and true.
    return !in.bad();
}

struct PackArguments {
    std::string project;
    std::string output;
    std::string player;
    bool dat = false;
    bool quiet = false;
    bool keepFailingScripts = false;
    // Left empty unless --format-version is given.
    std::optional<uint32_t> formatVersion;
};

int runPack(const PackArguments &args) {
    StderrProgress progress(args.quiet);
    PackOptions options;
    options.formatVersion = args.formatVersion;
    options.progress = &progress;
    options.keepFailingScripts = args.keepFailingScripts;
    GameBuild build;
    std::vector<std::string> notes;
    ProjectError error;
    bool built = buildProject(args.project, options, build, notes, error);
    // Ends the progress line before notes or an error are printed, so they do not land on it.
    progress.finish();
    if (!built) {
        std::cerr << "tessary-tool: " << args.project << "/" << error.text() << "\n";
        return 1;
    }
    if (!args.quiet) {
        for (const std::string &note : notes) std::cerr << note << "\n";
        if (!build.game.globalCode.empty())
            std::cerr << "note: the game's functions are not bound while packing; calls into the game are checked "
                         "when the game runs\n";
    }
    std::vector<uint8_t> program;
    // With --dat the program stays empty and only the game goes into the container.
    if (!args.dat) {
        fs::path player = args.player.empty() ? defaultPlayer() : fs::path(args.player);
        if (!readWholeFile(player, program)) {
            std::cerr << "tessary-tool: cannot read the player " << player.string() << " (use --player or --dat)\n";
            return 1;
        }
    }
    std::vector<uint8_t> bytes = containerBytes(build, std::move(program));
    std::string reason;
    // The third argument is true only when an executable is written.
    if (!writeFileAtomically(args.output, bytes, !args.dat, reason)) {
        std::cerr << "tessary-tool: " << reason << "\n";
        return 1;
    }
    if (!args.quiet) std::cerr << "wrote " << args.output << " (" << bytes.size() << " bytes)\n";
    return 0;
}

}  // namespace

void addPackCommand(CLI::App &app, int &status) {
    CLI::App *pack = app.add_subcommand("pack", "Build a game from a project folder");
    auto args = std::make_shared<PackArguments>();
    pack->add_option("PROJECT", args->project, "The project folder (with game.json)")->required();
    pack->add_option("-o,--output", args->output, "The game to write")->required();
    pack->add_flag("--dat", args->dat, "Write a .dat file for a player beside it instead of an executable");
    pack->add_option("--format-version", args->formatVersion, "Write this older game file version (9 to 29)")
        ->check(CLI::Range(9, 29));
    pack->add_option("--player", args->player, "The player program to append the game to");
    pack->add_flag("--keep-failing-scripts", args->keepFailingScripts,
                   "Keep scripts that draw a compiler message (the player never runs them); print the message");
    pack->add_flag("-q,--quiet", args->quiet, "Print nothing but errors");
    // The shared arguments are kept alive by the callback, since CLI11 writes the options into
    // them after this function returns; status belongs to runTool, which outlives the parse.
    pack->callback([args, &status] { status = runPack(*args); });
}

}  // namespace tessary::tool
